// Lines of text laid out without shaping them each time: the glyph of each character and the
// advance of each pair of characters are taken from the shaping of the lines laid out before
// in the same font, so that a line drawn again with new digits costs a table look-up per
// character instead of a pass of the text shaper.
//
// Contract:
// - A line laid out here has the glyphs, positions and width (rounded as QFontMetrics rounds
//   it) that shaping the whole line gives, for fonts whose shaping depends on no more than
//   each pair of neighbouring characters (kerning by pairs, no ligatures or contextual forms).
// - Only printable ASCII is laid out from the tables, in fonts without decorations or extra
//   spacing; any other line, and a line whose shaping changed a glyph, a glyph count or a
//   vertical offset, is shaped whole (and its pairs are not learnt from).
// - Holds the tables of the few fonts used last.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

struct LaidOutLine {
    // The glyphs at their positions from the start of the line on its baseline.
    QGlyphRun glyphs;
    // How far each glyph's ink reaches, from the start of the line, a pixel to spare for
    // the smoothing of its edges (shared among copies, as the glyphs are).
    QList<std::pair<int, int>> ink;
    int width = 0;
    int ascent = 0;
    int height = 0;
};

// Lays out text (Latin-1) in font as one line; nothing where it is to be drawn as text.
std::optional<LaidOutLine> LayOutLine(const QFont& font, std::string_view text);

// The stretches of x, from the start of the line, outside which the line drawn as before and
// as after (opaque box included) leaves the same pixels: the glyphs that differ in glyph or
// position and a line's height around them for what their ink reaches. Nothing when the
// lines are the same; one stretch over all where either is not laid out from the tables.
std::vector<std::pair<int, int>> ChangedStretches(const QFont& font, std::string_view before,
                                                  std::string_view after);
