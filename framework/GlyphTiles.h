// Opaque lines of text drawn as copies of their glyphs blended once: each glyph of a font is
// drawn by Qt once per colour of text and background, pixel format and sixty-fourth of a
// pixel of its position, into an image over the background, and later lines copy those
// images side by side into their box instead of blending every glyph again.
//
// Contract:
// - Draws the pixels that filling the box and drawing the glyph run there draws, or nothing
//   and says so: only where every glyph's ink stays inside the box and no two glyphs' inks
//   share a pixel column (blending one over the other is not a copy), on raster images of 32
//   bits a pixel at whole-pixel positions.
// - Holds the glyphs of the few fonts and colours used last, up to a bound of glyphs each;
//   a line that needs a glyph past it is drawn as a glyph run.
#pragma once

#include "LineLayout.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

// Fills the part within piece of the box of line (its top left at left, top, as wide as
// the line and as high as its font) with bk and copies there the glyphs whose ink reaches
// it, drawn in text; false where nothing was drawn, the line to be drawn as a glyph run.
bool DrawLineFromGlyphTiles(QPainter& p, const LaidOutLine& line, int left, int top,
                            const QColor& text, const QColor& bk, QImage::Format format,
                            const QRect& piece);
