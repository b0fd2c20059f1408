// Naive references of the board operations: one square, one step, one ray at a time, as a
// reader checks them by hand. The engine computes the same sets whole-word at once.
#pragma once

#include "engine/types.h"

#include <map>
#include <utility>
#include <vector>

namespace reference {

inline bool onBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }
inline Bitboard bit(int file, int rank) { return Bitboard{1} << (8 * rank + file); }

// Calls f(file, rank) for every set square of x.
template <typename F>
void eachSquare(Bitboard x, F f) {
    for (int s = 0; s < 64; ++s)
        if ((x >> s) & 1) f(s & 7, s >> 3);
}

// Moves every set square by (df, dr); squares that would leave the board are dropped.
inline Bitboard step(Bitboard x, int df, int dr) {
    Bitboard r = 0;
    eachSquare(x, [&](int f, int k) {
        if (onBoard(f + df, k + dr)) r |= bit(f + df, k + dr);
    });
    return r;
}

// Every square reached from a set square by repeated (0, dr) steps, the square included.
inline Bitboard fill(Bitboard x, int dr) {
    Bitboard r = 0;
    eachSquare(x, [&](int f, int k) {
        for (int q = k; q >= 0 && q < 8; q += dr)
            r |= bit(f, q);
    });
    return r;
}

using Offsets = std::vector<std::pair<int, int>>;
inline const Offsets Knight = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                               {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
inline const Offsets King = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
inline const Offsets RookRays = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
inline const Offsets BishopRays = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

inline Bitboard leaper(Bitboard x, const Offsets& offsets) {
    Bitboard r = 0;
    for (const auto& [df, dr] : offsets)
        r |= step(x, df, dr);
    return r;
}

// Walks each ray from each set square until it leaves the board or meets a blocker, which
// is taken.
inline Bitboard slider(Bitboard x, Bitboard occupied, const Offsets& rays) {
    Bitboard r = 0;
    eachSquare(x, [&](int f, int k) {
        for (const auto& [df, dr] : rays)
            for (int g = f + df, q = k + dr; onBoard(g, q); g += df, q += dr) {
                r |= bit(g, q);
                if (occupied & bit(g, q)) break;
            }
    });
    return r;
}

// Walks each ray and keeps the squares that have a further square on the ray.
inline Bitboard mask(Bitboard x, const Offsets& rays) {
    Bitboard r = 0;
    eachSquare(x, [&](int f, int k) {
        for (const auto& [df, dr] : rays)
            for (int g = f + df, q = k + dr; onBoard(g + df, q + dr); g += df, q += dr)
                r |= bit(g, q);
    });
    return r;
}

// Bit by bit: the bits of x under mask, packed from bit 0 up.
inline Bitboard pext(Bitboard x, Bitboard m) {
    Bitboard r = 0;
    int k = 0;
    for (int i = 0; i < 64; ++i)
        if ((m >> i) & 1) r |= ((x >> i) & 1) << k++;
    return r;
}

inline Bitboard pdep(Bitboard x, Bitboard m) {
    Bitboard r = 0;
    int k = 0;
    for (int i = 0; i < 64; ++i)
        if ((m >> i) & 1) r |= ((x >> k++) & 1) << i;
    return r;
}

// Every subset of m, by counting through the 2^n patterns of its n bits.
inline std::vector<Bitboard> subsets(Bitboard m) {
    std::vector<int> squares;
    for (int i = 0; i < 64; ++i)
        if ((m >> i) & 1) squares.push_back(i);
    std::vector<Bitboard> all;
    for (Bitboard pattern = 0; pattern < (Bitboard{1} << squares.size()); ++pattern) {
        Bitboard s = 0;
        for (std::size_t j = 0; j < squares.size(); ++j)
            if ((pattern >> j) & 1) s |= Bitboard{1} << squares[j];
        all.push_back(s);
    }
    return all;
}

struct MagicVerdict {
    bool usable = true;
    std::size_t used = 0, constructive = 0;
};

// Indexes every occupancy of the mask as an engine does and sees whether two with other
// attack sets share an index.
inline MagicVerdict checkMagic(int square, bool rook, Bitboard magic, int shift) {
    const Bitboard from = Bitboard{1} << square;
    const Offsets& rays = rook ? RookRays : BishopRays;
    const Bitboard m = mask(from, rays);
    std::map<Bitboard, Bitboard> table;
    MagicVerdict v;
    for (Bitboard occupied : subsets(m)) {
        const Bitboard attacks = slider(from, occupied, rays);
        const auto [it, fresh] = table.emplace((occupied * magic) >> shift, attacks);
        if (fresh)
            ++v.used;
        else if (it->second == attacks)
            ++v.constructive;
        else
            v.usable = false;
    }
    return v;
}

} // namespace reference
