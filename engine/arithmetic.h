// Word and lane arithmetic under the five data types.
#pragma once

#include "types.h"

#include <bit>
#include <cstdint>
#include <optional>

inline constexpr Bitboard PI_BITS = 0x400921FB54442D18; // the double nearest to pi
inline constexpr Bitboard E_BITS = 0x4005BF0A8B145769;  // the double nearest to e

inline constexpr Bitboard ONE_BITS = 0x3FF0000000000000; // the double 1.0
inline constexpr Bitboard SIGN_BIT = 0x8000000000000000;
inline constexpr Bitboard LANE_ONES_32 = 0x0000000100000001;
inline constexpr Bitboard LANE_ONES_16 = 0x0001000100010001;
inline constexpr Bitboard LANE_ONES_8 = 0x0101010101010101;

// Even lanes of the 16- and 8-bit types; the odd lanes are the complement.
inline constexpr Bitboard EVEN_LANES_16 = 0x0000FFFF0000FFFF;
inline constexpr Bitboard EVEN_LANES_8 = 0x00FF00FF00FF00FF;

constexpr double asDouble(Bitboard x) { return std::bit_cast<double>(x); }
constexpr Bitboard fromDouble(double d) { return std::bit_cast<Bitboard>(d); }

// Joins the even lanes of one sum and the odd lanes of the other.
constexpr Bitboard joinLanes(Bitboard even, Bitboard odd, Bitboard evenMask) {
    return odd ^ ((odd ^ even) & evenMask);
}

// Adds lane-wise with masks: each of the two sums carries only into lanes it does not keep.
constexpr Bitboard maskedLaneAdd(Bitboard a, Bitboard b, Bitboard evenMask) {
    const Bitboard oddMask = ~evenMask;
    return joinLanes((a & evenMask) + (b & evenMask), (a & oddMask) + (b & oddMask), evenMask);
}

// Subtracts lane-wise; the neighbouring lanes of a are set to ones so they absorb any borrow.
constexpr Bitboard maskedLaneSub(Bitboard a, Bitboard b, Bitboard evenMask) {
    const Bitboard oddMask = ~evenMask;
    return joinLanes((a | oddMask) - (b & evenMask), (a | evenMask) - (b & oddMask), evenMask);
}

constexpr Bitboard simdAdd32(Bitboard a, Bitboard b) {
    const std::uint32_t lo = static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b);
    const std::uint32_t hi =
        static_cast<std::uint32_t>(a >> 32) + static_cast<std::uint32_t>(b >> 32);
    return (Bitboard{hi} << 32) | lo;
}
constexpr Bitboard simdSub32(Bitboard a, Bitboard b) {
    const std::uint32_t lo = static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b);
    const std::uint32_t hi =
        static_cast<std::uint32_t>(a >> 32) - static_cast<std::uint32_t>(b >> 32);
    return (Bitboard{hi} << 32) | lo;
}
constexpr Bitboard simdAdd16(Bitboard a, Bitboard b) { return maskedLaneAdd(a, b, EVEN_LANES_16); }
constexpr Bitboard simdSub16(Bitboard a, Bitboard b) { return maskedLaneSub(a, b, EVEN_LANES_16); }
constexpr Bitboard simdAdd8(Bitboard a, Bitboard b) { return maskedLaneAdd(a, b, EVEN_LANES_8); }
constexpr Bitboard simdSub8(Bitboard a, Bitboard b) { return maskedLaneSub(a, b, EVEN_LANES_8); }

// Multiplies the lane of width `Bits` at `shift`; the product is formed in 32 bits, so
// 0xFFFF * 0xFFFF does not overflow a promoted int.
template <int Bits>
constexpr Bitboard laneProduct(Bitboard x, Bitboard y, int shift) {
    constexpr auto mask = static_cast<std::uint32_t>((std::uint64_t{1} << Bits) - 1);
    const std::uint32_t a = static_cast<std::uint32_t>(x >> shift) & mask;
    const std::uint32_t b = static_cast<std::uint32_t>(y >> shift) & mask;
    return Bitboard{(a * b) & mask} << shift;
}

constexpr Bitboard simdMul32(Bitboard x, Bitboard y) {
    return laneProduct<32>(x, y, 0) | laneProduct<32>(x, y, 32);
}
constexpr Bitboard simdMul16(Bitboard x, Bitboard y) {
    return laneProduct<16>(x, y, 0) | laneProduct<16>(x, y, 16) | laneProduct<16>(x, y, 32) |
           laneProduct<16>(x, y, 48);
}
constexpr Bitboard simdMul8(Bitboard x, Bitboard y) {
    return laneProduct<8>(x, y, 0) | laneProduct<8>(x, y, 8) | laneProduct<8>(x, y, 16) |
           laneProduct<8>(x, y, 24) | laneProduct<8>(x, y, 32) | laneProduct<8>(x, y, 40) |
           laneProduct<8>(x, y, 48) | laneProduct<8>(x, y, 56);
}

// Returns the upper 64 bits of the unsigned 128-bit product: one widening multiply.
constexpr Bitboard mulHigh(Bitboard x, Bitboard y) {
    __extension__ using Wide = unsigned __int128;
    return static_cast<Bitboard>((static_cast<Wide>(x) * y) >> 64);
}

constexpr Bitboard reciprocal(Bitboard x) { return fromDouble(1.0 / asDouble(x)); }

constexpr Bitboard intToFloat(Bitboard x) {
    return fromDouble(static_cast<double>(static_cast<std::int64_t>(x)));
}

// Truncates toward zero; NaN, the infinities and everything outside [-2^63, 2^63) give
// 0x8000000000000000. Both bounds are exact doubles, so the test itself cannot round.
constexpr Bitboard floatToInt(Bitboard x) {
    const double d = asDouble(x);
    if (!(d >= -0x1p63 && d < 0x1p63)) return SIGN_BIT;
    return static_cast<Bitboard>(static_cast<std::int64_t>(d));
}

Bitboard typedIncrement(Bitboard x, DataType t);
Bitboard typedDecrement(Bitboard x, DataType t);
Bitboard typedNegate(Bitboard x, DataType t);
Bitboard typedAdd(Bitboard x, Bitboard y, DataType t);
Bitboard typedSub(Bitboard x, Bitboard y, DataType t);
Bitboard typedMul(Bitboard x, Bitboard y, DataType t);
// Integer division by zero has no result; under DT_FLOAT every divisor gives one.
std::optional<Bitboard> typedDiv(Bitboard x, Bitboard y, DataType t);
std::optional<Bitboard> typedMod(Bitboard x, Bitboard y, DataType t);
