/*
 * Checks how each of the eight board mappings places a square on a drawn cell: first by
 * hand-written corner cases, then by showing that no two squares share a cell and that every
 * mapping can be undone.
 */
#include "engine/mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

static_assert(MapSquareToCell(MAP_BERF, 0) == 63);
// An unknown mode leaves the square where it is.
static_assert(MapSquareToCell(99, 5) == 5);

// The low three bits are the file and the rest the rank: cell 15 is file 7, rank 1, so "h2".
std::string cellName(int c) {
    return {static_cast<char>('a' + (c & 7)), static_cast<char>('1' + (c >> 3))};
}

TEST(Mapping, WhereTheMarkedSquaresAreDrawn) {
    // Squares 1 and 8 show which way a step of one and a step of eight go; the others show the
    // corners.
    const int squares[] = {0, 1, 7, 8, 56, 63};
    const char* expected[8][6] = {
        {"a1", "b1", "h1", "a2", "a8", "h8"}, // LERF
        {"h8", "g8", "a8", "h7", "h1", "a1"}, // BERF
        {"a1", "a2", "a8", "b1", "h1", "h8"}, // LEFR
        {"h8", "h7", "h1", "g8", "a8", "a1"}, // BEFR
        {"h1", "g1", "a1", "h2", "h8", "a8"}, // LERBEF
        {"a8", "b8", "h8", "a7", "a1", "h1"}, // BERLEF
        {"h1", "h2", "h8", "g1", "a1", "a8"}, // LEFBER
        {"a8", "a7", "a1", "b8", "h8", "h1"}, // BEFLER
    };
    for (int mode = 0; mode < 8; ++mode)
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(std::string(MappingNames[static_cast<std::size_t>(mode)]) + " square " +
                         std::to_string(squares[k]));
            EXPECT_EQ(cellName(MapSquareToCell(mode, squares[k])), expected[mode][k]);
        }
}

TEST(Mapping, EveryModeIsAPermutationAndModesSixAndSevenInvertEachOther) {
    for (int mode = 0; mode < 8; ++mode) {
        std::uint64_t cells = 0;
        for (int s = 0; s < 64; ++s)
            cells |= std::uint64_t{1} << MapSquareToCell(mode, s);
        // 64 squares can fill all 64 bits only if none lands on a taken cell.
        EXPECT_EQ(cells, ~std::uint64_t{0}) << MappingNames[static_cast<std::size_t>(mode)];
        for (int s = 0; s < 64; ++s) {
            // Modes 6 and 7 are opposite quarter turns: LEFBER takes 0 to h1, cell 7, and BEFLER
            // takes 7 back to a1. Applying LEFBER twice would end on h8 instead. The other six
            // undo themselves.
            const int inverse = mode == MAP_LEFBER   ? MAP_BEFLER
                                : mode == MAP_BEFLER ? MAP_LEFBER
                                                     : mode;
            ASSERT_EQ(MapSquareToCell(inverse, MapSquareToCell(mode, s)), s)
                << MappingNames[static_cast<std::size_t>(mode)];
        }
    }
}

} // namespace
