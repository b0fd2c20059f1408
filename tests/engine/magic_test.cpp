/*
 * Tests the search for magic multipliers and the check that judges them, using a naive check from
 * the support code as the measure. Found magics must be usable on all 64 squares for both sliders.
 * Random candidates then bring out both verdicts, and for a refused one the reported collision is
 * verified by itself.
 */
#include "engine/magic.h"

#include "../support/board_reference.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace {

TEST(Magic, EveryFoundMagicIsUsableByTheNaiveCheckAndTheCheckAgrees) {
    for (Slider slider : {Slider::Rook, Slider::Bishop})
        for (int s = 0; s < 64; ++s) {
            SCOPED_TRACE(s);
            const auto magic = FindMagic(slider, s, 7, 100'000'000);
            ASSERT_TRUE(magic);
            const int shift = DefaultMagicShift(slider, s);
            const auto naive = reference::checkMagic(s, slider == Slider::Rook, *magic, shift);
            ASSERT_TRUE(naive.usable);
            const MagicCheck check = CheckMagic(slider, s, *magic, shift);
            ASSERT_TRUE(check.usable);
            EXPECT_EQ(check.used, naive.used);
            EXPECT_EQ(check.constructive, naive.constructive);
            // Each subset of the mask either takes a new index or shares one that already holds
            // the same attacks, so the two counts add up to all 2^bits subsets; a rook on a1 has
            // 12 mask bits and so 4096.
            EXPECT_EQ(check.used + check.constructive, Bitboard{1} << check.bits);
            // The shift leaves the top 64 - shift bits of the product as index: a shift of 52
            // gives 12 bits, or 4096 entries.
            EXPECT_EQ(check.entries, Bitboard{1} << (64 - shift));
        }
}

TEST(Magic, TheSearchIsFixedForASeedAndChangesWithIt) {
    EXPECT_EQ(FindMagic(Slider::Rook, 0, 1, 1'000'000), FindMagic(Slider::Rook, 0, 1, 1'000'000));
    EXPECT_NE(FindMagic(Slider::Rook, 0, 1, 1'000'000), FindMagic(Slider::Rook, 0, 2, 1'000'000));
    EXPECT_EQ(FindMagic(Slider::Rook, 0, 1, 0), std::nullopt) << "no tries, no magic";
}

// Random candidates, sparse ones too, and smaller tables than the mask needs, so that both
// verdicts and constructive collisions occur.
TEST(Magic, TheVerdictOfRandomCandidatesMatchesTheNaiveCheck) {
    std::mt19937_64 rng(0x3A61C);
    int usable = 0, unusable = 0;
    for (int i = 0; i < 400; ++i) {
        const Slider slider = i % 2 ? Slider::Rook : Slider::Bishop;
        const int s = static_cast<int>(rng() % 64);
        // Of every four rounds, the first two take a found magic, for a bishop and then a rook;
        // the other two take a random word.
        const bool good = i % 4 < 2;
        const Bitboard magic = good ? *FindMagic(slider, s, rng(), 100'000'000) : rng() & rng();
        // One more in the shift drops an index bit and halves the table. With i % 8 == 1 this
        // falls on a found rook magic.
        const int shift = DefaultMagicShift(slider, s) + (i % 8 == 1 ? 1 : 0);
        const auto naive = reference::checkMagic(s, slider == Slider::Rook, magic, shift);
        const MagicCheck check = CheckMagic(slider, s, magic, shift);
        ASSERT_EQ(check.usable, naive.usable) << s << std::hex << " " << magic;
        (check.usable ? usable : unusable)++;
        if (check.usable) {
            EXPECT_EQ(check.used, naive.used);
            EXPECT_EQ(check.constructive, naive.constructive);
            continue;
        }
        // The collision shown is one: both occupancies of the mask, one index, two sets.
        for (int k = 0; k < 2; ++k) {
            // No bit may lie outside the mask, since such a bit could not influence the index.
            EXPECT_EQ(check.occupancy[k] & ~check.mask, 0u);
            EXPECT_EQ(MagicIndex(check.occupancy[k], check.mask, magic, shift), check.index);
            EXPECT_EQ(check.attacks[k], SliderAttacks(slider, s, check.occupancy[k]));
        }
        EXPECT_NE(check.attacks[0], check.attacks[1]);
    }
    // Guards the test itself: if nearly all candidates fell on one side, the other branch would go
    // unchecked.
    EXPECT_GT(usable, 100);
    EXPECT_GT(unusable, 100);
}

TEST(Magic, TheZeroMagicCollidesAtIndexZeroAndTheTableFollowsTheShift) {
    // The zero magic maps everything to index 0: usable only where all attacks agree.
    const MagicCheck zero = CheckMagic(Slider::Rook, 0, 0, 63);
    EXPECT_FALSE(zero.usable);
    EXPECT_EQ(zero.occupancy[0], 0u);
    EXPECT_EQ(zero.index, 0u);
    // The entries depend on the shift alone, 2^(64 - 63) = 2, while bits counts the squares in the
    // mask, 9 for a bishop on square 27 (d4).
    const MagicCheck check = CheckMagic(Slider::Bishop, 27, 0, MagicShiftMax);
    EXPECT_EQ(check.entries, 2u);
    EXPECT_EQ(check.bits, 9);
}

} // namespace
