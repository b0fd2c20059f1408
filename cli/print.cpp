/*
 * Turns one 64-bit word and the text it was read from into a board, a comparison board or a JSON
 * object, appended to the caller's Output. Both boards begin with the same header, and text from
 * the user passes through an escape first: OneLine for the terminal, addJsonString for JSON.
 * Numbers are formatted straight into the Output's buffer by writers that get room for the longest
 * text and return the end of what they used. The functions here do not clear the Output, so
 * successive calls append.
 */
#include "print.h"

#include "formats.h"

#include "engine/arithmetic.h"
#include "engine/display.h"
#include "engine/mapping.h"
#include "engine/text.h"
#include "engine/transform.h"

#include <charconv>
#include <sstream>

namespace {

// The length of the well-formed UTF-8 sequence that starts at s[i], or 0 where none does
// (a stray continuation byte, an overlong form, a surrogate, a code point past U+10FFFF).
std::size_t utf8Length(std::string_view s, std::size_t i) {
    // Past the end this gives 0, which lies below every range tested here, so a sequence cut short
    // by the end of the text is refused without a length check of its own.
    const auto byte = [&](std::size_t k) -> unsigned {
        return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0U;
    };
    const unsigned c = byte(0);
    std::size_t n = 0;
    unsigned low = 0x80, high = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // Only the second byte's range depends on the first: below A0 after E0, or below 90 after
        // F0, the form is overlong; above 9F after ED it is a surrogate; above 8F after F4 it
        // passes U+10FFFF.
        low = c == 0xE0 ? 0xA0 : low;
        high = c == 0xED ? 0x9F : high;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        low = c == 0xF0 ? 0x90 : low;
        high = c == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
    return n;
}

// Writes UTF-8 text as itself and escapes the control characters; each byte that is not
// part of a well-formed sequence becomes U+FFFD, so the output is valid JSON whatever the
// input's encoding.
void addJsonString(Output& out, std::string_view s) {
    out.add('"');
    std::size_t plain = 0; // the start of the run of bytes that need no escape
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') continue;
        // A well-formed sequence stays in the plain run; the loop's own ++i takes the last of the
        // n steps.
        if (const std::size_t n = c >= 0x80 ? utf8Length(s, i) : 0) {
            i += n - 1;
            continue;
        }
        // Flushes the run before the byte that needs an escape and restarts it after that byte.
        // For a"b, i = 1 writes a and then \", and the add after the loop writes b.
        out.add(s.substr(plain, i - plain));
        plain = i + 1;
        if (c == '"' || c == '\\') {
            out.add('\\');
            out.add(s[i]);
        } else if (c >= 0x80) {
            // Only this one byte is consumed, so E2 82 before an x gives two U+FFFD and then the
            // x.
            out.add("\\ufffd");
        } else {
            static constexpr std::string_view hex = "0123456789abcdef";
            out.add("\\u00");
            out.add(hex[c >> 4]);
            out.add(hex[c & 15]);
        }
    }
    out.add(s.substr(plain));
    out.add('"');
}

// Places the lane panel's texts beside the rows that hold their lanes.
std::array<std::string, 8> laneColumn(Bitboard word, DataType type) {
    std::array<std::string, 8> rows;
    auto texts = LanePanelTexts(word, type);
    const std::size_t n = texts.size();
    // One text goes to row 0, two go to rows 1 and 5, four to rows 0, 2, 4 and 6. Rows without a
    // text stay empty, and PrintBoard adds nothing beside them.
    for (std::size_t k = 0; k < n; ++k)
        rows[n == 1 ? 0 : k * 8 / n + (n == 2 ? 1 : 0)] = std::move(texts[k]);
    return rows;
}

// The enum values index the name tables directly, so a table and its enum must keep the same
// order.
void addHeader(Output& out, const Shown& shown) {
    out.add("input: ");
    out.add(OneLine(shown.input));
    out.add(" (");
    out.add(KindNames[static_cast<std::size_t>(shown.kind)]);
    out.add(", ");
    out.add(TypeNames[static_cast<std::size_t>(shown.type)]);
    out.add(", ");
    out.add(MappingNames[static_cast<std::size_t>(shown.mapping)]);
    out.add(")\n");
}

// Starts with a comma, so a field must already have been written; name goes out unescaped and must
// need no escape.
void addHexField(Output& out, std::string_view name, Bitboard word) {
    out.add(",\"");
    out.add(name);
    out.add("\":\"");
    out.add(HEX_TEXT_SIZE, [&](char* p) { return WriteBitboardHex(p, word); });
    out.add('"');
}

} // namespace

std::string OneLine(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string line;
    for (const char c : text) {
        // Compared as unsigned, since a byte from 0x80 up could be a negative char and pass for a
        // control character; such bytes are kept as they are.
        const auto u = static_cast<unsigned char>(c);
        if (u == '\n')
            line += "\\n";
        else if (u == '\r')
            line += "\\r";
        else if (u == '\t')
            line += "\\t";
        else if (u < 0x20 || u == 0x7F)
            line += std::string("\\x") + Hex[u >> 4] + Hex[u & 15];
        else
            line += c;
    }
    return line;
}

void PrintBoard(Output& out, const Shown& shown, Bitboard word) {
    // Inverts the mapping, which leads from square to cell, because the board is drawn cell by
    // cell. This relies on each square having a cell of its own.
    std::array<int, 64> squareOfCell{};
    for (int s = 0; s < 64; ++s)
        squareOfCell[static_cast<std::size_t>(MapSquareToCell(shown.mapping, s))] = s;
    const auto lanes = laneColumn(word, shown.type);
    addHeader(out, shown);
    // The view's top line ends in a blank that a terminal line does not need.
    out.add(TOP_LINE_MAX, [&](char* p) {
        char* end = WriteTopLine(p, word);
        return end > p && end[-1] == ' ' ? end - 1 : end;
    });
    out.add("\n    a b c d e f g h\n");
    for (std::size_t row = 0; row < 8; ++row) {
        // Column c fills positions 3 + 2c and 4 + 2c, so the h-file ends at position 18 and 19
        // characters are printed.
        char line[20] = {static_cast<char>('8' - row), ' ', ' '};
        for (std::size_t column = 0; column < 8; ++column) {
            // Cell 0 is at the bottom left: row 0, printed first, reads cells 56 to 63.
            const int s = squareOfCell[(7 - row) * 8 + column];
            line[3 + 2 * column] = ' ';
            line[4 + 2 * column] = ((word >> s) & 1) ? 'X' : '.';
        }
        out.add(std::string_view(line, 19));
        if (!lanes[row].empty()) {
            out.add("   ");
            out.add(lanes[row]);
        }
        out.add('\n');
    }
    if (shown.kind == CK_FEN && shown.input.size() > 8) {
        out.add("Fen: ");
        out.add(OneLine(shown.input));
        out.add('\n');
    }
}

void PrintDiff(Output& out, const Shown& shown, Bitboard word, std::string_view otherText,
               Bitboard other) {
    // PrintDiffBoard takes its header as a string and writes to a stream, so header and board pass
    // through string streams before they reach out.
    Output header;
    addHeader(header, shown);
    header.add("other: ");
    header.add(OneLine(otherText));
    header.add('\n');
    std::ostringstream headerText, board;
    header.writeTo(headerText);
    PrintDiffBoard(board, headerText.str(), word, other, shown.mapping);
    out.add(board.str());
}

void PrintJson(Output& out, const Shown& shown, Bitboard word, std::optional<Bitboard> other) {
    out.add("{\"input\":");
    addJsonString(out, shown.input);
    out.add(",\"kind\":\"");
    out.add(KindNames[static_cast<std::size_t>(shown.kind)]);
    out.add("\",\"type\":\"");
    out.add(TypeNames[static_cast<std::size_t>(shown.type)]);
    out.add('"');
    addHexField(out, "hex", word);
    out.add(",\"bits\":");
    // The count runs from 0 to 64, so two characters are enough.
    out.add(2, [&](char* p) { return std::to_chars(p, p + 2, popCount(word)).ptr; });
    out.add(",\"decimal\":\"");
    // The signed and the unsigned field show the same bits: a word of all ones gives -1 here and
    // 18446744073709551615 below.
    out.add(DECIMAL_TEXT_MAX, [&](char* p) { return WriteSignedDecimal(p, word); });
    out.add("\",\"unsigned\":\"");
    out.add(DECIMAL_TEXT_MAX,
            [&](char* p) { return std::to_chars(p, p + DECIMAL_TEXT_MAX, word).ptr; });
    // The double's text is all printable ASCII, so it needs no escapes.
    out.add("\",\"double\":\"");
    out.add(DOUBLE_TEXT_MAX, [&](char* p) { return WriteDoubleG20(p, asDouble(word)); });
    out.add("\",\"lanes\":[");
    const auto lanes = LaneValues(word, shown.type);
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        out.add(i ? ",\"" : "\"");
        out.add(DECIMAL_TEXT_MAX,
                [&](char* p) { return std::to_chars(p, p + DECIMAL_TEXT_MAX, lanes[i]).ptr; });
        out.add('"');
    }
    out.add(']');
    // The last three fields share no bit and together make word | other: for 0110 and 0011 they
    // are 0100, 0001 and 0010.
    if (other) {
        addHexField(out, "other", *other);
        addHexField(out, "only_input", word & ~*other);
        addHexField(out, "only_other", *other & ~word);
        addHexField(out, "both", word & *other);
    }
    out.add("}\n");
}
