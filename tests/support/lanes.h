// The lane by lane reference of the typed arithmetic, shared by the tests and the
// benchmarks: each lane computed on its own in a loop, the plain way to write it.
#pragma once

#include "engine/types.h"

// Returns the width of one lane of the type in bits; the whole-word types have one lane.
constexpr int laneBits(DataType t) {
    switch (t) {
    case DT_SIMD32: return 32;
    case DT_SIMD16: return 16;
    case DT_SIMD8: return 8;
    default: return 64;
    }
}

// Applies op to every pair of lanes of width `bits` of x and y, keeping each result in its
// lane: no carry or borrow crosses into the next one.
template <typename Op>
constexpr Bitboard perLane(Bitboard x, Bitboard y, int bits, Op op) {
    const Bitboard mask = bits == 64 ? ~Bitboard{0} : (Bitboard{1} << bits) - 1;
    Bitboard result = 0;
    for (int shift = 0; shift < 64; shift += bits)
        result |= (static_cast<Bitboard>(op((x >> shift) & mask, (y >> shift) & mask)) & mask)
                  << shift;
    return result;
}

template <typename Op>
constexpr Bitboard perLane(Bitboard x, Bitboard y, DataType t, Op op) {
    return perLane(x, y, laneBits(t), op);
}
