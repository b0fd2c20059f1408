/*
 * Compares the one-square steps and the file fills with a slower reference on random words. The
 * reference takes a step as a file and a rank offset, so a shift that wrapped from the h-file to
 * the a-file, or back, would differ from it. Single-square checks then pin the edges.
 */
#include "engine/steps.h"

#include "../support/board_reference.h"
#include "../support/random_words.h"

#include <gtest/gtest.h>

namespace {

TEST(Steps, EveryStepMovesEachSquareOneSquareWithoutWrapping) {
    const struct {
        const char* name;
        Bitboard (*step)(Bitboard);
        int df, dr;
    } steps[] = {
        {"north", stepNorth, 0, 1},
        {"south", stepSouth, 0, -1},
        {"east", stepEast, 1, 0},
        {"west", stepWest, -1, 0},
        {"northeast", stepNorthEast, 1, 1},
        {"northwest", stepNorthWest, -1, 1},
        {"southeast", stepSouthEast, 1, -1},
        {"southwest", stepSouthWest, -1, -1},
    };
    const auto words = randomWords(2000, 0x57E9);
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        for (Bitboard x : words)
            ASSERT_EQ(s.step(x), reference::step(x, s.df, s.dr)) << std::hex << x;
    }
    EXPECT_EQ(stepEast(Bitboard{1} << 7), 0u) << "h1 east leaves the board";
    EXPECT_EQ(stepWest(Bitboard{1} << 8), 0u) << "a2 west leaves the board";
}

TEST(Steps, FillsSetTheFileFromEachSquareItIncluded) {
    for (Bitboard x : randomWords(2000, 0xF111)) {
        ASSERT_EQ(northFill(x), reference::fill(x, 1)) << std::hex << x;
        ASSERT_EQ(southFill(x), reference::fill(x, -1)) << std::hex << x;
        ASSERT_EQ(fileFill(x), reference::fill(x, 1) | reference::fill(x, -1)) << std::hex << x;
    }
    // Bit 28 is on file 28 % 8 = 4, so the expected file is FileA moved up by four bits.
    EXPECT_EQ(fileFill(Bitboard{1} << 28), FileA << 4) << "e4 fills the e-file";
}

} // namespace
