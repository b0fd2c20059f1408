// The texts that a board shows beside its squares: the top line, the lane panel and the
// label of each disc, under a data type.
#pragma once

#include "types.h"

#include <cstdint>
#include <string>
#include <vector>

// Hexadecimal text, "  oneBits: %2d" and " asDouble: %.20g " of the word.
std::string FormatTopLine(Bitboard word);

// Writes the top line into out, which has room for TOP_LINE_MAX characters, and returns
// its end.
inline constexpr std::size_t TOP_LINE_MAX = 80;
char* WriteTopLine(char* out, Bitboard word);

// The lanes of the word as signed values, lane 0 (the least significant) first: none under
// DT_FLOAT, the whole word under DT_INT64, else two, four or eight lanes.
std::vector<std::int64_t> LaneValues(Bitboard word, DataType type);

// The lane panel's texts from top to bottom, most significant lane first: the signed
// decimal text under DT_INT64, else "%10d", "%6d" or "%4d" per lane.
std::vector<std::string> LanePanelTexts(Bitboard word, DataType type);

// The label of square s's disc: the meaning of the bit under the data type.
std::string SquareLabel(DataType type, int s);

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// The fill of square s's disc: the colour ramp restarts in every lane, and under DT_FLOAT
// the sign and the exponent bits have colours of their own.
Rgb DiscRgb(DataType type, int s);

// The fill of a cell by the parity of its square's file and rank (a1's colour first).
inline constexpr Rgb SquareRgb[2] = {{127, 127, 127}, {196, 196, 196}};
