#include "canvas.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace art {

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
    case '.': return qRgba(0, 0, 0, 0);
    default: throw std::invalid_argument(std::string("no colour letter: ") + c);
    }
}

Canvas::Canvas(int w, int h) : img_(w, h, QImage::Format_ARGB32) { img_.fill(Qt::transparent); }

void Canvas::dot(int x, int y, char c) {
    if (x >= 0 && y >= 0 && x < width() && y < height()) img_.setPixel(x, y, Colour(c));
}

void Canvas::fill(int x, int y, int w, int h, char c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            dot(i, j, c);
}

void Canvas::frame(int x, int y, int w, int h, char c) {
    fill(x, y, w, 1, c);
    fill(x, y + h - 1, w, 1, c);
    fill(x, y, 1, h, c);
    fill(x + w - 1, y, 1, h, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, char c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        dot(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += stepX;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += stepY;
        }
    }
}

void Canvas::arc(int x, int y, int w, int h, int startDeg, int spanDeg, int penWidth, char c) {
    QPainter p(&img_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor::fromRgba(Colour(c)), penWidth, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRect(x, y, w, h), startDeg * 16, spanDeg * 16);
}

void Canvas::pattern(int x, int y, const std::vector<std::string>& rows) {
    for (int j = 0; j < static_cast<int>(rows.size()); ++j)
        for (int i = 0; i < static_cast<int>(rows[j].size()); ++i)
            if (rows[j][i] != '.') dot(x + i, y + j, rows[j][i]);
}

void Canvas::paste(const Canvas& s, int x, int y) {
    for (int j = 0; j < s.height(); ++j)
        for (int i = 0; i < s.width(); ++i) {
            const QRgb p = s.img_.pixel(i, j);
            if (qAlpha(p) != 0 && x + i >= 0 && y + j >= 0 && x + i < width() && y + j < height())
                img_.setPixel(x + i, y + j, p);
        }
}

void Canvas::pasteCentred(const Canvas& s, int dx, int dy) {
    int left = s.width(), top = s.height(), right = -1, bottom = -1;
    for (int j = 0; j < s.height(); ++j)
        for (int i = 0; i < s.width(); ++i)
            if (qAlpha(s.img_.pixel(i, j)) != 0) {
                left = std::min(left, i);
                right = std::max(right, i);
                top = std::min(top, j);
                bottom = std::max(bottom, j);
            }
    if (right < 0) return;
    const int w = right - left + 1, h = bottom - top + 1;
    paste(s, (width() - w) / 2 - left + dx, (height() - h) / 2 - top + dy);
}

Canvas Canvas::rotated(int quarterTurnsClockwise) const {
    const int q = ((quarterTurnsClockwise % 4) + 4) % 4;
    Canvas out(q % 2 ? height() : width(), q % 2 ? width() : height());
    for (int j = 0; j < height(); ++j)
        for (int i = 0; i < width(); ++i) {
            int x = i, y = j;
            for (int k = 0; k < q; ++k) { // one clockwise turn: (x, y) -> (h' - 1 - y, x)
                const int hh = (k % 2 ? width() : height());
                const int nx = hh - 1 - y, ny = x;
                x = nx;
                y = ny;
            }
            out.img_.setPixel(x, y, img_.pixel(i, j));
        }
    return out;
}

Canvas Canvas::recoloured(char from, char to) const {
    Canvas out = *this;
    const QRgb a = Colour(from), b = Colour(to);
    for (int j = 0; j < height(); ++j)
        for (int i = 0; i < width(); ++i)
            if (out.img_.pixel(i, j) == a) out.img_.setPixel(i, j, b);
    return out;
}

namespace {

using Glyph = std::vector<std::string>;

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

const std::map<char16_t, Glyph>& smallFont() {
    static const std::map<char16_t, Glyph> font = {
        {u'1', {".#.", "##.", ".#.", ".#.", "###"}},
        {u'8', {"###", "#.#", "###", "#.#", "###"}},
    };
    return font;
}

} // namespace

Canvas Sprite(const std::vector<std::string>& rows, char colour) {
    int w = 1;
    for (const std::string& r : rows)
        w = std::max(w, static_cast<int>(r.size()));
    Canvas out(w, std::max(1, static_cast<int>(rows.size())));
    for (int j = 0; j < static_cast<int>(rows.size()); ++j)
        for (int i = 0; i < static_cast<int>(rows[j].size()); ++i)
            if (rows[j][i] != '.') out.dot(i, j, rows[j][i] == '#' ? colour : rows[j][i]);
    return out;
}

Canvas Text(const std::u16string& s, char c, int sx, int sy, bool small) {
    const auto& font = small ? smallFont() : bigFont();
    std::vector<const Glyph*> glyphs;
    int w = 0;
    for (char16_t ch : s) {
        const auto it = font.find(ch);
        if (it == font.end()) throw std::invalid_argument("no glyph");
        glyphs.push_back(&it->second);
        w += static_cast<int>(it->second.front().size()) * sx + (glyphs.size() > 1 ? sx : 0);
    }
    const int rows = small ? 5 : 7;
    Canvas out(std::max(w, 1), rows * sy);
    int x = 0;
    for (const Glyph* g : glyphs) {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < static_cast<int>((*g)[j].size()); ++i)
                if ((*g)[j][i] == '#') out.fill(x + i * sx, j * sy, sx, sy, c);
        x += static_cast<int>(g->front().size()) * sx + sx;
    }
    return out;
}

void Board(Canvas& c, int x, int y, int n, int cell, char light, char dark, char frame) {
    c.frame(x, y, n * cell + 2, n * cell + 2, frame);
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col)
            c.fill(x + 1 + col * cell, y + 1 + row * cell, cell, cell,
                   (row + col) % 2 ? dark : light);
}

} // namespace art
