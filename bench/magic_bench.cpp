// Times the magic-number workbench as tavik-cli runs it: the check of one magic over every
// subset of its mask, and the seeded search of all 64 rook and 64 bishop magics. One core:
// nothing here starts a thread.
#include "engine/magic.h"

#include <benchmark/benchmark.h>

namespace {

void checkOne(benchmark::State& state, Slider slider, int square) {
    const Bitboard magic = *FindMagic(slider, square, 1, 100'000'000);
    const int shift = DefaultMagicShift(slider, square);
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckMagic(slider, square, magic, shift));
    state.counters["subsets"] = static_cast<double>(1 << (64 - shift));
}

void findAll(benchmark::State& state, std::uint64_t seed) {
    for (auto _ : state)
        for (Slider slider : {Slider::Rook, Slider::Bishop})
            for (int s = 0; s < 64; ++s)
                benchmark::DoNotOptimize(FindMagic(slider, s, seed, 100'000'000));
}

} // namespace

// a1 has the largest rook mask (12 bits, 4096 subsets); e4 an inner one (10 bits).
BENCHMARK_CAPTURE(checkOne, rook_a1, Slider::Rook, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(checkOne, rook_e4, Slider::Rook, 28)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(checkOne, bishop_e4, Slider::Bishop, 28)->Unit(benchmark::kMicrosecond);
// Seeds differ in how long the search takes: several show the spread.
BENCHMARK_CAPTURE(findAll, seed_1, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findAll, seed_2, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findAll, seed_3, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(findAll, seed_42, 42)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
