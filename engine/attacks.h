// Attack sets of the pieces and the relevant-occupancy masks of the sliders. Every function
// of a word takes the union over its set squares; the sliders stop at the first blocker of
// each ray, which is attacked.
#pragma once

#include "types.h"

Bitboard KnightAttacks(Bitboard squares);
Bitboard KingAttacks(Bitboard squares);
Bitboard WhitePawnAttacks(Bitboard squares); // the captures, towards rank 8
Bitboard BlackPawnAttacks(Bitboard squares); // the captures, towards rank 1

Bitboard RookAttacks(Bitboard squares, Bitboard occupied);
Bitboard BishopAttacks(Bitboard squares, Bitboard occupied);
Bitboard QueenAttacks(Bitboard squares, Bitboard occupied);

// The squares whose occupancy decides a slider's attacks: each ray without its last square,
// the one at the edge, whose occupancy changes nothing.
Bitboard RookMask(Bitboard squares);
Bitboard BishopMask(Bitboard squares);
