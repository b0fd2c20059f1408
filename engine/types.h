// Shared types of the bitboard engine and the application.
#pragma once

#include <cstdint>

// One 64-bit word drawn as a board. Square i = 8 * rank + file is bit i:
//
//   rank 8 | 56 57 58 59 60 61 62 63 |  bit 63 = H8
//   ...    |                         |
//   rank 2 |  8  9 10 11 12 13 14 15 |
//   rank 1 |  0  1  2  3  4  5  6  7 |  bit 0 = A1, bit 7 = H1
//             a  b  c  d  e  f  g  h
//
// Byte k of the word is rank k + 1; in every lane type lane 0 is the least significant.
using Bitboard = std::uint64_t;

// How a window reads the 64 bits for arithmetic.
enum DataType : int {
    DT_FLOAT = 0,  // one IEEE-754 double
    DT_INT64 = 1,  // one integer modulo 2^64
    DT_SIMD32 = 2, // two 32-bit lanes
    DT_SIMD16 = 3, // four 16-bit lanes
    DT_SIMD8 = 4,  // eight 8-bit lanes, one per rank
};

// Which cell of the drawn board shows which square.
enum MappingMode : int {
    MAP_LERF = 0,
    MAP_BERF = 1,
    MAP_LEFR = 2,
    MAP_BEFR = 3,
    MAP_LERBEF = 4,
    MAP_BERLEF = 5,
    MAP_LEFBER = 6,
    MAP_BEFLER = 7,
};

// What a text was read as.
enum ParseKind : int {
    PK_NONE = 0,
    PK_HEX = 1,
    PK_DECIMAL = 2,
    PK_DOUBLE = 3,
    PK_FEN = 4,
};

// Bit n selects the character at position n of "__KkPpNnBbRrQq12345678":
// bit 0 the underscore, white pieces on even bits 2..12, black pieces on odd bits 3..13.
using PieceFilter = std::int32_t;

// Which squares a FEN paste takes.
enum FenPasteMode : int {
    FPM_EMPTY = 0,
    FPM_ALL = 1,
    FPM_WHITE = 2,
    FPM_BLACK = 3,
};
