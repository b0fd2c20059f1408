// The typing filter of the operand box as a pure step on the edit field's text and
// selection, so that it can be tested and fuzzed without a window.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The characters the edit field accepts left of the caret.
inline constexpr const char* OperandChars = "0123456789abcdefABCDEFhHxX.";

inline bool IsOperandChar(char c) { return c != '\0' && std::strchr(OperandChars, c) != nullptr; }

struct FilteredOperandText {
    std::string text;
    int caret = 0;
};

// Returns the length in bytes of the UTF-8 sequence that starts at text[at] and the number
// of UTF-16 units the edit field counts for it. A byte that starts no valid sequence counts
// as one character of one unit, as the edit field shows it as one replacement character.
inline std::pair<std::size_t, int> Utf8CharAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80             ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (length <= 1 || at + length > text.size()) return {1, 1};
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return {1, 1};
    return {length, length == 4 ? 2 : 1};
}

// With an empty selection at selStart, removes the character just left of it when no number
// text uses it; the caret then stands where that character was. The text is UTF-8 and the
// positions count UTF-16 units, as the edit field reports them, so a character of several
// bytes goes whole. Returns nothing when the text stays as it is.
inline std::optional<FilteredOperandText> FilterOperandText(std::string_view text, int selStart,
                                                            int selEnd) {
    if (selStart != selEnd || selStart <= 0) return std::nullopt;
    std::size_t at = 0;
    int units = 0;
    while (at < text.size()) {
        const auto [bytes, width] = Utf8CharAt(text, at);
        if (units + width == selStart) {
            if (bytes == 1 && IsOperandChar(text[at])) return std::nullopt;
            std::string kept(text.substr(0, at));
            kept += text.substr(at + bytes);
            return FilteredOperandText{std::move(kept), units};
        }
        if (units + width > selStart) return std::nullopt; // inside a surrogate pair
        at += bytes;
        units += width;
    }
    return std::nullopt;
}
