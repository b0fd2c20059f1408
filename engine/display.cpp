#include "display.h"

#include "arithmetic.h"
#include "text.h"
#include "transform.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

int laneWidth(DataType type) {
    switch (type) {
    case DT_SIMD32: return 32;
    case DT_SIMD16: return 16;
    case DT_SIMD8: return 8;
    default: return 64;
    }
}

// Right-aligns a signed value in the given width, as printf("%*d") does.
std::string padded(std::int64_t value, int width) {
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = static_cast<int>(end - digits);
    std::string text(static_cast<std::size_t>(std::max(width - length, 0)), ' ');
    return text.append(digits, end);
}

char* append(char* out, std::string_view text) { return std::copy(text.begin(), text.end(), out); }

} // namespace

char* WriteTopLine(char* out, Bitboard word) {
    out = append(WriteBitboardHex(out, word), "  oneBits: ");
    const int bits = popCount(word);
    if (bits < 10) *out++ = ' ';
    out = append(std::to_chars(out, out + 2, bits).ptr, " asDouble: ");
    out = WriteDoubleG20(out, asDouble(word));
    *out++ = ' ';
    return out;
}

std::string FormatTopLine(Bitboard word) {
    char buffer[TOP_LINE_MAX];
    return std::string(buffer, WriteTopLine(buffer, word));
}

std::vector<std::int64_t> LaneValues(Bitboard word, DataType type) {
    if (type == DT_FLOAT) return {};
    const int width = laneWidth(type);
    std::vector<std::int64_t> lanes;
    for (int shift = 0; shift < 64; shift += width) {
        // Moving the lane to the top and shifting back arithmetically extends its sign.
        const auto top = static_cast<std::int64_t>(word << (64 - width - shift));
        lanes.push_back(top >> (64 - width));
    }
    return lanes;
}

std::vector<std::string> LanePanelTexts(Bitboard word, DataType type) {
    if (type == DT_FLOAT) return {};
    if (type == DT_INT64) return {FormatSignedDecimal(word)};
    const int columns = type == DT_SIMD32 ? 10 : type == DT_SIMD16 ? 6 : 4;
    const auto lanes = LaneValues(word, type);
    std::vector<std::string> texts;
    for (auto it = lanes.rbegin(); it != lanes.rend(); ++it)
        texts.push_back(padded(*it, columns));
    return texts;
}

std::string SquareLabel(DataType type, int s) {
    switch (type) {
    case DT_FLOAT:
        if (s == 63) return "-";
        if (s == 62) return "10";
        if (s >= 52) return std::to_string(s - 52);
        return "-" + std::to_string(52 - s);
    case DT_SIMD32: return std::to_string(s & 31);
    case DT_SIMD16: return std::to_string(s & 15);
    case DT_SIMD8: return std::to_string(s & 7);
    default: return std::to_string(s);
    }
}

Rgb DiscRgb(DataType type, int s) {
    const int file = s & 7, rank = s >> 3;
    if (type == DT_FLOAT) {
        if (s == 63) return {255, 0, 0};
        if (s == 62) return {255, 13, 128};
        if (s >= 52) return {31 * rank, 255 - 2 * s, 31 * file};
    }
    int d = rank;
    if (type == DT_SIMD32) d = 2 * (rank & 3);
    if (type == DT_SIMD16) d = 6 * (rank & 1);
    if (type == DT_SIMD8) d = 0;
    return {255 - 23 * d, 255 - 15 * (d / 3 + 7 - file), 255 - 32 * file};
}
