// The typing filter of the operand box as a pure step on the edit field's text and
// selection, so that it can be tested and fuzzed without a window.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

// The characters the edit field accepts left of the caret.
inline constexpr const char* OperandChars = "0123456789abcdefABCDEFhHxX.";

inline bool IsOperandChar(char c) { return c != '\0' && std::strchr(OperandChars, c) != nullptr; }

struct FilteredOperandText {
    std::string text;
    int caret = 0;
};

// With an empty selection at selStart, removes the character just left of it when no number
// text uses it; the caret then stands where that character was. Returns nothing when the
// text stays as it is.
inline std::optional<FilteredOperandText> FilterOperandText(std::string_view text, int selStart,
                                                            int selEnd) {
    if (selStart != selEnd || selStart <= 0 || selStart > static_cast<int>(text.size()))
        return std::nullopt;
    const auto at = static_cast<std::size_t>(selStart - 1);
    if (IsOperandChar(text[at])) return std::nullopt;
    std::string kept(text.substr(0, at));
    kept += text.substr(at + 1);
    return FilteredOperandText{std::move(kept), selStart - 1};
}
