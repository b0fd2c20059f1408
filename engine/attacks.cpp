#include "attacks.h"

#include "steps.h"

namespace {

template <int S>
constexpr Bitboard shiftBy(Bitboard x) {
    if constexpr (S > 0)
        return x << S;
    else
        return x >> -S;
}

// Slides every set square of gen one direction through the empty squares: a Kogge-Stone
// fill of three doubling steps, then one step more so the first blocker is included. Land
// holds the squares a step in that direction can reach without wrapping round the board.
template <int S, Bitboard Land>
constexpr Bitboard slide(Bitboard gen, Bitboard empty) {
    Bitboard pro = empty & Land;
    gen |= pro & shiftBy<S>(gen);
    pro &= shiftBy<S>(pro);
    gen |= pro & shiftBy<2 * S>(gen);
    pro &= shiftBy<2 * S>(pro);
    gen |= pro & shiftBy<4 * S>(gen);
    return shiftBy<S>(gen) & Land;
}

constexpr Bitboard All = ~Bitboard{0};

constexpr Bitboard north(Bitboard g, Bitboard e) { return slide<8, All>(g, e); }
constexpr Bitboard south(Bitboard g, Bitboard e) { return slide<-8, All>(g, e); }
constexpr Bitboard east(Bitboard g, Bitboard e) { return slide<1, NotFileA>(g, e); }
constexpr Bitboard west(Bitboard g, Bitboard e) { return slide<-1, NotFileH>(g, e); }
constexpr Bitboard northEast(Bitboard g, Bitboard e) { return slide<9, NotFileA>(g, e); }
constexpr Bitboard northWest(Bitboard g, Bitboard e) { return slide<7, NotFileH>(g, e); }
constexpr Bitboard southEast(Bitboard g, Bitboard e) { return slide<-7, NotFileA>(g, e); }
constexpr Bitboard southWest(Bitboard g, Bitboard e) { return slide<-9, NotFileH>(g, e); }

constexpr Bitboard Edges = FileA | FileH | Rank1 | Rank8;

} // namespace

Bitboard KnightAttacks(Bitboard x) {
    const Bitboard east1 = stepEast(x), west1 = stepWest(x);
    const Bitboard east2 = stepEast(east1), west2 = stepWest(west1);
    const Bitboard one = east1 | west1, two = east2 | west2;
    return (one << 16) | (one >> 16) | (two << 8) | (two >> 8);
}

Bitboard KingAttacks(Bitboard x) {
    // Steps sideways, then north and south of the row: a king beside another attacks it.
    const Bitboard row = stepEast(x) | stepWest(x);
    return row | stepNorth(row | x) | stepSouth(row | x);
}

Bitboard WhitePawnAttacks(Bitboard x) { return stepNorthEast(x) | stepNorthWest(x); }
Bitboard BlackPawnAttacks(Bitboard x) { return stepSouthEast(x) | stepSouthWest(x); }

Bitboard RookAttacks(Bitboard x, Bitboard occupied) {
    const Bitboard empty = ~occupied;
    return north(x, empty) | south(x, empty) | east(x, empty) | west(x, empty);
}

Bitboard BishopAttacks(Bitboard x, Bitboard occupied) {
    const Bitboard empty = ~occupied;
    return northEast(x, empty) | northWest(x, empty) | southEast(x, empty) | southWest(x, empty);
}

Bitboard QueenAttacks(Bitboard x, Bitboard occupied) {
    return RookAttacks(x, occupied) | BishopAttacks(x, occupied);
}

// Drops the last square of each ray: for a ray north it is on rank 8, whatever the start,
// and every diagonal ray ends on an edge that it meets nowhere else.
Bitboard RookMask(Bitboard x) {
    return (north(x, All) & ~Rank8) | (south(x, All) & ~Rank1) | (east(x, All) & ~FileH) |
           (west(x, All) & ~FileA);
}

Bitboard BishopMask(Bitboard x) { return BishopAttacks(x, 0) & ~Edges; }
