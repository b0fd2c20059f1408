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
#pragma once

#include "engine/types.h"
#include "framework/DC.h"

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
