// The drawn-cell cache: images of board cells with a disc, drawn once and copied in on later
// paints, since drawing a disc and its label costs far more than copying its pixels.
//
// Contract:
// - Keyed by the cell's look (its width and height, the board font, the data type, the pixel
//   format and resolution of the device), the square (the disc colour and the label depend
//   on it and the type) and the cell's kind: a disc without the focus, or the focus cell
//   with or without a disc at one parity of its position (the dotted focus outline falls on
//   every other pixel counted from the device's origin).
// - A copy is used only where the device context allows copied drawings (a raster image at
//   whole pixels, never paper), where the disc's outline stays inside its cell and where the
//   focus outline does (on cells of 16 pixels and more: below, it reaches one pixel into the
//   cells beside, which it inverts). A cell is drawn into its image on its second paint at
//   a look, so that a size seen once (a window being resized) costs no more than drawing it.
// - Never copied: a clear cell without the focus (a fill is cheaper than a copy) and any cell
//   whose drawing reaches past it.
// - Holds the few looks painted last (views of the same size share them) within a bound on
//   their memory.
// - A row of eight cells painted whole may be copied as one image instead (one copy of long
//   lines costs less than eight of short ones), keyed by the look and by what each cell of
//   the row shows; made on the second paint of the same row, under the rules above for every
//   cell of it, and only where most of its cells would be copied anyway (a fill costs about
//   half a copy). A few such rows are held, within their own bound on memory.
#pragma once

#include "engine/types.h"
#include "framework/DC.h"

#include <array>
#include <functional>

// Draws the cell into dc at the rectangle given.
using DrawCellAt = std::function<void(CDC* dc, const CRect& cell)>;

// What a cell holds, measured in a cell at origin 0, 0: the disc's rectangle if it has one,
// the focus rectangle if it has the focus.
struct CellParts {
    const CRect* disc = nullptr;
    const CRect* focus = nullptr;
};

// Copies in the cell of square s from its image, made once by draw; returns false where
// the cell is to be drawn. The font selected in dc is the board font.
bool CopyCell(CDC* dc, DataType type, int s, const CRect& cell, const CellParts& parts,
              const DrawCellAt& draw);

// One cell of a row of the board: its square, whether its bit is set, whether it has the focus.
struct RowCell {
    int square = 0;
    bool set = false;
    bool focus = false;
};

// Draws cell k of a row into dc at the rectangle given.
using DrawRowCellAt = std::function<void(CDC* dc, int k, const CRect& cell)>;

// Copies in the row of eight cells that starts at the first cell given, from its image made
// once by draw; returns false where the cells are to be painted one by one. The parts are
// those of every cell of the row, the disc as if it had one and the focus as if it had it.
bool CopyRow(CDC* dc, DataType type, const CRect& first, const std::array<RowCell, 8>& cells,
             const CellParts& parts, const DrawRowCellAt& draw);
