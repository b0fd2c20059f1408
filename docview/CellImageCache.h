// The drawn-cell cache: images of board cells with a disc, drawn once and copied in on later
// paints, since drawing a disc and its label costs far more than copying its pixels.
//
// Contract:
// - Keyed by the cell's look (its width and height, the board font, the data type, the pixel
//   format and resolution of the device) and the square: the disc colour and the label
//   depend on the square and the type, everything else on the look.
// - A copy is used only where the device context allows copied drawings (a raster image at
//   whole pixels, never paper) and the disc's outline stays inside its cell; a cell is
//   drawn into its image on its second paint at a look, so that a size seen once (a window
//   being resized) costs no more than drawing it.
// - Never copied: a cell without a disc (a fill is cheaper than a copy), the focus cell (the
//   focus rectangle inverts what lies under it), and a cell whose disc reaches past it.
// - Holds the few looks painted last (views of the same size share them) within a bound on
//   their memory.
#pragma once

#include "engine/types.h"
#include "framework/DC.h"

#include <functional>

// Draws the cell with its disc into dc at the rectangle given (origin 0, 0).
using DrawDiscCell = std::function<void(CDC* dc, const CRect& cell)>;

// Copies in the cell of square s from its image, made once by draw; returns false where
// the cell is to be drawn. disc is the rectangle of the disc in a cell at origin 0, 0. The
// font selected in dc is the board font.
bool CopyDiscCell(CDC* dc, DataType type, int s, const CRect& cell, const CRect& disc,
                  const DrawDiscCell& draw);
