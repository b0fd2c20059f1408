/*
 * Turns drawing calls in logical pixels into device pixels of an ARGB image. Most calls scale
 * their coordinates and end in fillDevice, which clips and overwrites; arcs go through QPainter,
 * and the rotating and recolouring copies set pixels directly. Letter patterns pass through
 * Enlarged first, and sprites and text are laid out as such patterns. Pixels are either fully
 * opaque in one of the sixteen colours or fully transparent, which pasting relies on to tell
 * picture from background. Canvases can be pasted into each other only when their scales are
 * equal.
 */
#include "canvas.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <utility>

namespace art {

// Throws for an unknown letter, so a typo in a picture's rows stops the image tool with a message.
// The letters here have to agree with Palette, because the tool builds its colour table from that
// list and rejects a pixel whose colour is not in it.
QRgb Colour(char c) {
    switch (c) {
    case 'K': return qRgb(0, 0, 0);
    case 'm': return qRgb(128, 0, 0);
    case 'g': return qRgb(0, 128, 0);
    case 'o': return qRgb(128, 128, 0);
    case 'n': return qRgb(0, 0, 128);
    case 'p': return qRgb(128, 0, 128);
    case 't': return qRgb(0, 128, 128);
    case 'S': return qRgb(192, 192, 192);
    case 'D': return qRgb(128, 128, 128);
    case 'R': return qRgb(255, 0, 0);
    case 'L': return qRgb(0, 255, 0);
    case 'Y': return qRgb(255, 255, 0);
    case 'B': return qRgb(0, 0, 255);
    case 'F': return qRgb(255, 0, 255);
    case 'A': return qRgb(0, 255, 255);
    case 'W': return qRgb(255, 255, 255);
    // Alpha is zero here, and fills overwrite instead of blending, so filling with '.' erases what
    // was drawn. The document icon cuts its corner off this way.
    case '.': return qRgba(0, 0, 0, 0);
    default: throw std::invalid_argument(std::string("no colour letter: ") + c);
    }
}

Canvas::Canvas(int w, int h, int scale)
    : img_(w * scale, h * scale, QImage::Format_ARGB32), scale_(scale) {
    // A new QImage has undefined contents, so without this the untouched pixels would hold
    // garbage.
    img_.fill(Qt::transparent);
}

// All coordinates are device pixels. The rectangle is half open and cut to the image: x = -1 with
// w = 3 gives x0 = 0 and x1 = 2, so two columns are set. A rectangle wholly outside, or one of
// zero or negative size, sets nothing, which lets callers draw partly over an edge.
void Canvas::fillDevice(int x, int y, int w, int h, QRgb colour) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, img_.width()), y1 = std::min(y + h, img_.height());
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i)
            img_.setPixel(i, j, colour);
}

void Canvas::dot(int x, int y, char c) { fill(x, y, 1, 1, c); }

// At scale 2, fill(1, 2, 3, 1) covers device columns 2 to 7 and rows 4 to 5.
void Canvas::fill(int x, int y, int w, int h, char c) {
    fillDevice(x * scale_, y * scale_, w * scale_, h * scale_, Colour(c));
}

void Canvas::frame(int x, int y, int w, int h, char c) {
    // The thin frame keeps to the outer edge of its logical pixels, so what was drawn inside
    // shows through the rest of them.
    const int t = thin(), s = scale_;
    const QRgb colour = Colour(c);
    fillDevice(x * s, y * s, w * s, t, colour);
    // The bottom and right strips are measured back from the far edge. At scale 3 the thin width
    // is 2, so a frame 4 high at y = 0 has its top in rows 0 to 1 and its bottom in rows 10 to 11.
    fillDevice(x * s, (y + h) * s - t, w * s, t, colour);
    fillDevice(x * s, y * s, t, h * s, colour);
    fillDevice((x + w) * s - t, y * s, t, h * s, colour);
}

void Canvas::line(int x0, int y0, int x1, int y1, char c) {
    // Runs from the near edge of the first pixel to the far edge of the last one with a
    // square brush of the thin width.
    const int t = thin(), s = scale_;
    // Gives the brush's start and end position on one axis. At scale 3 with a brush of 2, going
    // from 0 to 4 yields 0 and 13, and the brush at 13 ends on column 14, the last one of logical
    // pixel 4. Going backwards swaps the roles of the edges, and equal ends stay equal, so a
    // straight line does not drift.
    const auto ends = [&](int a, int b) {
        if (a < b) return std::pair{a * s, b * s + s - t};
        if (a > b) return std::pair{a * s + s - t, b * s};
        return std::pair{a * s + (s - t) / 2, b * s + (s - t) / 2};
    };
    auto [px0, px1] = ends(x0, x1);
    auto [py0, py1] = ends(y0, y1);
    const QRgb colour = Colour(c);
    // Bresenham's algorithm in the form that serves all directions: dy is kept negative, and err
    // is the sum of both distances.
    const int dx = std::abs(px1 - px0), dy = -std::abs(py1 - py0);
    const int stepX = px0 < px1 ? 1 : -1, stepY = py0 < py1 ? 1 : -1;
    int err = dx + dy;
    // Painting comes before the end test, so both ends are covered and a line of one point still
    // paints one brush.
    for (;;) {
        fillDevice(px0, py0, t, t, colour);
        if (px0 == px1 && py0 == py1) break;
        // Both tests use this value, taken before either step, so one round can move on both axes.
        // From (0, 0) to (2, 1) the brush visits (0, 0), (1, 1) and (2, 1).
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            px0 += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            py0 += stepY;
        }
    }
}

void Canvas::arc(int x, int y, int w, int h, int startDeg, int spanDeg, int penWidth, char c) {
    // Qt's unantialiased arc covers one pixel more than its rectangle on each axis; the rectangle
    // grows with the scale so that the arc spans the same logical pixels.
    const int s = scale_;
    QPainter p(&img_);
    // Smoothed edges would blend colours that are not in the palette, and the image tool refuses
    // to save those.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The pen grows more slowly than the scale: width 2 becomes 2, 3 and 4 device pixels at scales
    // 1, 2 and 3. The flat cap ends the stroke at the given angle instead of running past it.
    p.setPen(QPen(QColor::fromRgba(Colour(c)), penWidth * s - (s - 1), Qt::SolidLine, Qt::FlatCap));
    // Qt counts angles in sixteenths of a degree. For w = 12 the rectangle is 12 wide at scale 1
    // and 38 at scale 3; with Qt's extra pixel that is 13 and 39, the same 13 logical pixels.
    p.drawArc(QRect(x * s, y * s, (w + 1) * s - 1, (h + 1) * s - 1), startDeg * 16, spanDeg * 16);
}

// The rows are enlarged as one picture, so only letters of the same call smooth each other; shapes
// drawn by separate calls meet with unsmoothed joints.
void Canvas::pattern(int x, int y, const std::vector<std::string>& rows) {
    const std::vector<std::string> big = Enlarged(rows, scale_);
    for (std::size_t j = 0; j < big.size(); ++j)
        for (std::size_t i = 0; i < big[j].size(); ++i)
            if (big[j][i] != '.')
                fillDevice(x * scale_ + static_cast<int>(i), y * scale_ + static_cast<int>(j), 1, 1,
                           Colour(big[j][i]));
}

// Takes its offset in device pixels, so pasteCentred can place a picture between logical pixels.
// Whatever falls outside the target is clipped by fillDevice.
void Canvas::pasteDevice(const Canvas& s, int x, int y) {
    for (int j = 0; j < s.img_.height(); ++j)
        for (int i = 0; i < s.img_.width(); ++i) {
            const QRgb p = s.img_.pixel(i, j);
            if (qAlpha(p) != 0) fillDevice(x + i, y + j, 1, 1, p);
        }
}

void Canvas::paste(const Canvas& s, int x, int y) {
    // The copy is pixel for pixel, so a canvas of another scale would come out at the wrong
    // logical size.
    if (s.scale_ != scale_) throw std::invalid_argument("pasting a canvas of another scale");
    pasteDevice(s, x * scale_, y * scale_);
}

void Canvas::pasteCentred(const Canvas& s, int dx, int dy) {
    if (s.scale_ != scale_) throw std::invalid_argument("pasting a canvas of another scale");
    // Starts with an inside-out box that the first opaque pixel turns into a real one; right stays
    // -1 if there is none.
    int left = s.img_.width(), top = s.img_.height(), right = -1, bottom = -1;
    for (int j = 0; j < s.img_.height(); ++j)
        for (int i = 0; i < s.img_.width(); ++i)
            if (qAlpha(s.img_.pixel(i, j)) != 0) {
                left = std::min(left, i);
                right = std::max(right, i);
                top = std::min(top, j);
                bottom = std::max(bottom, j);
            }
    // A wholly transparent canvas has no box to centre, and the inverted start values would give a
    // meaningless offset.
    if (right < 0) return;
    const int w = right - left + 1, h = bottom - top + 1;
    // Subtracting left and top puts the box, not the canvas around it, in the middle. A box 8 wide
    // on a canvas 17 wide starts at column 4 at scale 1, and at device column 9 at scale 2, which
    // is 4.5 logical pixels.
    pasteDevice(s, (img_.width() - w) / 2 - left + dx * scale_,
                (img_.height() - h) / 2 - top + dy * scale_);
}

Canvas Canvas::rotated(int quarterTurnsClockwise) const {
    // Brings any count into 0 to 3, negative ones too: -1 becomes 3, since % keeps the sign in
    // C++.
    const int q = ((quarterTurnsClockwise % 4) + 4) % 4;
    Canvas out(q % 2 ? height() : width(), q % 2 ? width() : height(), scale_);
    const int w = img_.width(), h = img_.height();
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int x = i, y = j;
            for (int k = 0; k < q; ++k) { // one clockwise turn: (x, y) -> (h' - 1 - y, x)
                // The height of the picture before this turn, which alternates because each turn
                // swaps the sides. In an 11 x 9 picture the pixel (0, 0) goes to (8, 0) after one
                // turn and to (10, 8) after two.
                const int hh = (k % 2 ? w : h);
                const int nx = hh - 1 - y, ny = x;
                x = nx;
                y = ny;
            }
            out.img_.setPixel(x, y, img_.pixel(i, j));
        }
    return out;
}

// Works on a copy and compares whole colour values, so only exact matches change. Both letters are
// looked up first, so an unknown one throws even when no pixel would match.
Canvas Canvas::recoloured(char from, char to) const {
    Canvas out = *this;
    const QRgb a = Colour(from), b = Colour(to);
    for (int j = 0; j < out.img_.height(); ++j)
        for (int i = 0; i < out.img_.width(); ++i)
            if (out.img_.pixel(i, j) == a) out.img_.setPixel(i, j, b);
    return out;
}

std::vector<std::string> Enlarged(const std::vector<std::string>& rows, int factor) {
    const int h = static_cast<int>(rows.size());
    // The longest row sets the width; shorter rows count as filled up with '.' on the right.
    int w = 0;
    for (const std::string& r : rows)
        w = std::max(w, static_cast<int>(r.size()));
    // Positions outside the picture read as transparent, so shapes touching the border are rounded
    // as if they stood free.
    const auto at = [&](int i, int j) {
        if (j < 0 || j >= h) return '.';
        const std::string& row = rows[static_cast<std::size_t>(j)];
        return i < 0 || i >= static_cast<int>(row.size()) ? '.' : row[static_cast<std::size_t>(i)];
    };
    std::vector<std::string> out(static_cast<std::size_t>(h * factor),
                                 std::string(static_cast<std::size_t>(w * factor), '.'));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // A B C / D E F / G H I around the pixel E.
            const char A = at(i - 1, j - 1), B = at(i, j - 1), C = at(i + 1, j - 1);
            const char D = at(i - 1, j), E = at(i, j), F = at(i + 1, j);
            const char G = at(i - 1, j + 1), H = at(i, j + 1), I = at(i + 1, j + 1);
            // The rules of each corner: a step of a diagonal is smoothed; where the corner
            // pixel outside agrees with both sides, the pixel is a true corner and is only
            // rounded off when it is the corner of a solid area against the transparency,
            // so that notches stay and one-pixel strokes keep their shape.
            const auto corner = [E](char side, char diagonal, char inner) {
                return side != diagonal || (side == '.' && inner == E);
            };
            const bool tl = D == B && B != F && D != H && corner(D, A, I);
            const bool tr = B == F && B != D && F != H && corner(F, C, G);
            const bool bl = D == H && D != B && H != F && corner(D, G, C);
            const bool br = H == F && D != H && B != F && corner(F, I, A);
            // Every cell starts as E, which is what gives a plain blocky copy for factors other
            // than 2 and 3, and an unchanged one for factor 1.
            std::vector<char> cell(static_cast<size_t>(factor * factor), E);
            if (factor == 2) {
                // Cells are listed row by row, as the copying loop below reads them.
                cell = {tl ? D : E, tr ? F : E, bl ? D : E, br ? F : E};
            } else if (factor == 3) {
                // The middle cell of a side follows its neighbour only next to a smoothed corner,
                // and only if the diagonal pixel at the other end of that side differs from E.
                // This lengthens shallow slopes without eating into straight edges.
                cell = {tl ? D : E, (tl && E != C) || (tr && E != A) ? B : E,
                        tr ? F : E, (tl && E != G) || (bl && E != A) ? D : E,
                        E,          (tr && E != I) || (br && E != C) ? F : E,
                        bl ? D : E, (bl && E != I) || (br && E != G) ? H : E,
                        br ? F : E};
            }
            for (int v = 0; v < factor; ++v)
                for (int u = 0; u < factor; ++u) {
                    const int row = j * factor + v, column = i * factor + u, at = v * factor + u;
                    out[static_cast<size_t>(row)][static_cast<size_t>(column)] =
                        cell[static_cast<size_t>(at)];
                }
        }
    return out;
}

namespace {

using Glyph = std::vector<std::string>;

// All rows of a glyph must be equally long, because Text measures a glyph by its first row alone,
// and there must be seven of them. Widths differ between glyphs, from one column for '|' to five.
const std::map<char16_t, Glyph>& bigFont() {
    static const std::map<char16_t, Glyph> font = {
        {u'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {u'1', {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"}},
        {u'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {u'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
        {u'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {u'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {u'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {u'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {u'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
        {u'h', {"#....", "#....", "####.", "#...#", "#...#", "#...#", "#...#"}},
        {u'f', {"..##", ".#..", "####", ".#..", ".#..", ".#..", ".#.."}},
        {u'i', {".#.", "...", "##.", ".#.", ".#.", ".#.", "###"}},
        {u'.', {"..", "..", "..", "..", "..", "##", "##"}},
        {u'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
        {u'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
        {u'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
        {u'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
        {u'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
        {u'−', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
        {u'×', {".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "....."}},
        {u'÷', {".....", "..#..", ".....", "#####", ".....", "..#..", "....."}},
        {u'±', {"..#..", "..#..", "#####", "..#..", "..#..", ".....", "#####"}},
        {u'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
        {u'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
        {u'|', {"#", "#", "#", "#", "#", "#", "#"}},
        {u'^', {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."}},
        {u'~', {".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."}},
        {u'→', {".....", "..#..", "...#.", "#####", "...#.", "..#..", "....."}},
    };
    return font;
}

// Five rows a glyph, and just the two digits that the shift buttons use as their counts.
const std::map<char16_t, Glyph>& smallFont() {
    static const std::map<char16_t, Glyph> font = {
        {u'1', {".#.", "##.", ".#.", ".#.", "###"}},
        {u'8', {"###", "#.#", "###", "#.#", "###"}},
    };
    return font;
}

} // namespace

Canvas Sprite(const std::vector<std::string>& rows, char colour, int scale) {
    // Width and height are at least 1, so empty rows give a small transparent canvas instead of a
    // null image.
    int w = 1;
    for (const std::string& r : rows)
        w = std::max(w, static_cast<int>(r.size()));
    // The '#' has to be replaced before the rows reach pattern, since Colour throws for it.
    std::vector<std::string> letters = rows;
    for (std::string& r : letters)
        for (char& ch : r)
            if (ch == '#') ch = colour;
    Canvas out(w, std::max(1, static_cast<int>(rows.size())), scale);
    out.pattern(0, 0, letters);
    return out;
}

Canvas Text(const std::u16string& s, char c, int sx, int sy, bool small, int scale) {
    const auto& font = small ? smallFont() : bigFont();
    std::vector<const Glyph*> glyphs;
    int w = 0;
    for (char16_t ch : s) {
        const auto it = font.find(ch);
        // A character missing from the chosen font is an error, not a blank, so it is noticed when
        // the images are drawn.
        if (it == font.end()) throw std::invalid_argument("no glyph");
        glyphs.push_back(&it->second);
        // The gap is counted before each glyph but the first: "1.0" measures 3 + 1 + 2 + 1 + 5 =
        // 12 at sx = 1.
        w += static_cast<int>(it->second.front().size()) * sx + (glyphs.size() > 1 ? sx : 0);
    }
    const int rows = small ? 5 : 7;
    // The whole line is laid out in logical pixels first, so that the enlargement sees each
    // glyph's strokes, and the gaps between glyphs, as one shape.
    std::vector<std::string> letters(static_cast<size_t>(rows * sy),
                                     std::string(static_cast<size_t>(std::max(w, 1)), '.'));
    int x = 0;
    for (const Glyph* g : glyphs) {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < static_cast<int>((*g)[j].size()); ++i)
                if ((*g)[j][i] == '#')
                    for (int v = 0; v < sy; ++v)
                        for (int u = 0; u < sx; ++u) {
                            const int row = j * sy + v, column = x + i * sx + u;
                            letters[static_cast<size_t>(row)][static_cast<size_t>(column)] = c;
                        }
        // Moves on by the glyph and one gap. The loop above writes only glyph pixels, so the gap
        // added after the last glyph never leads to a write beyond w.
        x += static_cast<int>(g->front().size()) * sx + sx;
    }
    Canvas out(std::max(w, 1), rows * sy, scale);
    out.pattern(0, 0, letters);
    return out;
}

void Board(Canvas& c, int x, int y, int n, int cell, char light, char dark, char frame) {
    // The thin frame leaves one device pixel of its ring open at higher scales, and the longer
    // edge squares fill it.
    const int reach = c.scale() > 1 ? 1 : 0; // how far the edge squares go under the frame
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const int left = col == 0 ? reach : 0, right = col == n - 1 ? reach : 0;
            const int top = row == 0 ? reach : 0, bottom = row == n - 1 ? reach : 0;
            c.fill(x + 1 + col * cell - left, y + 1 + row * cell - top, cell + left + right,
                   cell + top + bottom, (row + col) % 2 ? dark : light);
        }
    // Drawn last because it has to cover the parts of the edge squares that reach under it. Four
    // cells of 3 give a board 14 wide, frame included.
    c.frame(x, y, n * cell + 2, n * cell + 2, frame);
}

} // namespace art
