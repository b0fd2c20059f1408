// One-square steps of every square of a word and the file fills. Square a1 is bit 0 and h1
// bit 7; a step that would leave the board drops the square, nothing wraps from the h-file
// to the a-file or back.
#pragma once

#include "transform.h"
#include "types.h"

inline constexpr Bitboard NotFileA = ~FileA;
inline constexpr Bitboard NotFileH = ~FileH;

constexpr Bitboard stepNorth(Bitboard x) { return x << 8; }
constexpr Bitboard stepSouth(Bitboard x) { return x >> 8; }
constexpr Bitboard stepEast(Bitboard x) { return (x << 1) & NotFileA; }
constexpr Bitboard stepWest(Bitboard x) { return (x >> 1) & NotFileH; }
constexpr Bitboard stepNorthEast(Bitboard x) { return (x << 9) & NotFileA; }
constexpr Bitboard stepNorthWest(Bitboard x) { return (x << 7) & NotFileH; }
constexpr Bitboard stepSouthEast(Bitboard x) { return (x >> 7) & NotFileA; }
constexpr Bitboard stepSouthWest(Bitboard x) { return (x >> 9) & NotFileH; }

// Sets every square north of a set square, the set squares included: three doubling steps.
constexpr Bitboard northFill(Bitboard x) {
    x |= x << 8;
    x |= x << 16;
    return x | (x << 32);
}

// Sets every square south of a set square, the set squares included.
constexpr Bitboard southFill(Bitboard x) {
    x |= x >> 8;
    x |= x >> 16;
    return x | (x >> 32);
}

// Sets the whole file of every set square.
constexpr Bitboard fileFill(Bitboard x) { return northFill(x) | southFill(x); }
