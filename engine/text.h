// Number text formats: the one parser of every text that becomes a word, and the text
// forms in which a word is written.
#pragma once

#include "types.h"

#include <cstdint>
#include <string>
#include <string_view>

struct ParsedText {
    Bitboard word = 0;
    ParseKind kind = PK_NONE;
    bool operator==(const ParsedText&) const = default;
};

// Decides from the text alone what it is: a 0x prefix, then a FEN placement (read under
// fenMask), then a '.', then a trailing h or a letter a-f, and last a plain number, which is
// an integer when integerFlag is non-zero and a double otherwise.
ParsedText ParseBitboardText(std::string_view text, PieceFilter fenMask, int integerFlag);

// "0x%08X%08X" of the high and the low half: always 18 characters.
std::string FormatBitboardHex(Bitboard word);

// The word as a signed 64-bit integer in decimal, "-9223372036854775808" included.
std::string FormatSignedDecimal(Bitboard word);

// Reads a double as the C library's atof does in the "C" locale, whatever the process
// locale: leading white space, an optional sign, the longest prefix that forms a number
// ("1.5e3", ".5", "inf", "infinity", "nan", "nan(...)" and hexadecimal forms such as
// "0x1.8p1"), 0 when none does; overflow gives an infinity.
double ReadDoubleC(std::string_view text);

// Reads a decimal integer as the C library's atoll does in the "C" locale (leading white
// space, an optional sign, then digits), so that every printf text of a 64-bit integer
// reads back: a magnitude up to 2^64 - 1 without a '-' is that word, one up to 2^63 with
// a '-' its two's complement. Beyond those ranges the reading saturates at
// 0xFFFFFFFFFFFFFFFF and 0x8000000000000000.
Bitboard ReadDecimalWord(std::string_view text);

// printf("%.20g") of the double in the "C" locale ("inf", "-nan" and so on as glibc).
std::string FormatDoubleG20(double value);

// The same texts written into a caller's buffer, for loops that print many words without
// a string per text: each returns the end of what it wrote, and `out` must have room for
// the size given.
inline constexpr std::size_t HEX_TEXT_SIZE = 18;
inline constexpr std::size_t DECIMAL_TEXT_MAX = 20;
inline constexpr std::size_t DOUBLE_TEXT_MAX = 32;
char* WriteBitboardHex(char* out, Bitboard word);
char* WriteSignedDecimal(char* out, Bitboard word);
char* WriteDoubleG20(char* out, double value);

// Prepares clipboard bytes as the paste reads them: at most the first 8191 bytes, cut at
// the first NUL, and trailing line breaks, tabs, blanks and NULs removed (never the first
// byte).
std::string PreparePastedText(std::string_view raw);

inline constexpr std::size_t PASTE_LIMIT = 8191;
