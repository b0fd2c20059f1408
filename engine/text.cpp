/*
 * Recognises which notation a text uses, turns it into a 64-bit word, and writes words back as
 * hexadecimal, signed decimal or double text. ParseBitboardText tries the forms in a fixed order
 * and passes the text to one reader; the number readers stop at the first character that does not
 * fit instead of failing. The Write functions fill a caller's buffer and add no NUL, and the
 * Format functions build strings on them. A double is carried as its bit pattern, not converted to
 * an integer.
 */
#include "text.h"

#include "fen.h"

#include <bit>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

constexpr std::string_view HexDigits = "0123456789ABCDEF";

// Upper-cases the ASCII letters a to z only, whatever the locale.
constexpr char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

constexpr bool isSpaceC(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

Bitboard readHexDigits(std::string_view text, std::size_t from) {
    Bitboard value = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const std::size_t digit = HexDigits.find(upperAscii(text[i]));
        if (digit == std::string_view::npos) break;
        // Beyond 16 digits the high ones are shifted out, so the last 16 remain. A trailing h ends
        // the loop like any other foreign character.
        value = value * 16 + digit;
    }
    return value;
}

locale_t cLocale() {
    // Made once on first use and kept for the life of the process.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

} // namespace

double ReadDoubleC(std::string_view text) {
    const std::string copy(text); // strtod needs a terminated string
    return strtod_l(copy.c_str(), nullptr, cLocale());
}

Bitboard ReadDecimalWord(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isSpaceC(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // A magnitude that leaves 64 bits sticks at the top, so that what follows cannot bring
    // a wrapped value back into range.
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t magnitude = 0;
    bool over = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Tests before multiplying, as the product itself would wrap. With 1844674407370955161
        // read so far, a digit 5 still fits and gives 2^64 - 1, while a 6 sets over.
        if (over || magnitude > (top - digit) / 10)
            over = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    constexpr std::uint64_t signLimit = std::uint64_t{1} << 63;
    // Unsigned subtraction forms the two's complement: "-1" becomes 0xFFFFFFFFFFFFFFFF, and 2^63
    // maps to itself.
    if (negative) return over || magnitude > signLimit ? signLimit : 0 - magnitude;
    return over ? top : magnitude;
}

ParsedText ParseBitboardText(std::string_view text, PieceFilter fenMask, int integerFlag) {
    if (text.empty()) return {0, PK_NONE};
    if (text.size() >= 3 && text[0] == '0' && upperAscii(text[1]) == 'X')
        return {readHexDigits(text, 2), PK_HEX};
    if (const auto fen = ReadFenPlacement(text, fenMask)) return {*fen, PK_FEN};
    if (text.find('.') != std::string_view::npos)
        return {std::bit_cast<Bitboard>(ReadDoubleC(text)), PK_DOUBLE};
    // Must follow the '.' test: "1.5e3" is a double, but "1e5" has a letter and no point, so it is
    // read as 0x1E5.
    if (upperAscii(text.back()) == 'H' ||
        text.find_first_of("abcdefABCDEF") != std::string_view::npos)
        return {readHexDigits(text, 0), PK_HEX};
    if (integerFlag != 0) return {ReadDecimalWord(text), PK_DECIMAL};
    return {std::bit_cast<Bitboard>(ReadDoubleC(text)), PK_DOUBLE};
}

char* WriteBitboardHex(char* out, Bitboard word) {
    out[0] = '0';
    out[1] = 'x';
    // Fills from the right with the lowest four bits first; all 16 digits are written, so leading
    // zeros stay.
    for (int i = 17; i >= 2; --i, word >>= 4)
        out[i] = HexDigits[word & 15];
    return out + HEX_TEXT_SIZE;
}

char* WriteSignedDecimal(char* out, Bitboard word) {
    return std::to_chars(out, out + DECIMAL_TEXT_MAX, static_cast<std::int64_t>(word)).ptr;
}

// The longest %.20g text, "-1.2345678901234567890e-308", has 27 characters.
char* WriteDoubleG20(char* out, double value) {
    return std::to_chars(out, out + DOUBLE_TEXT_MAX, value, std::chars_format::general, 20).ptr;
}

std::string FormatBitboardHex(Bitboard word) {
    std::string text(HEX_TEXT_SIZE, '0');
    WriteBitboardHex(text.data(), word);
    return text;
}

std::string FormatSignedDecimal(Bitboard word) {
    char buffer[DECIMAL_TEXT_MAX];
    // The returned end bounds the string, since the buffer holds no NUL.
    return std::string(buffer, WriteSignedDecimal(buffer, word));
}

std::string FormatDoubleG20(double value) {
    char buffer[DOUBLE_TEXT_MAX];
    return std::string(buffer, WriteDoubleG20(buffer, value));
}

std::string PreparePastedText(std::string_view raw) {
    std::string_view text = raw.substr(0, PASTE_LIMIT);
    std::size_t end = text.size();
    while (end > 1) {
        const char c = text[end - 1];
        if (c != '\0' && c != '\n' && c != '\r' && c != '\t' && c != ' ') break;
        --end;
    }
    text = text.substr(0, end);
    // Without a NUL, find gives npos and substr keeps the whole text.
    return std::string(text.substr(0, text.find('\0')));
}
