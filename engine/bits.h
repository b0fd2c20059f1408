// Word operations with a count or a mask: shifts and rotations by N, the lowest and the
// highest set bit, and the parallel bit extract and deposit of the BMI2 instructions.
#pragma once

#include "types.h"

#include <bit>
#include <type_traits>

// The counts run 0-63; the callers check them, as a shift by 64 has no defined result.
constexpr Bitboard shiftLeftBy(Bitboard x, int n) { return x << n; }
constexpr Bitboard shiftRightBy(Bitboard x, int n) { return x >> n; }
constexpr Bitboard rotateLeftBy(Bitboard x, int n) { return std::rotl(x, n); }
constexpr Bitboard rotateRightBy(Bitboard x, int n) { return std::rotr(x, n); }

// Keeps only the lowest set bit; 0 stays 0.
constexpr Bitboard lowestBit(Bitboard x) { return x & (0 - x); }

// Keeps only the highest set bit; 0 stays 0.
constexpr Bitboard highestBit(Bitboard x) {
    return x ? Bitboard{1} << (63 - std::countl_zero(x)) : 0;
}

// Gathers the bits of x under mask into the low bits, lowest first (PEXT). The loop visits
// the mask's bits and is the fallback where the instruction is not available.
constexpr Bitboard extractBits(Bitboard x, Bitboard mask) {
#if defined(__BMI2__)
    if (!std::is_constant_evaluated()) return __builtin_ia32_pext_di(x, mask);
#endif
    Bitboard result = 0;
    for (Bitboard bit = 1; mask; mask &= mask - 1, bit <<= 1)
        if (x & lowestBit(mask)) result |= bit;
    return result;
}

// Scatters the low bits of x to the places of mask's bits, lowest first (PDEP).
constexpr Bitboard depositBits(Bitboard x, Bitboard mask) {
#if defined(__BMI2__)
    if (!std::is_constant_evaluated()) return __builtin_ia32_pdep_di(x, mask);
#endif
    Bitboard result = 0;
    for (Bitboard bit = 1; mask; mask &= mask - 1, bit <<= 1)
        if (x & bit) result |= lowestBit(mask);
    return result;
}
