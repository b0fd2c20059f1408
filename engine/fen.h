// Reader of the piece placement field of a FEN record.
#pragma once

#include "types.h"

#include <optional>
#include <string_view>

// The letter table: a character's class is the position of its first occurrence, and
// PieceFilter bit n selects class n. Position 1 is never found (position 0 comes first).
inline constexpr std::string_view FenLetters = "__KkPpNnBbRrQq12345678";

inline constexpr PieceFilter FEN_WHITE_MASK = 0x5555;
inline constexpr PieceFilter FEN_BLACK_MASK = 0xAAAA;
inline constexpr PieceFilter FEN_KINGS = 0x000C;
inline constexpr PieceFilter FEN_PAWNS = 0x0030;
inline constexpr PieceFilter FEN_KNIGHTS = 0x00C0;
inline constexpr PieceFilter FEN_BISHOPS = 0x0300;
inline constexpr PieceFilter FEN_ROOKS = 0x0C00;
inline constexpr PieceFilter FEN_QUEENS = 0x3000;

// Reads the eight ranks at the start of the text, rank 8 first. Returns the squares whose
// letters the mask selects, or nothing when the text does not begin with a placement.
// Acceptance never depends on the mask. The text may end right after the placement.
std::optional<Bitboard> ReadFenPlacement(std::string_view text, PieceFilter mask);

inline bool IsFenPlacement(std::string_view text) { return ReadFenPlacement(text, 0).has_value(); }
