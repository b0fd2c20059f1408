// The text forms tavik-cli writes a word in besides its board and JSON: source-code
// literals, square lists, 0/1 grids, a drawing of the board, and the board of two words
// compared.
#pragma once

#include "engine/types.h"

#include <array>
#include <iosfwd>
#include <string>
#include <string_view>

enum WordFormat : int {
    WF_HEX,
    WF_C,
    WF_RUST,
    WF_PYTHON,
    WF_SQUARES,
    WF_GRID,
    WF_SVG,
    WF_UDEC,
    WF_BIN,
    WF_INDICES,
};

// The names of the formats, in WordFormat order.
inline constexpr std::array<std::string_view, 10> FormatNames = {
    "hex", "c", "rust", "python", "squares", "grid", "svg", "udec", "bin", "indices",
};

// The word in format FormatNames[format], without a final line break. The drawing follows
// the mapping and the data type; fen is the placement text shown under it (none if it has
// 8 characters or fewer).
std::string FormatWord(WordFormat format, Bitboard word, DataType type, int mapping,
                       std::string_view fen);

// A standalone SVG document of the board window's client area at 500 x 420 pixels.
std::string BoardSvg(Bitboard word, DataType type, int mapping, std::string_view fen);

// The symbols of a compared board: squares only in the input, only in the other word, in
// both, and in neither.
inline constexpr char DiffOnlyInput = '+', DiffOnlyOther = '-', DiffBoth = '*', DiffNeither = '.';

// Writes the header, the board of the two words under the mapping with the symbols above,
// and a line with the counts of the three kinds of squares.
void PrintDiffBoard(std::ostream& out, std::string_view header, Bitboard word, Bitboard other,
                    int mapping);
