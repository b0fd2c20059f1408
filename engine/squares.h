// Words as the lists and grids that people type into comments and chat, and words carried
// from one way of numbering the squares to another.
#pragma once

#include "types.h"

#include <optional>
#include <string>
#include <string_view>

// The set squares in algebraic notation, a1 first, separated by single blanks: "a1 c3 h8";
// empty for the word 0.
std::string FormatSquareList(Bitboard word);

// Reads squares such as "a1 c3 h8", "a1,c3,h8" or "A1 C3": a file letter and a rank digit
// per square, separated by blanks, tabs, line breaks or commas. An empty text is the word 0;
// any other text gives nothing.
std::optional<Bitboard> ReadSquareList(std::string_view text);

// Eight lines of eight '0' or '1' characters, rank 8 first and file a on the left, joined by
// line breaks (none after the last).
std::string FormatGrid(Bitboard word);

// Reads eight rows of eight '0' or '1' characters, rank 8 first, separated by white space;
// any other text gives nothing.
std::optional<Bitboard> ReadGrid(std::string_view text);

// The word whose squares, drawn under mapping `to`, fill the cells that the squares of
// `word` fill when drawn under mapping `from`.
Bitboard RemapWord(Bitboard word, int from, int to);
