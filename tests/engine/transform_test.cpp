/*
 * Checks the shifts, reflections and bit count of a 64-bit board against slow versions that are
 * easy to verify by eye. Each transform is paired in one table with a function that says where a
 * single square goes, and perSquare builds the expected word from it. The same table also serves
 * the test that a reflection applied twice gives the word back, which relies on the order of its
 * rows.
 */
#include "engine/transform.h"

#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <span>

namespace {

static_assert(flipVertical(Rank1) == Rank8);
static_assert(mirrorHorizontal(FileA) == FileH);
static_assert(popCount(0x8000000000000001) == 2);

// Moves every set square i to to(i) one square at a time: the naive reference.
Bitboard perSquare(Bitboard x, const std::function<int(int)>& to) {
    Bitboard result = 0;
    for (int i = 0; i < 64; ++i)
        if ((x >> i) & 1) {
            const int j = to(i);
            // A target off the board is dropped, as a shift drops the bit: square 60 moved by 8
            // would be 68.
            if (j >= 0 && j < 64) result |= Bitboard{1} << j;
        }
    return result;
}

struct Transform {
    const char* name;
    Bitboard (*fn)(Bitboard);
    std::function<int(int)> to;
};

// The low three bits of a square are its file and the next three its rank. So i ^ 56 turns the
// rank round (a1, 0, goes to a8, 56), i ^ 7 turns the file round, and 8 * (i % 8) + i / 8 swaps
// the two. The four shifts must stay first, since the inverse test skips four rows.
const Transform Transforms[] = {
    {"shl 1", shiftLeft1, [](int i) { return i + 1; }},
    {"shr 1", shiftRight1, [](int i) { return i - 1; }},
    {"left 8", shiftLeft8, [](int i) { return i + 8; }},
    {"right 8", shiftRight8, [](int i) { return i - 8; }},
    {"flip", flipVertical, [](int i) { return i ^ 56; }},
    {"mirror", mirrorHorizontal, [](int i) { return i ^ 7; }},
    {"diagonal", flipDiagonal, [](int i) { return 8 * (i % 8) + i / 8; }},
    {"antidiagonal", flipAntidiagonal, [](int i) { return 63 - (8 * (i % 8) + i / 8); }},
    {"reverse", reverseBits, [](int i) { return 63 - i; }},
};

TEST(Transform, EveryTransformMatchesThePerSquareReference) {
    const auto words = randomWords(3000);
    for (const Transform& t : Transforms) {
        SCOPED_TRACE(t.name);
        // Single squares come first, so a failure names the square that went wrong before random
        // words mix many of them.
        for (int s = 0; s < 64; ++s)
            ASSERT_EQ(t.fn(Bitboard{1} << s), perSquare(Bitboard{1} << s, t.to)) << s;
        for (const Bitboard w : words)
            ASSERT_EQ(t.fn(w), perSquare(w, t.to)) << std::hex << w;
    }
}

TEST(Transform, ReflectionsAreTheirOwnInverse) {
    const std::span reflections = std::span(Transforms).subspan(4); // all but the shifts
    for (const Bitboard w : randomWords(3000, 3))
        for (const Transform& t : reflections) {
            SCOPED_TRACE(t.name);
            ASSERT_EQ(t.fn(t.fn(w)), w);
        }
}

// Counts in parallel fields: pairs, then nibbles of each half, which are joined once the
// sums are small enough, then the bytes are summed into the top byte by two shifted adds.
constexpr int popCountByFields(Bitboard x) {
    std::uint32_t a = static_cast<std::uint32_t>(x);
    std::uint32_t b = static_cast<std::uint32_t>(x >> 32);
    // Each pair of bits becomes its own count: 11 is 3, less its high bit 1, which leaves 2.
    a = a - ((a >> 1) & 0x55555555);
    b = b - ((b >> 1) & 0x55555555);
    // A nibble counts at most 4 in each half, so the joined sum is at most 8 and still fits in
    // four bits.
    a = (a & 0x33333333) + ((a >> 2) & 0x33333333) + (b & 0x33333333) + ((b >> 2) & 0x33333333);
    // Two nibbles of at most 8 give at most 16 in a byte, so the masked sum cannot carry into the
    // next byte.
    a = (a & 0x0F0F0F0F) + ((a >> 4) & 0x0F0F0F0F);
    // For a full board each byte holds 16. The first add makes the top byte 32, the second adds
    // the 32 from two bytes below, and the shift returns 64.
    a += a << 8;
    a += a << 16;
    return static_cast<int>(a >> 24);
}
static_assert(popCountByFields(~Bitboard{0}) == 64);

TEST(PopCount, MatchesTheCountByFields) {
    for (const Bitboard w : randomWords(20000, 11))
        ASSERT_EQ(popCount(w), popCountByFields(w));
    EXPECT_EQ(popCount(0), 0);
    EXPECT_EQ(popCount(~Bitboard{0}), 64);
}

TEST(Transform, EdgeCases) {
    // The rows test where squares leave the board and where a one-bit shift runs on into the next
    // rank: H1 is bit 7, so shifting 0x80 left gives 0x100, which is A2.
    const struct {
        const char* name;
        Bitboard got, want;
    } cases[] = {
        {"shl1 H8 drops out", shiftLeft1(Bitboard{1} << 63), 0},
        {"shl1 H1 goes to A2", shiftLeft1(0x80), 0x100},
        {"shr1 A2 goes to H1", shiftRight1(0x100), 0x80},
        {"shr1 A1 drops out", shiftRight1(1), 0},
        {"left8 rank 8 drops out", shiftLeft8(Rank8), 0},
        {"right8 rank 1 drops out", shiftRight8(Rank1), 0},
        {"flip antidiagonal", flipVertical(AntidiagonalH1A8), DiagonalA1H8},
        {"diagonal of rank 1", flipDiagonal(Rank1), FileA},
        {"diagonal keeps diagonal", flipDiagonal(DiagonalA1H8), DiagonalA1H8},
        {"diagonal of block", flipDiagonal(0x0F0F0F0F00000000), 0x00000000F0F0F0F0},
        {"antidiagonal of rank 1", flipAntidiagonal(Rank1), FileH},
        {"antidiagonal keeps antidiagonal", flipAntidiagonal(AntidiagonalH1A8), AntidiagonalH1A8},
        {"antidiagonal of A-file", flipAntidiagonal(FileA), Rank8},
        {"reverse 1", reverseBits(1), Bitboard{1} << 63},
        {"reverse 3", reverseBits(3), 0xC000000000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

} // namespace
