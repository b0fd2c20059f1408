/*
 * Checks how pasted text is trimmed and read as a 64-bit word, and how words and doubles are
 * written as text. A table fixes the kind and word for chosen spellings, and random words go
 * through the formatters and back through the parser. Expected texts come from snprintf, which
 * follows the process locale, so the locale test puts "C" back at its end.
 */
#include "engine/text.h"

#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace {

struct Case {
    std::string text;
    int integerFlag;
    Bitboard word;
    ParseKind kind;
    // The default lets the pieces of a position through; the table also reads the same position
    // with mask 0, which still gives PK_FEN but an empty word.
    PieceFilter mask = -1;
};

TEST(ParseBitboardText, DecidesKindAndWord) {
    // Ranks 8, 7, 2 and 1 are full, so the two top and the two bottom bytes of the word are set:
    // 0xFFFF00000000FFFF.
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - KQkq";
    // The flag matters only for texts that are not plainly of another kind: "123" is 123 with flag
    // 1 but the bits of 123.0 with flag 0, while "0X1f" is hexadecimal under flag 0 too. With flag
    // 1, "10" is decimal, "10h" and "1e3" are hexadecimal, and a dot makes "1.0e3" a double.
    // Hexadecimal digits beyond sixteen push out the leading ones, whereas decimal values
    // saturate.
    const Case cases[] = {
        {"", 1, 0, PK_NONE},
        {"", 0, 0, PK_NONE},
        {"0x1F", 1, 0x1F, PK_HEX},
        {"0X1f", 0, 0x1F, PK_HEX},
        {"0xg", 1, 0, PK_HEX},
        {"0x", 1, 0, PK_DECIMAL},
        {"0x", 0, 0, PK_DOUBLE},
        {"0x12345678901234567890", 1, 0x5678901234567890, PK_HEX},
        {"ffh", 1, 0xFF, PK_HEX},
        {"FF", 1, 0xFF, PK_HEX},
        {"0FFh", 0, 0xFF, PK_HEX},
        {"10h", 1, 0x10, PK_HEX},
        {"10", 1, 10, PK_DECIMAL},
        {"12 34", 1, 12, PK_DECIMAL},
        {"1e3", 1, 0x1E3, PK_HEX},
        {"1.0e3", 1, 0x408F400000000000, PK_DOUBLE},
        {"ab.cd", 1, 0, PK_DOUBLE},
        {"-1", 1, 0xFFFFFFFFFFFFFFFF, PK_DECIMAL},
        {"-1", 0, 0xBFF0000000000000, PK_DOUBLE},
        {"123", 0, 0x405EC00000000000, PK_DOUBLE},
        {"-ff", 1, 0, PK_HEX},
        {" 0x10", 1, 0, PK_DECIMAL},
        {"hello", 1, 0, PK_HEX},
        {"0x00000000000000FF - Wenk1", 1, 0xFF, PK_HEX},
        {start, 1, 0xFFFF00000000FFFF, PK_FEN},
        {start, 1, 0, PK_FEN, 0},
        {"  +42", 1, 42, PK_DECIMAL},
        {"+2.5", 1, 0x4004000000000000, PK_DOUBLE},
        {"9223372036854775807", 1, 0x7FFFFFFFFFFFFFFF, PK_DECIMAL},
        {"-9223372036854775808", 1, 0x8000000000000000, PK_DECIMAL},
        // Unsigned magnitudes read as the word that %llu prints; beyond 64 bits, and beyond
        // 2^63 with a '-', the reading saturates.
        {"9223372036854775808", 1, 0x8000000000000000, PK_DECIMAL},
        {"18446462598732840960", 1, 0xFFFF000000000000, PK_DECIMAL},
        {"18446744073709551615", 1, 0xFFFFFFFFFFFFFFFF, PK_DECIMAL},
        {"+18446744073709551615", 1, 0xFFFFFFFFFFFFFFFF, PK_DECIMAL},
        {"18446744073709551616", 1, 0xFFFFFFFFFFFFFFFF, PK_DECIMAL},
        {"184467440737095516150", 1, 0xFFFFFFFFFFFFFFFF, PK_DECIMAL},
        {"99999999999999999999999", 1, 0xFFFFFFFFFFFFFFFF, PK_DECIMAL},
        {"-9223372036854775809", 1, 0x8000000000000000, PK_DECIMAL},
        {"-18446744073709551615", 1, 0x8000000000000000, PK_DECIMAL},
        {"-0", 1, 0, PK_DECIMAL},
        {"00000000000000000000018446744073709551615", 1, 0xFFFFFFFFFFFFFFFF, PK_DECIMAL},
        // Forms of the C library's strtod: infinity, NaN, hexadecimal floating point.
        {"inf.", 1, 0x7FF0000000000000, PK_DOUBLE},
        {"-Infinity.", 1, 0xFFF0000000000000, PK_DOUBLE},
        {"nan.", 1, 0x7FF8000000000000, PK_DOUBLE},
        {" 0x1.8p1", 1, 0x4008000000000000, PK_DOUBLE},
        {"1e999.", 1, 0x7FF0000000000000, PK_DOUBLE},
        {"1e-999.", 1, 0, PK_DOUBLE},
        {"4.9406564584124654e-324", 1, 1, PK_DOUBLE},
        {"999", 0, 0x408F380000000000, PK_DOUBLE},
        {"1.5\xe4", 1, 0x3FF8000000000000, PK_DOUBLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "' flag " + std::to_string(c.integerFlag));
        const ParsedText got = ParseBitboardText(c.text, c.mask, c.integerFlag);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.word, c.word) << std::hex << got.word;
    }
}

TEST(ParseBitboardText, ReadsBackItsHexTextAndHistoryEntry) {
    for (const Bitboard w : randomWords(5000)) {
        const std::string hex = FormatBitboardHex(w);
        // Two characters of prefix and sixteen digits, leading zeros included.
        ASSERT_EQ(hex.size(), 18u);
        ASSERT_EQ(ParseBitboardText(hex, -1, 1), (ParsedText{w, PK_HEX}));
        // The text after the digits is ignored, and the prefix decides the kind even with flag 0.
        ASSERT_EQ(ParseBitboardText(hex + " - Wenk12", -1, 0), (ParsedText{w, PK_HEX}));
    }
}

// Every text that printf's %llu and %lld write of a 64-bit word reads back to the word.
TEST(ParseBitboardText, ReadsBackTheUnsignedAndSignedDecimalTextsOfPrintf) {
    for (const Bitboard w : randomWords(5000, 3)) {
        // The longest text is 20 characters, either 20 digits or a sign and 19 digits, so 32 bytes
        // leave room for the NUL.
        char u[32], d[32];
        std::snprintf(u, sizeof u, "%llu", static_cast<unsigned long long>(w));
        std::snprintf(d, sizeof d, "%lld", static_cast<long long>(w));
        ASSERT_EQ(ParseBitboardText(u, -1, 1), (ParsedText{w, PK_DECIMAL})) << u;
        ASSERT_EQ(ParseBitboardText(d, -1, 1), (ParsedText{w, PK_DECIMAL})) << d;
    }
}

TEST(Formatting, MatchesPrintfAndRoundTrips) {
    for (const Bitboard w : randomWords(5000, 7)) {
        char expected[40];
        std::snprintf(expected, sizeof expected, "0x%08X%08X", static_cast<unsigned>(w >> 32),
                      static_cast<unsigned>(w));
        ASSERT_EQ(FormatBitboardHex(w), expected);
        std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(w));
        ASSERT_EQ(FormatSignedDecimal(w), expected);
        // Words with bit 63 set print with a minus sign; the test before this one reads those
        // texts back.
        if (!(w >> 63)) {
            ASSERT_EQ(ParseBitboardText(FormatSignedDecimal(w), -1, 1).word, w);
        }
        // Twenty significant digits are more than the 17 that identify a double, so the text can
        // be read back without loss.
        std::snprintf(expected, sizeof expected, "%.20g", std::bit_cast<double>(w));
        ASSERT_EQ(FormatDoubleG20(std::bit_cast<double>(w)), expected);
    }
    EXPECT_EQ(FormatSignedDecimal(0), "0");
    EXPECT_EQ(FormatSignedDecimal(~Bitboard{0}), "-1");
    EXPECT_EQ(FormatSignedDecimal(0x8000000000000000), "-9223372036854775808");
    EXPECT_EQ(FormatBitboardHex(0xFFFF00000000FFFF), "0xFFFF00000000FFFF");
    EXPECT_EQ(FormatDoubleG20(0.0), "0");
    // The sign of a NaN is kept in the text.
    EXPECT_EQ(FormatDoubleG20(-std::numeric_limits<double>::quiet_NaN()), "-nan");
}

TEST(Formatting, DoubleTextsReadBackExactlyThroughThePasteParser) {
    for (const Bitboard w : randomWords(5000, 13)) {
        const double d = std::bit_cast<double>(w);
        // The text of a NaN does not carry its payload bits, so the word could not come back from
        // it.
        if (!std::isfinite(d)) continue;
        std::string text = FormatDoubleG20(d);
        // A dot makes the parser choose the double reading. Without it 3.0 would print as "3" and
        // be read as the decimal word 3. After an exponent, as in "1e+300.", the reading simply
        // stops at the dot.
        if (text.find('.') == std::string::npos) text += ".";
        ASSERT_EQ(ParseBitboardText(text, -1, 1), (ParsedText{w, PK_DOUBLE})) << text;
    }
}

// Qt sets the C locale from the environment at start-up; under a German locale the C
// library would read and print "1,5". The build prepares such a locale in LOCPATH.
TEST(Locale, NumbersDoNotDependOnTheProcessLocale) {
    if (!std::getenv("LOCPATH")) GTEST_SKIP() << "no test locale prepared";
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "LOCPATH has no de_DE.UTF-8";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // Shows that the locale really changes the C library's output; otherwise the checks below
    // would pass without testing anything.
    ASSERT_STREQ(probe, "1,5") << "the test locale must use a decimal comma";
    EXPECT_EQ(ParseBitboardText("1.5", -1, 1).word, 0x3FF8000000000000);
    // The comma ends the number, so the word holds the bits of 1.0 and not of 1.5.
    EXPECT_EQ(ParseBitboardText("1,5", -1, 0).word, 0x3FF0000000000000);
    EXPECT_EQ(FormatDoubleG20(1.5), "1.5");
    // The locale belongs to the whole process, and the printf comparisons of the other tests
    // expect a decimal point.
    std::setlocale(LC_ALL, "C");
}

// Trailing blanks and line ends go, the text ends at its first NUL, and at most 8191 bytes are
// kept. A text of one blank or one line break stays as it is, because the first byte is not
// stripped.
TEST(PreparePastedText, StripsTheEndButNeverTheFirstByte) {
    const struct {
        std::string raw, want;
    } cases[] = {
        {"0xFF\r\n", "0xFF"},
        {"12h\n", "12h"},
        {" ", " "},
        {"\n", "\n"},
        {"a\t \n\r", "a"},
        {std::string("ab\0cd", 5), "ab"},
        {std::string("ab\0\n", 4), "ab"},
        {std::string(9000, '1'), std::string(8191, '1')},
        {std::string(8191, '1') + "x", std::string(8191, '1')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreparePastedText(c.raw), c.want);
}

} // namespace
