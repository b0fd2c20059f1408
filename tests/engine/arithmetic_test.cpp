/*
 * Checks the engine's arithmetic on 64-bit words, which a data type reads as one integer, as lanes
 * of 32, 16 or 8 bits, or as a double. Random words are compared with slow references, either
 * written out here or applied lane by lane, and a table of edge cases pins exact results. A few
 * facts are asserted at compile time. Doubles mostly travel as bit patterns, through fromDouble
 * and asDouble.
 */
#include "engine/arithmetic.h"

#include "../support/lanes.h"
#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// These lines also need the functions to work in constant expressions. FF + 01 is 00 in each byte
// with no carry into the next one, the square of 2^64 - 1 has the high half 2^64 - 2, and -2.9 is
// cut towards zero to -2.
static_assert(simdAdd8(~Bitboard{0}, LANE_ONES_8) == 0);
static_assert(mulHigh(~Bitboard{0}, ~Bitboard{0}) == 0xFFFFFFFFFFFFFFFE);
static_assert(floatToInt(fromDouble(-2.9)) == 0xFFFFFFFFFFFFFFFE);

// DT_FLOAT is not among them, as a double has no lanes that wrap; its cases stand in the table of
// edge cases.
const DataType IntegerTypes[] = {DT_INT64, DT_SIMD32, DT_SIMD16, DT_SIMD8};

TEST(LaneArithmetic, MatchesPerLaneReferenceOnRandomWords) {
    const auto words = randomWords(4000);
    for (const DataType t : IntegerTypes) {
        SCOPED_TRACE(t);
        const int bits = laneBits(t);
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            const Bitboard x = words[i], y = words[i + 1];
            ASSERT_EQ(typedAdd(x, y, t),
                      perLane(x, y, bits, [](Bitboard a, Bitboard b) { return a + b; }));
            ASSERT_EQ(typedSub(x, y, t),
                      perLane(x, y, bits, [](Bitboard a, Bitboard b) { return a - b; }));
            ASSERT_EQ(typedMul(x, y, t),
                      perLane(x, y, bits, [](Bitboard a, Bitboard b) { return a * b; }));
            // The operations on one word pass 0 as the second operand, which their lambdas ignore.
            ASSERT_EQ(typedIncrement(x, t),
                      perLane(x, 0, bits, [](Bitboard a, Bitboard) { return a + 1; }));
            ASSERT_EQ(typedDecrement(x, t),
                      perLane(x, 0, bits, [](Bitboard a, Bitboard) { return a - 1; }));
            ASSERT_EQ(typedNegate(x, t),
                      perLane(x, 0, bits, [](Bitboard a, Bitboard) { return 0 - a; }));
        }
    }
}

TEST(LaneArithmetic, DivisionIsWholeWordUnsignedUnderEveryIntegerType) {
    const auto words = randomWords(2000, 99);
    for (const DataType t : IntegerTypes) {
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            // The shift spreads the divisors over many sizes; unshifted random words are mostly so
            // large that the quotient is tiny. A shift by 63 leaves 0 or 1, so the branch for zero
            // is likely to be reached as well.
            const Bitboard x = words[i], y = words[i + 1] >> (i % 64);
            // Division by zero gives an empty optional. The loop must go on to the next pair here,
            // because x / y and x % y below would be undefined.
            if (y == 0) {
                ASSERT_FALSE(typedDiv(x, y, t).has_value());
                ASSERT_FALSE(typedMod(x, y, t).has_value());
                continue;
            }
            // An empty optional is unequal to any number, so a missing result fails here without a
            // check of its own.
            ASSERT_EQ(typedDiv(x, y, t), x / y);
            ASSERT_EQ(typedMod(x, y, t), x % y);
        }
    }
}

// The schoolbook high half from four 32 x 32 -> 64 products: the two middle products are
// summed with the carry out of the low one, and a carry out of that sum is worth 2^32.
constexpr Bitboard mulHighByHalves(Bitboard x, Bitboard y) {
    const Bitboard xl = x & 0xFFFFFFFF, xh = x >> 32;
    const Bitboard yl = y & 0xFFFFFFFF, yh = y >> 32;
    const Bitboard ll = xl * yl, lh = xl * yh, hl = xh * yl, hh = xh * yh;
    // This sum cannot overflow: lh is at most 2^64 - 2^33 + 1 and the added part is below 2^32.
    // Adding hl in the next step can, and a wrapped unsigned sum shows itself by being smaller
    // than mid. With all bits set, mid is 0xFFFFFFFEFFFFFFFF, mid2 wraps to 0xFFFFFFFD00000000 and
    // the carry is 1.
    const Bitboard mid = (ll >> 32) + lh;
    const Bitboard mid2 = mid + hl;
    const Bitboard carry = mid2 < mid ? 1 : 0;
    return hh + (mid2 >> 32) + (carry << 32);
}
// Tests the reference itself on the case where the carry matters.
static_assert(mulHighByHalves(~Bitboard{0}, ~Bitboard{0}) == 0xFFFFFFFFFFFFFFFE);

TEST(MulHigh, MatchesTheProductOfTheHalves) {
    const auto words = randomWords(20000, 5);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const Bitboard x = words[i], y = words[i + 1];
        ASSERT_EQ(mulHigh(x, y), mulHighByHalves(x, y)) << std::hex << x << " " << y;
        ASSERT_EQ(mulHigh(x, y), mulHigh(y, x));
    }
}

// The reference truncates in long double, which holds every int64 and every double exactly.
Bitboard floatToIntReference(double d) {
    // NaN has to go first: both comparisons below are false for it, and it would reach the cast,
    // which is undefined for NaN.
    if (std::isnan(d)) return SIGN_BIT;
    const long double t = std::trunc(static_cast<long double>(d));
    // The range is tested before the cast, which is undefined outside it. -2^63 itself is in range
    // and gives the same bits as the error value.
    if (t < -0x1p63L || t > 0x1p63L - 1) return SIGN_BIT;
    return static_cast<Bitboard>(static_cast<std::int64_t>(t));
}

TEST(Conversions, FloatToIntMatchesReferenceAroundTheRangeLimits) {
    // The neighbours of the limits matter most: 2^63 is just too large while the double below it,
    // 2^63 - 1024, still fits; -2^63 fits while the next one down, -2^63 - 2048, does not.
    std::vector<double> values = {0x1p63,
                                  -0x1p63,
                                  std::nextafter(0x1p63, 0.0),
                                  std::nextafter(-0x1p63, -1e300),
                                  -0.0,
                                  0.5,
                                  -0.99,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::denorm_min()};
    for (const Bitboard w : randomWords(5000, 17)) {
        values.push_back(asDouble(w));
        // Random bit patterns are mostly far too large or close to 0, so these quotients add
        // values inside the range, many with a fraction. The divisor runs from 1 to 4096 and is
        // never 0.
        values.push_back(static_cast<double>(static_cast<std::int64_t>(w)) /
                         static_cast<double>(1 + (w & 0xFFF)));
    }
    for (const double d : values) {
        SCOPED_TRACE(d);
        ASSERT_EQ(floatToInt(fromDouble(d)), floatToIntReference(d));
    }
}

TEST(Conversions, IntToFloatRoundTripsEveryIntegerUpTo2Pow53) {
    for (const Bitboard w : randomWords(5000, 23)) {
        // The signed shift by 11 leaves 53 bits with the sign, so values from -2^52 to 2^52 - 1,
        // which a double holds exactly.
        const Bitboard small = static_cast<Bitboard>(static_cast<std::int64_t>(w) >> 11);
        ASSERT_EQ(floatToInt(intToFloat(small)), small);
    }
}

// got is computed while the table is built, before the first comparison. Float results are kept as
// bits, so that -0 differs from +0 and a NaN payload can be compared.
struct Case {
    const char* name;
    Bitboard got;
    Bitboard want;
};

TEST(Arithmetic, EdgeCases) {
    // Some results worked out: negating the bytes 00 01 80 FF gives 00 FF 80 01, since 80 is its
    // own negative. In 16 bits FFFF * FFFF is FFFE0001, of which 0001 stays. 2^53 + 1 lies halfway
    // between two doubles and rounds to the even one, 2^53. The starred entries read an optional
    // directly, so their operands must give a value.
    const Case cases[] = {
        {"simd8 add wraps each byte", simdAdd8(~Bitboard{0}, LANE_ONES_8), 0},
        {"simd16 increment", typedIncrement(0xFFFF0000FFFF0000, DT_SIMD16), 0x0000000100000001},
        {"int64 increment", typedIncrement(0xFFFF0000FFFF0000, DT_INT64), 0xFFFF0000FFFF0001},
        {"int64 decrement of 0", typedDecrement(0, DT_INT64), ~Bitboard{0}},
        {"simd32 decrement of 0", typedDecrement(0, DT_SIMD32), ~Bitboard{0}},
        {"simd16 decrement of 0", typedDecrement(0, DT_SIMD16), ~Bitboard{0}},
        {"simd8 decrement of 0", typedDecrement(0, DT_SIMD8), ~Bitboard{0}},
        {"float decrement of 0", typedDecrement(0, DT_FLOAT), 0xBFF0000000000000},
        {"simd8 negate 00 01 80 FF", typedNegate(0x00000000FF800100, DT_SIMD8), 0x000000000180FF00},
        {"int64 negate of min", typedNegate(SIGN_BIT, DT_INT64), SIGN_BIT},
        {"float negate of +0", typedNegate(0, DT_FLOAT), SIGN_BIT},
        {"float negate keeps NaN payload", typedNegate(0x7FF8000000000123, DT_FLOAT),
         0xFFF8000000000123},
        {"simd8 mul 0x10*0x10", typedMul(0x1010101010101010, 0x1010101010101010, DT_SIMD8), 0},
        {"simd32 mul 2*2^31", typedMul(0x0000000200000002, 0x8000000080000000, DT_SIMD32), 0},
        {"simd16 mul FFFF*FFFF", typedMul(~Bitboard{0}, ~Bitboard{0}, DT_SIMD16), LANE_ONES_16},
        {"mulh max*max", mulHigh(~Bitboard{0}, ~Bitboard{0}), 0xFFFFFFFFFFFFFFFE},
        {"mulh 2^63*2", mulHigh(SIGN_BIT, 2), 1},
        {"mulh max*1 is unsigned", mulHigh(~Bitboard{0}, 1), 0},
        {"int64 div unsigned", *typedDiv(~Bitboard{0}, 2, DT_INT64), 0x7FFFFFFFFFFFFFFF},
        {"int64 mod unsigned", *typedMod(~Bitboard{0}, 10, DT_INT64), 5},
        {"simd8 div is whole word", *typedDiv(0x0202020202020202, LANE_ONES_8, DT_SIMD8), 2},
        {"float 1/0", *typedDiv(ONE_BITS, 0, DT_FLOAT), 0x7FF0000000000000},
        {"floatToInt 2.9", floatToInt(fromDouble(2.9)), 2},
        {"floatToInt -2.9", floatToInt(fromDouble(-2.9)), 0xFFFFFFFFFFFFFFFE},
        {"floatToInt 1e19", floatToInt(fromDouble(1e19)), SIGN_BIT},
        {"intToFloat -1", intToFloat(~Bitboard{0}), 0xBFF0000000000000},
        {"intToFloat 2^53+1", intToFloat((Bitboard{1} << 53) + 1), 0x4340000000000000},
        {"reciprocal +0", reciprocal(0), 0x7FF0000000000000},
        {"reciprocal -0", reciprocal(SIGN_BIT), 0xFFF0000000000000},
        {"float 0.1+0.2", typedAdd(0x3FB999999999999A, 0x3FC999999999999A, DT_FLOAT),
         0x3FD3333333333334},
        {"pi", fromDouble(4.0 * std::atan(1.0 / 1.0)), PI_BITS},
        {"e", fromDouble(std::exp(1.0)), E_BITS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want) << std::hex << c.got << " vs " << c.want;
    }
    // The same operands give infinity as floats in the table but no value as integers. The float
    // remainder by 0 does hold a value, a NaN, which is tested with isnan because its sign and
    // payload are not fixed.
    EXPECT_FALSE(typedDiv(ONE_BITS, 0, DT_INT64).has_value());
    EXPECT_TRUE(std::isnan(asDouble(*typedMod(ONE_BITS, 0, DT_FLOAT))));
}

TEST(Arithmetic, FloatModHasTheSignOfTheDividend) {
    // The quotient is cut towards zero: -7.5 / 2 gives -3, and -7.5 + 6 is -1.5. These numbers are
    // exact in binary, so plain equality is enough.
    EXPECT_EQ(asDouble(*typedMod(fromDouble(-7.5), fromDouble(2.0), DT_FLOAT)), -1.5);
    EXPECT_EQ(asDouble(*typedMod(fromDouble(7.5), fromDouble(-2.0), DT_FLOAT)), 1.5);
}

} // namespace
