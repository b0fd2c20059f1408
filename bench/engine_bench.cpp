// Times every engine operation per call over a stream of varied words, beside a reference
// built on what the compiler offers where one exists. Names ending in "/reference" are
// the references; bench/engine_ratios.sh prints each operation's ratio to its reference.
#include "engine/arithmetic.h"
#include "engine/attacks.h"
#include "engine/bits.h"
#include "engine/fen.h"
#include "engine/mapping.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "tests/support/lanes.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Both streams hold exactly this many entries, so the same mask keeps any index in range: entry
// 4095 is followed by 4096 & 4095 = 0. A size that is not a power of two would make the mask skip
// entries.
constexpr std::size_t StreamSize = 4096; // a power of two: the index wraps with a mask

// Built on the first call and then shared. The fixed seed makes an operation and its reference
// read the same words, so that their times can be compared.
const std::vector<Bitboard>& stream() {
    static const std::vector<Bitboard> words = [] {
        std::mt19937_64 rng(2026);
        std::vector<Bitboard> w(StreamSize);
        // The words vary in density. A bit survives when it is set in the first draw and in either
        // of the other two: about 3 in 8, falling to 1 in 4 in the top bits, where the shift
        // brings in zeros. The shift count stays within 0 to 63.
        for (auto& x : w)
            x = rng() & (rng() | rng() >> (rng() % 64));
        return w;
    }();
    return words;
}

// Six kinds of text in turn, built from the word stream, so a figure taken over them is an average
// of the mix and not the cost of one format.
const std::vector<std::string>& texts() {
    static const std::vector<std::string> t = [] {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < StreamSize; ++i) {
            const Bitboard w = stream()[i];
            switch (i % 6) {
            case 0: out.push_back(FormatBitboardHex(w)); break;
            case 1: out.push_back(FormatSignedDecimal(w)); break;
            // Gives fractions with six decimals: a remainder of 100 becomes "14.285714".
            case 2: out.push_back(std::to_string(static_cast<double>(w % 100000) / 7.0)); break;
            case 3:
                out.push_back("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
                break;
            case 4: out.push_back(FormatBitboardHex(w) + " - Wenk3"); break;
            // The digits before the h are decimal, from 0 to 65535: a low half of 0xFF gives
            // "255h".
            default: out.push_back(std::to_string(w & 0xFFFF) + "h"); break;
            }
        }
        return out;
    }();
    return t;
}

// Calls the engine function Op directly, so that it inlines into the timing loop as the
// references' lambdas do; a function pointer would cost an indirect call the references
// do not pay.
template <auto Op>
constexpr auto inlined = [](auto... args) { return Op(args...); };

// The body runs long after this call returns, so it keeps its own copy of f. Taking F as a
// template parameter gives each operation its own loop. The stream is fetched before the loop,
// which keeps building it out of the timing.
template <typename F>
void unary(const std::string& name, F f) {
    benchmark::RegisterBenchmark(name.c_str(), [f](benchmark::State& state) {
        const Bitboard* w = stream().data();
        std::size_t i = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(f(w[i++ & (StreamSize - 1)]));
    });
}

template <typename F>
void binary(const std::string& name, F f) {
    // Pairs each word with its successor; the last one, k = 4095, takes word 0. The | 1 keeps the
    // second operand from being zero as a whole, which matters to the divisions, but of its
    // narrower lanes only the lowest is sure to be nonzero.
    benchmark::RegisterBenchmark(name.c_str(), [f](benchmark::State& state) {
        const Bitboard* w = stream().data();
        std::size_t i = 0;
        for (auto _ : state) {
            const std::size_t k = i++;
            benchmark::DoNotOptimize(f(w[k & (StreamSize - 1)], w[(k + 1) & (StreamSize - 1)] | 1));
        }
    });
}

template <typename F>
void onText(const std::string& name, F f) {
    benchmark::RegisterBenchmark(name.c_str(), [f](benchmark::State& state) {
        const std::string* t = texts().data();
        std::size_t i = 0;
        for (auto _ : state)
            benchmark::DoNotOptimize(f(t[i++ & (StreamSize - 1)]));
    });
}

const auto plus = [](Bitboard a, Bitboard b) { return a + b; };
const auto minus = [](Bitboard a, Bitboard b) { return a - b; };
const auto times = [](Bitboard a, Bitboard b) { return a * b; };

// Only registers; nothing is timed here. A reference is tied to its operation by name alone, so
// the two names must agree up to "/reference".
void registerAll() {
    unary("popCount", inlined<popCount>);
    unary("popCount/reference", [](Bitboard x) { return std::popcount(x); });
    unary("flipVertical", inlined<flipVertical>);
    unary("flipVertical/reference", [](Bitboard x) { return __builtin_bswap64(x); });
    unary("mirrorHorizontal", inlined<mirrorHorizontal>);
    unary("flipDiagonal", inlined<flipDiagonal>);
    unary("flipAntidiagonal", inlined<flipAntidiagonal>);
    unary("reverseBits", inlined<reverseBits>);
    unary("shiftLeft1", inlined<shiftLeft1>);
    unary("shiftRight8", inlined<shiftRight8>);
    binary("mulHigh", inlined<mulHigh>);
    binary("mulHigh/reference", [](Bitboard x, Bitboard y) {
        // The cast widens x before the multiplication; without it the upper half would be lost.
        // For x = 2^63 and y = 3 the product is 1.5 * 2^64, and the result is 1.
        return __extension__ static_cast<Bitboard>((static_cast<unsigned __int128>(x) * y) >> 64);
    });

    binary("simdAdd32", inlined<simdAdd32>);
    binary("simdAdd32/reference", [](Bitboard x, Bitboard y) { return perLane(x, y, 32, plus); });
    binary("simdAdd16", inlined<simdAdd16>);
    binary("simdAdd16/reference", [](Bitboard x, Bitboard y) { return perLane(x, y, 16, plus); });
    binary("simdAdd8", inlined<simdAdd8>);
    binary("simdAdd8/reference", [](Bitboard x, Bitboard y) { return perLane(x, y, 8, plus); });
    binary("simdSub32", inlined<simdSub32>);
    binary("simdSub32/reference", [](Bitboard x, Bitboard y) { return perLane(x, y, 32, minus); });
    binary("simdSub16", inlined<simdSub16>);
    binary("simdSub16/reference", [](Bitboard x, Bitboard y) { return perLane(x, y, 16, minus); });
    binary("simdSub8", inlined<simdSub8>);
    binary("simdSub8/reference", [](Bitboard x, Bitboard y) { return perLane(x, y, 8, minus); });

    const struct {
        const char* name;
        DataType type;
        int bits;
    } types[] = {{"float", DT_FLOAT, 0},
                 {"int64", DT_INT64, 64},
                 {"simd32", DT_SIMD32, 32},
                 {"simd16", DT_SIMD16, 16},
                 {"simd8", DT_SIMD8, 8}};
    for (const auto& t : types) {
        // Copied out because the registered bodies run after this local table is gone.
        const DataType dt = t.type;
        const std::string n = std::string("/") + t.name;
        binary("typedAdd" + n, [dt](Bitboard x, Bitboard y) { return typedAdd(x, y, dt); });
        binary("typedSub" + n, [dt](Bitboard x, Bitboard y) { return typedSub(x, y, dt); });
        binary("typedMul" + n, [dt](Bitboard x, Bitboard y) { return typedMul(x, y, dt); });
        binary("typedDiv" + n, [dt](Bitboard x, Bitboard y) { return typedDiv(x, y, dt); });
        binary("typedMod" + n, [dt](Bitboard x, Bitboard y) { return typedMod(x, y, dt); });
        unary("typedIncrement" + n, [dt](Bitboard x) { return typedIncrement(x, dt); });
        unary("typedDecrement" + n, [dt](Bitboard x) { return typedDecrement(x, dt); });
        unary("typedNegate" + n, [dt](Bitboard x) { return typedNegate(x, dt); });
    }
    // This name must match the one the loop above puts together from "typedMul", a slash and the
    // table's name.
    binary("typedMul/simd16/reference",
           [](Bitboard x, Bitboard y) { return perLane(x, y, 16, times); });
    binary("typedMul/simd8/reference",
           [](Bitboard x, Bitboard y) { return perLane(x, y, 8, times); });
    // The portable loop unless the build targets BMI2 (-march=native), then the instruction.
    binary("extractBits", inlined<extractBits>);
    binary("depositBits", inlined<depositBits>);
    unary("KnightAttacks", inlined<KnightAttacks>);
    unary("KingAttacks", inlined<KingAttacks>);
    binary("RookAttacks", inlined<RookAttacks>);
    binary("BishopAttacks", inlined<BishopAttacks>);
    unary("reciprocal", inlined<reciprocal>);
    unary("intToFloat", inlined<intToFloat>);
    unary("floatToInt", inlined<floatToInt>);
    unary("MapSquareToCell", [](Bitboard x) {
        // The arguments cover 0 to 7, from the low three bits, and 0 to 63, from the top six.
        return MapSquareToCell(static_cast<int>(x & 7), static_cast<int>(x >> 58));
    });

    unary("FormatBitboardHex", inlined<FormatBitboardHex>);
    unary("FormatBitboardHex/reference", [](Bitboard x) {
        char b[24];
        // Two zero-padded halves of eight digits and the prefix make 18 characters, which fit with
        // the terminator.
        std::snprintf(b, sizeof b, "0x%08X%08X", static_cast<unsigned>(x >> 32),
                      static_cast<unsigned>(x));
        return std::string(b);
    });
    unary("FormatSignedDecimal", inlined<FormatSignedDecimal>);
    unary("FormatSignedDecimal/reference", [](Bitboard x) {
        char b[24];
        // to_chars writes no terminator, so the string is built from the start and the returned
        // end. The longest value, the most negative one, takes 20 characters.
        return std::string(b, std::to_chars(b, b + sizeof b, static_cast<std::int64_t>(x)).ptr);
    });
    // Takes the word's bits as a double and does not convert its value: 0x3FF0000000000000 is
    // formatted as 1.
    unary("FormatDoubleG20", [](Bitboard x) { return FormatDoubleG20(std::bit_cast<double>(x)); });
    unary("FormatDoubleG20/reference", [](Bitboard x) {
        char b[40];
        // The longest result has 27 characters: a sign, 20 digits, a point and an exponent such as
        // e-308.
        std::snprintf(b, sizeof b, "%.20g", std::bit_cast<double>(x));
        return std::string(b);
    });
    onText("ParseBitboardText",
           [](const std::string& t) { return ParseBitboardText(t, -1, 1).word; });
    // Only one text in six is a FEN record, so this figure mostly reflects the other kinds.
    onText("ReadFenPlacement", [](const std::string& t) { return ReadFenPlacement(t, -1); });
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the run, which sees only what is registered by then.
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
