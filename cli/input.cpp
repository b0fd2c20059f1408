#include "input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ios>
#include <system_error>

namespace {

// Chunks of this size keep the memory flat whatever the line length, and are large
// enough that a long line costs few reads.
constexpr std::size_t ChunkSize = std::size_t{64} * 1024;

bool allBlank(const char* p, std::size_t n) {
    return std::all_of(p, p + n, [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

} // namespace

LineReader::LineReader(std::istream& in, std::size_t keep)
    : in_(in), keep_(keep), chunk_(ChunkSize) {}

bool LineReader::fill() {
    at_ = 0;
    end_ = 0;
    if (!error_.empty()) return false;
    // The file buffer reports a failed read (a directory, an I/O error) by throwing; the
    // reading ends there and keeps the reason.
    try {
        end_ = static_cast<std::size_t>(
            in_.rdbuf()->sgetn(chunk_.data(), static_cast<std::streamsize>(chunk_.size())));
    } catch (const std::ios_base::failure& e) {
        const int code = e.code().category() == std::system_category() ? e.code().value() : errno;
        error_ = code ? std::strerror(code) : e.what();
    }
    return end_ > 0;
}

bool LineReader::next(InputLine& line) {
    line.kept.clear();
    line.length = 0;
    line.blank = true;
    bool any = false;
    for (;;) {
        if (at_ == end_ && !fill()) return any && error_.empty();
        any = true;
        const char* start = chunk_.data() + at_;
        const auto* nl = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
        const std::size_t n = nl ? static_cast<std::size_t>(nl - start) : end_ - at_;
        if (line.kept.size() < keep_)
            line.kept.append(start, std::min(n, keep_ - line.kept.size()));
        line.blank = line.blank && allBlank(start, n);
        line.length += n;
        at_ += n;
        if (nl) {
            ++at_;
            return true;
        }
    }
}
