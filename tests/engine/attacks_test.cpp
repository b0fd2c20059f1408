/*
 * Checks the attack functions in two ways: against fixed words for a few telling squares, and
 * against the support code's reference functions over boards drawn from fixed seeds. The functions
 * take whole words, so one call may hold many pieces, and the random tests compare the union of
 * their attacks. A mismatch in a random test ends that test, while the fixed table reports each
 * row that fails.
 */
#include "engine/attacks.h"

#include "../support/board_reference.h"
#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace {

// File and rank count from 0, so e4 is sq(4, 3), bit 8 * 3 + 4 = 28. The one is a Bitboard before
// the shift, since an int is too narrow for the upper ranks.
constexpr Bitboard sq(int file, int rank) { return Bitboard{1} << (8 * rank + file); }

TEST(Attacks, KnownCases) {
    const Bitboard e4 = sq(4, 3), a1 = sq(0, 0);
    const struct {
        const char* name;
        Bitboard got, expected;
    } cases[] = {
        // d2 f2 c3 g3 c5 g5 d6 f6
        {"knight e4", KnightAttacks(e4), 0x0000284400442800},
        {"knight a1", KnightAttacks(a1), 0x0000000000020400},
        {"king a1", KingAttacks(a1), 0x0000000000000302},
        {"white pawn e4", WhitePawnAttacks(e4), sq(3, 4) | sq(5, 4)},
        {"black pawn a2 (no wrap to h1)", BlackPawnAttacks(sq(0, 1)), sq(1, 0)},
        {"rook a1, empty board", RookAttacks(a1, 0), 0x01010101010101FE},
        {"rook a1, blockers a4 and c1", RookAttacks(a1, sq(0, 3) | sq(2, 0) | sq(7, 7)),
         sq(0, 1) | sq(0, 2) | sq(0, 3) | sq(1, 0) | sq(2, 0)},
        {"bishop a1, empty board", BishopAttacks(a1, 0), 0x8040201008040200},
        {"queen d4 fenced in", QueenAttacks(sq(3, 3), ~Bitboard{0}), KingAttacks(sq(3, 3))},
        {"rook mask a1", RookMask(a1), 0x000101010101017E},
        {"rook mask e4", RookMask(e4), 0x001010106E101000},
        {"bishop mask e4", BishopMask(e4), 0x0002442800284400},
        {"bishop mask a1", BishopMask(a1), 0x0040201008040200},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name << std::hex << " got " << c.got;
}

TEST(Attacks, LeapersMatchTheirOffsetsFromEverySquareOfRandomWords) {
    for (Bitboard x : randomWords(1500, 0x1EA9)) {
        ASSERT_EQ(KnightAttacks(x), reference::leaper(x, reference::Knight)) << std::hex << x;
        ASSERT_EQ(KingAttacks(x), reference::leaper(x, reference::King)) << std::hex << x;
        ASSERT_EQ(WhitePawnAttacks(x), reference::step(x, 1, 1) | reference::step(x, -1, 1));
        ASSERT_EQ(BlackPawnAttacks(x), reference::step(x, 1, -1) | reference::step(x, -1, -1));
    }
}

// Single squares, where the rays are seen one at a time, and random sets of sliders, whose
// rays cross and block each other, over random occupancies sparse and dense.
TEST(Attacks, SlidersMatchRayWalkingOverRandomSquaresAndOccupancies) {
    std::mt19937_64 rng(0x511DE);
    const auto occupancies = randomWords(600, 0x0CC);
    for (std::size_t i = 0; i < occupancies.size(); ++i) {
        // Every third occupancy is used as drawn; the others lose about half their bits to a
        // second random word, which gives the rays longer runs.
        const Bitboard occ = occupancies[i] & (i % 3 ? rng() : ~Bitboard{0});
        // One square, then a word with about 8 bits set (three random words ANDed), then one with
        // about 32.
        for (Bitboard from : {Bitboard{1} << (rng() % 64), rng() & rng() & rng(), rng()}) {
            const Bitboard rook = reference::slider(from, occ, reference::RookRays);
            const Bitboard bishop = reference::slider(from, occ, reference::BishopRays);
            ASSERT_EQ(RookAttacks(from, occ), rook) << std::hex << from << " " << occ;
            ASSERT_EQ(BishopAttacks(from, occ), bishop) << std::hex << from << " " << occ;
            ASSERT_EQ(QueenAttacks(from, occ), rook | bishop) << std::hex << from << " " << occ;
        }
    }
}

TEST(Attacks, MasksMatchRayWalkingOnEverySquareAndRandomWords) {
    auto words = randomWords(500, 0x3A5C);
    // A random word hardly ever has just one bit set, so the 64 single squares are added by hand.
    for (int s = 0; s < 64; ++s)
        words.push_back(Bitboard{1} << s);
    for (Bitboard x : words) {
        ASSERT_EQ(RookMask(x), reference::mask(x, reference::RookRays)) << std::hex << x;
        ASSERT_EQ(BishopMask(x), reference::mask(x, reference::BishopRays)) << std::hex << x;
    }
    // The bit counts that engines size their tables by: 12 in the corners, 10 inside.
    int rookBits = 0, bishopBits = 0;
    for (int s = 0; s < 64; ++s) {
        rookBits += std::popcount(RookMask(Bitboard{1} << s));
        bishopBits += std::popcount(BishopMask(Bitboard{1} << s));
    }
    EXPECT_EQ(rookBits, 4 * 12 + 24 * 11 + 36 * 10);
    // By squares this is 4 * 6 in the corners, 44 * 5 on the rest of the two outer rings, 12 * 7
    // on the next ring and 4 * 9 in the centre.
    EXPECT_EQ(bishopBits, 364);
}

} // namespace
