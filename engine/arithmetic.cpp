#include "arithmetic.h"

#include <cmath>

namespace {

// Returns the word that holds one in every lane of the type (the double 1.0 under DT_FLOAT).
Bitboard unitOf(DataType t) {
    switch (t) {
    case DT_FLOAT: return ONE_BITS;
    case DT_SIMD32: return LANE_ONES_32;
    case DT_SIMD16: return LANE_ONES_16;
    case DT_SIMD8: return LANE_ONES_8;
    default: return 1;
    }
}

} // namespace

Bitboard typedAdd(Bitboard x, Bitboard y, DataType t) {
    switch (t) {
    case DT_FLOAT: return fromDouble(asDouble(x) + asDouble(y));
    case DT_SIMD32: return simdAdd32(x, y);
    case DT_SIMD16: return simdAdd16(x, y);
    case DT_SIMD8: return simdAdd8(x, y);
    default: return x + y;
    }
}

Bitboard typedSub(Bitboard x, Bitboard y, DataType t) {
    switch (t) {
    case DT_FLOAT: return fromDouble(asDouble(x) - asDouble(y));
    case DT_SIMD32: return simdSub32(x, y);
    case DT_SIMD16: return simdSub16(x, y);
    case DT_SIMD8: return simdSub8(x, y);
    default: return x - y;
    }
}

Bitboard typedMul(Bitboard x, Bitboard y, DataType t) {
    switch (t) {
    case DT_FLOAT: return fromDouble(asDouble(x) * asDouble(y));
    case DT_SIMD32: return simdMul32(x, y);
    case DT_SIMD16: return simdMul16(x, y);
    case DT_SIMD8: return simdMul8(x, y);
    default: return x * y;
    }
}

Bitboard typedIncrement(Bitboard x, DataType t) { return typedAdd(x, unitOf(t), t); }

Bitboard typedDecrement(Bitboard x, DataType t) { return typedSub(x, unitOf(t), t); }

// Under DT_FLOAT the sign bit flips without arithmetic; the integer types take the one's
// complement of (x - 1), which is the two's complement of every lane.
Bitboard typedNegate(Bitboard x, DataType t) {
    if (t == DT_FLOAT) return x ^ SIGN_BIT;
    return ~typedSub(x, unitOf(t), t);
}

std::optional<Bitboard> typedDiv(Bitboard x, Bitboard y, DataType t) {
    if (t == DT_FLOAT) return fromDouble(asDouble(x) / asDouble(y));
    if (y == 0) return std::nullopt;
    return x / y;
}

std::optional<Bitboard> typedMod(Bitboard x, Bitboard y, DataType t) {
    if (t == DT_FLOAT) return fromDouble(std::fmod(asDouble(x), asDouble(y)));
    if (y == 0) return std::nullopt;
    return x % y;
}
