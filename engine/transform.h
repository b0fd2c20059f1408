// Board transformations and the population count: fixed square permutations on the whole
// word, with masks and delta swaps, no loops and no tables.
#pragma once

#include "types.h"

#include <bit>

inline constexpr Bitboard FileA = 0x0101010101010101;
inline constexpr Bitboard FileH = FileA << 7;
inline constexpr Bitboard Rank1 = 0xFF;
inline constexpr Bitboard Rank8 = Rank1 << 56;
inline constexpr Bitboard DiagonalA1H8 = 0x8040201008040201;
inline constexpr Bitboard AntidiagonalH1A8 = 0x0102040810204080;

constexpr Bitboard shiftLeft1(Bitboard x) { return x << 1; }
constexpr Bitboard shiftRight1(Bitboard x) { return x >> 1; }
constexpr Bitboard shiftLeft8(Bitboard x) { return x << 8; }
constexpr Bitboard shiftRight8(Bitboard x) { return x >> 8; }

// Exchanges the bits selected by mask with the bits `delta` places below them.
constexpr Bitboard deltaSwap(Bitboard x, Bitboard mask, int delta) {
    const Bitboard t = mask & (x ^ (x << delta));
    return x ^ t ^ (t >> delta);
}

// Reverses the byte order: rank 1 becomes rank 8.
constexpr Bitboard flipVertical(Bitboard x) {
    x = ((x >> 8) & 0x00FF00FF00FF00FF) | ((x & 0x00FF00FF00FF00FF) << 8);
    x = ((x >> 16) & 0x0000FFFF0000FFFF) | ((x & 0x0000FFFF0000FFFF) << 16);
    return (x >> 32) | (x << 32);
}

// Reverses the bits inside every byte: the A-file becomes the H-file.
constexpr Bitboard mirrorHorizontal(Bitboard x) {
    x = ((x >> 1) & 0x5555555555555555) | ((x & 0x5555555555555555) << 1);
    x = ((x >> 2) & 0x3333333333333333) | ((x & 0x3333333333333333) << 2);
    return ((x >> 4) & 0x0F0F0F0F0F0F0F0F) | ((x & 0x0F0F0F0F0F0F0F0F) << 4);
}

// Reflects about the A1-H8 diagonal: (file, rank) goes to (rank, file).
constexpr Bitboard flipDiagonal(Bitboard x) {
    x = deltaSwap(x, 0x0F0F0F0F00000000, 28);
    x = deltaSwap(x, 0x3333000033330000, 14);
    return deltaSwap(x, 0x5500550055005500, 7);
}

// Reflects about the H1-A8 antidiagonal; the first step swaps the 4 x 4 blocks across it.
constexpr Bitboard flipAntidiagonal(Bitboard x) {
    const Bitboard t = x ^ (x << 36);
    x = x ^ (0xF0F0F0F00F0F0F0F & (t ^ (x >> 36)));
    x = deltaSwap(x, 0xCCCC0000CCCC0000, 18);
    return deltaSwap(x, 0xAA00AA00AA00AA00, 9);
}

// Rotates by 180 degrees: bit i goes to bit 63 - i.
constexpr Bitboard reverseBits(Bitboard x) { return flipVertical(mirrorHorizontal(x)); }

// Counts the set bits through the library: one instruction where the target has one.
constexpr int popCount(Bitboard x) { return std::popcount(x); }
