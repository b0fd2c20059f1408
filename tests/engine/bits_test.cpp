/*
 * Compares the bit helpers with plain loops, with the reference functions and, where the processor
 * has BMI2, with its own instructions. The static_asserts make the compiler evaluate the helpers,
 * while the tests call them at run time, so both ways of evaluating them are covered.
 */
#include "engine/bits.h"

#include "../support/board_reference.h"
#include "../support/random_words.h"

#include <gtest/gtest.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// The mask selects bits 4 to 7 of 0xA5, which hold 0xA, and packs them down to bit 0; the next
// line is the way back.
static_assert(extractBits(0xA5, 0xF0) == 0xA);
static_assert(depositBits(0xA, 0xF0) == 0xA0);
// An empty word has no bit to isolate, and both functions must then return 0.
static_assert(lowestBit(0) == 0 && highestBit(0) == 0);

// Moves every bit i to i + n (or round the word), one bit at a time.
Bitboard naiveShift(Bitboard x, int n, bool rotate) {
    Bitboard r = 0;
    for (int i = 0; i < 64; ++i) {
        const int to = i + n;
        // The target lies between -63 and 126, so adding 64 keeps the remainder from going
        // negative: bit 0 moved by -1 lands on (-1 + 64) % 64 = 63. Without rotate, targets
        // outside the word are dropped.
        if ((x >> i) & 1 && (rotate || (to >= 0 && to < 64))) r |= Bitboard{1} << ((to + 64) % 64);
    }
    return r;
}

TEST(Bits, ShiftsAndRotationsMoveEveryBitByTheCount) {
    for (Bitboard x : randomWords(300, 0x5817))
        for (int n = 0; n < 64; ++n) {
            ASSERT_EQ(shiftLeftBy(x, n), naiveShift(x, n, false)) << std::hex << x << " " << n;
            ASSERT_EQ(shiftRightBy(x, n), naiveShift(x, -n, false)) << std::hex << x << " " << n;
            ASSERT_EQ(rotateLeftBy(x, n), naiveShift(x, n, true)) << std::hex << x << " " << n;
            ASSERT_EQ(rotateRightBy(x, n), naiveShift(x, -n, true)) << std::hex << x << " " << n;
        }
}

TEST(Bits, LowestAndHighestBitKeepOnlyThatBit) {
    for (Bitboard x : randomWords(2000, 0x15B)) {
        Bitboard low = 0, high = 0;
        for (int i = 0; i < 64; ++i)
            if ((x >> i) & 1) {
                if (!low) low = Bitboard{1} << i;
                // Overwritten at each set bit, so the last one stays, while low keeps the first.
                // For x = 0 both remain 0.
                high = Bitboard{1} << i;
            }
        ASSERT_EQ(lowestBit(x), low) << std::hex << x;
        ASSERT_EQ(highestBit(x), high) << std::hex << x;
    }
}

#if defined(__x86_64__)
// The attribute permits the BMI2 instruction in this function without building the rest for it.
// Call it only after the processor check, or it may raise an illegal instruction.
__attribute__((target("bmi2"))) Bitboard instructionPext(Bitboard x, Bitboard m) {
    return _pext_u64(x, m);
}
__attribute__((target("bmi2"))) Bitboard instructionPdep(Bitboard x, Bitboard m) {
    return _pdep_u64(x, m);
}
#endif

// The compile-time loop is the one a build without BMI2 runs, so it is checked too.
constexpr Bitboard loopPext(Bitboard x, Bitboard m) { return extractBits(x, m); }
// A constexpr variable must be computed by the compiler, so this forces the compile-time path of
// extractBits.
template <Bitboard X, Bitboard M>
constexpr Bitboard constantPext = loopPext(X, M);

TEST(Bits, ExtractAndDepositMatchTheBitByBitReferenceAndTheInstructions) {
    const auto words = randomWords(3000, 0xBD12);
#if defined(__x86_64__)
    const bool hardware = __builtin_cpu_supports("bmi2");
#else
    const bool hardware = false;
#endif
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const Bitboard x = words[i], m = words[i + 1];
        ASSERT_EQ(extractBits(x, m), reference::pext(x, m)) << std::hex << x << " " << m;
        ASSERT_EQ(depositBits(x, m), reference::pdep(x, m)) << std::hex << x << " " << m;
        // A deposit undoes an extract under the same mask, for the bits under it.
        ASSERT_EQ(depositBits(extractBits(x, m), m), x & m);
#if defined(__x86_64__)
        if (hardware) {
            ASSERT_EQ(extractBits(x, m), instructionPext(x, m));
            ASSERT_EQ(depositBits(x, m), instructionPdep(x, m));
        }
#endif
    }
    // Mask bits 0 and 63 pick a 0 and a 1 from X, which pack to binary 10.
    static_assert(constantPext<0xFFFF0000FFFF0000, 0x8000000000000001> == 2);
    static_assert(depositBits(3, 0x8000000000000001) == 0x8000000000000001);
}

} // namespace
