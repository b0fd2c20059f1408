/*
 * Pins the texts and numbers shown for a word: the top line, the lane panel, the lane values and
 * the square labels. Fixed examples settle the layout, then random words are compared with printf
 * formatting and with narrowing casts. Panel texts run from the most significant lane down,
 * whereas LaneValues starts at the lowest.
 */
#include "engine/display.h"

#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>

namespace {

TEST(Display, TopLine) {
    EXPECT_EQ(FormatTopLine(0), "0x0000000000000000  oneBits:  0 asDouble: 0 ");
    // 0x3FF8 holds ten ones in 0x3FF and one in the 8, hence 11; as a double it has exponent 0 and
    // fraction one half, 1.5.
    EXPECT_EQ(FormatTopLine(0x3FF8000000000000), "0x3FF8000000000000  oneBits: 11 asDouble: 1.5 ");
    EXPECT_EQ(FormatTopLine(~Bitboard{0}), "0xFFFFFFFFFFFFFFFF  oneBits: 64 asDouble: -nan ");
}

TEST(Display, LanePanelTexts) {
    using V = std::vector<std::string>;
    EXPECT_EQ(LanePanelTexts(0, DT_INT64), V{"0"});
    EXPECT_EQ(LanePanelTexts(0x8000000000000000, DT_INT64), V{"-9223372036854775808"});
    EXPECT_TRUE(LanePanelTexts(123, DT_FLOAT).empty());
    EXPECT_EQ(LanePanelTexts(0xFFFF000000000001, DT_SIMD16),
              (V{"    -1", "     0", "     0", "     1"}));
    // The lane width is a minimum: -2147483648 takes 11 characters in a width of 10 and is not
    // cut, while -1 is padded to 10.
    EXPECT_EQ(LanePanelTexts(0x80000000FFFFFFFF, DT_SIMD32), (V{"-2147483648", "        -1"}));
    EXPECT_EQ(LanePanelTexts(0x807F0001FF000000, DT_SIMD8),
              (V{"-128", " 127", "   0", "   1", "  -1", "   0", "   0", "   0"}));
}

TEST(Display, TextsMatchPrintf) {
    // The longest line needs about 70 characters, as %.20g prints at most 27.
    char expected[96];
    for (const Bitboard w : randomWords(3000, 17)) {
        std::snprintf(expected, sizeof expected, "0x%08X%08X  oneBits: %2d asDouble: %.20g ",
                      static_cast<unsigned>(w >> 32), static_cast<unsigned>(w), std::popcount(w),
                      std::bit_cast<double>(w));
        ASSERT_EQ(FormatTopLine(w), expected);
        const struct {
            DataType type;
            int width, bits;
        } lanes[] = {{DT_SIMD32, 10, 32}, {DT_SIMD16, 6, 16}, {DT_SIMD8, 4, 8}};
        for (const auto& l : lanes) {
            const auto texts = LanePanelTexts(w, l.type);
            ASSERT_EQ(texts.size(), static_cast<std::size_t>(64 / l.bits));
            for (std::size_t k = 0; k < texts.size(); ++k) {
                const int shift = 64 - l.bits * static_cast<int>(k + 1); // most significant first
                // Moves the lane to the top of the word, then shifts it back as a signed number so
                // that its top bit fills the upper part. For 16 bits and k = 1, shift is 32: left
                // by 16, then right by 48.
                const auto lane =
                    static_cast<std::int64_t>(w << (64 - l.bits - shift)) >> (64 - l.bits);
                std::snprintf(expected, sizeof expected, "%*lld", l.width,
                              static_cast<long long>(lane));
                ASSERT_EQ(texts[k], expected) << l.width;
            }
        }
    }
}

TEST(Display, LaneValuesAreTheSignedLanesLowFirst) {
    for (const Bitboard w : randomWords(2000)) {
        const auto v32 = LaneValues(w, DT_SIMD32);
        ASSERT_EQ(v32, (std::vector<std::int64_t>{static_cast<std::int32_t>(w),
                                                  static_cast<std::int32_t>(w >> 32)}));
        const auto v8 = LaneValues(w, DT_SIMD8);
        ASSERT_EQ(v8.size(), 8u);
        for (std::size_t k = 0; k < 8; ++k)
            ASSERT_EQ(v8[k], static_cast<std::int8_t>(w >> (8 * k)));
        const auto v16 = LaneValues(w, DT_SIMD16);
        for (std::size_t k = 0; k < 4; ++k)
            ASSERT_EQ(v16[k], static_cast<std::int16_t>(w >> (16 * k)));
        ASSERT_EQ(LaneValues(w, DT_INT64), std::vector<std::int64_t>{static_cast<std::int64_t>(w)});
    }
}

TEST(Display, SquareLabels) {
    // For doubles the label is the sign, then the exponent bit numbers 10 to 0, then the power of
    // two each fraction bit weighs, -1 to -52. Lanes count from their own lowest bit: square 17 in
    // 16-bit lanes is 17 - 16 = 1.
    const struct {
        DataType type;
        int square;
        const char* label;
    } cases[] = {
        {DT_FLOAT, 63, "-"},  {DT_FLOAT, 62, "10"},  {DT_FLOAT, 61, "9"},  {DT_FLOAT, 52, "0"},
        {DT_FLOAT, 51, "-1"}, {DT_FLOAT, 0, "-52"},  {DT_INT64, 63, "63"}, {DT_INT64, 0, "0"},
        {DT_SIMD32, 32, "0"}, {DT_SIMD32, 63, "31"}, {DT_SIMD16, 17, "1"}, {DT_SIMD8, 15, "7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SquareLabel(c.type, c.square), c.label) << c.type << " " << c.square;
}

} // namespace
