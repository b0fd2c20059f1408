// The paste preparation against a plain model of its buffer: copy at most 8191 bytes into a
// NUL-terminated buffer, turn the trailing line breaks, tabs, blanks and NULs into NULs from
// the last byte down to the second, and take the text up to the first NUL.
#include "check.h"

#include "engine/text.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

std::string modelPaste(std::string_view raw) {
    char buffer[PASTE_LIMIT + 1] = {};
    const std::size_t n = raw.size() < PASTE_LIMIT ? raw.size() : PASTE_LIMIT;
    std::memcpy(buffer, raw.data(), n);
    for (std::size_t i = n; i >= 2; --i) {
        const char c = buffer[i - 1];
        if (c != '\0' && c != '\n' && c != '\r' && c != '\t' && c != ' ') break;
        buffer[i - 1] = '\0';
    }
    return std::string(buffer, std::strlen(buffer));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::string text = PreparePastedText(raw);

    FUZZ_CHECK(text.size() <= raw.size() && text.size() <= PASTE_LIMIT);
    FUZZ_CHECK(raw.substr(0, text.size()) == text);
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    // The first byte is never stripped.
    if (!raw.empty() && raw[0] != '\0') FUZZ_CHECK(!text.empty());
    FUZZ_CHECK(text == modelPaste(raw));
    // Without a NUL the strip leaves nothing to strip again.
    if (raw.substr(0, PASTE_LIMIT).find('\0') == std::string_view::npos)
        FUZZ_CHECK(PreparePastedText(text) == text);
    return 0;
}
