// Seeded random words for property tests: uniform words mixed with sparse, dense and
// lane-edge patterns, so that carries, borrows and sign bits are all exercised.
#pragma once

#include "engine/types.h"

#include <random>
#include <vector>

inline std::vector<Bitboard> randomWords(std::size_t count, std::uint64_t seed = 0x7A71C) {
    std::mt19937_64 rng(seed);
    std::vector<Bitboard> words = {0,
                                   ~Bitboard{0},
                                   1,
                                   Bitboard{1} << 63,
                                   0x8080808080808080,
                                   0x7F7F7F7F7F7F7F7F,
                                   0xFFFF0000FFFF0000,
                                   0x00000000FFFFFFFF};
    while (words.size() < count) {
        const Bitboard a = rng(), b = rng();
        switch (rng() % 4) {
        case 0: words.push_back(a); break;
        case 1: words.push_back(a & b); break; // sparse
        case 2: words.push_back(a | b); break; // dense
        default: words.push_back(a & 0x8181818181818181 ? a | 0x7F7F7F7F7F7F7F7F : a & b & rng());
        }
    }
    return words;
}
