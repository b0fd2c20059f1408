/*
 * Checks the conversions between a 64-bit word and its square list or grid text, and the remapping
 * of words between eight mappings. Expected values come from plain loops over the 64 squares,
 * where square s has file s % 8 and rank s / 8, so bit 0 is a1 and bit 63 is h8. Random words test
 * agreement in bulk; fixed tables hold spellings, rejected texts and known results.
 */
#include "engine/mapping.h"
#include "engine/squares.h"

#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Squares, ListsAndGridsAgreeWithASquareByLoopReference) {
    for (const Bitboard w : randomWords(200, 21)) {
        std::string list, grid;
        for (int s = 0; s < 64; ++s)
            if ((w >> s) & 1)
                list +=
                    std::string(list.empty() ? "" : " ") + char('a' + s % 8) + char('1' + s / 8);
        // A grid starts with rank 8, so its first character is bit 56 and its last, h1, is bit 7.
        // Line breaks stand between rows only, with none after rank 1.
        for (int rank = 8; rank >= 1; --rank) {
            for (char file = 'a'; file <= 'h'; ++file)
                grid += ((w >> ((rank - 1) * 8 + (file - 'a'))) & 1) ? '1' : '0';
            if (rank > 1) grid += '\n';
        }
        ASSERT_EQ(FormatSquareList(w), list);
        ASSERT_EQ(FormatGrid(w), grid);
        ASSERT_EQ(ReadSquareList(list), w);
        ASSERT_EQ(ReadGrid(grid), w);
    }
}

TEST(Squares, ReadsTheCommonSpellingsAndRejectsEverythingElse) {
    const struct {
        const char* text;
        std::optional<Bitboard> word;
    } cases[] = {
        {"a1 c3 h8", 0x8000000000040001},
        {"a1,c3,h8", 0x8000000000040001},
        {"A1 C3", 0x40001},
        {" h1,\ta2 ,, a2\n", 0x180},
        {"", 0},
        {"a1c3", std::nullopt},
        {"a9", std::nullopt},
        {"i1", std::nullopt},
        {"a0", std::nullopt},
        {"a1;c3", std::nullopt},
        {"0x1", std::nullopt},
        {"e", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadSquareList(c.text), c.word) << c.text;
    // Blanks may part the rows in place of line breaks. The first character is a8, bit 56, and the
    // last is h1, bit 7, which gives 0x80.
    EXPECT_EQ(ReadGrid("10000000 00000000 00000000 00000000 00000000 00000000 00000000 00000001"),
              Bitboard{1} << 56 | 0x80);
    for (const char* bad :
         {"", "1000000 00000000 00000000 00000000 00000000 00000000 00000000 00000001",
          "10000000 00000000 00000000 00000000 00000000 00000000 00000000",
          "2000000000000000000000000000000000000000000000000000000000000000"})
        EXPECT_EQ(ReadGrid(bad), std::nullopt) << bad;
}

TEST(Squares, RemappingKeepsEveryDrawnCellAndComesBackUnderAllPairsOfMappings) {
    const auto words = randomWords(40, 5);
    for (int from = 0; from < 8; ++from)
        for (int to = 0; to < 8; ++to)
            for (const Bitboard w : words) {
                SCOPED_TRACE(std::string(MappingNames[static_cast<std::size_t>(from)]) + ":" +
                             std::string(MappingNames[static_cast<std::size_t>(to)]));
                const Bitboard r = RemapWord(w, from, to);
                for (int s = 0; s < 64; ++s) {
                    // The cell in which `from` draws square s holds, under `to`, a set bit
                    // exactly when s is set.
                    int t = 0;
                    // The search has no bound of its own: it relies on `to` drawing some square
                    // from 0 to 63 in the cell of s.
                    while (MapSquareToCell(to, t) != MapSquareToCell(from, s))
                        ++t;
                    ASSERT_EQ((r >> t) & 1, (w >> s) & 1) << "square " << s;
                }
                ASSERT_EQ(RemapWord(r, to, from), w);
            }
    EXPECT_EQ(RemapWord(0xFF, MAP_LERF, MAP_BERF), 0xFF00000000000000);
    // Squares 0 and 1 go to bits 0 and 8, so a step of one bit becomes a step of eight.
    EXPECT_EQ(RemapWord(0x3, MAP_LERF, MAP_LEFR), 0x101);
}

} // namespace
