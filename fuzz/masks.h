// The FEN masks and integer flags that the application and tavik-cli hand to the readers,
// and a pick among them or an arbitrary value, so that both the real arguments and every
// other bit pattern are tried.
#pragma once

#include "engine/fen.h"
#include "engine/types.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>

inline PieceFilter PickFenMask(FuzzedDataProvider& in) {
    static constexpr std::array<PieceFilter, 16> known = {
        -1,
        0,
        FEN_WHITE_MASK,
        FEN_BLACK_MASK,
        -1 & ~FEN_PAWNS,
        FEN_KINGS,
        FEN_PAWNS,
        FEN_KNIGHTS,
        FEN_BISHOPS,
        FEN_ROOKS,
        FEN_QUEENS,
        0x0001,
        0x3FFC,
        FEN_PAWNS & FEN_WHITE_MASK,
        FEN_QUEENS | FEN_ROOKS,
        FEN_KINGS & FEN_BLACK_MASK,
    };
    const auto pick = in.ConsumeIntegral<std::uint8_t>();
    if (pick < 2 * known.size()) return known[pick % known.size()];
    return in.ConsumeIntegral<PieceFilter>();
}

inline int PickIntegerFlag(FuzzedDataProvider& in) {
    const auto pick = in.ConsumeIntegral<std::uint8_t>();
    if (pick < 200) return pick % 5; // DT_FLOAT .. DT_SIMD8
    return in.ConsumeIntegral<int>();
}
