#include "GlyphTiles.h"

#include <QRawFont>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace {

// One glyph at one sixty-fourth of a pixel, blended over the background as high as the box.
struct Tile {
    // Whether all of its ink lies within the rows of the box.
    bool usable = false;
    // The columns its ink covers, from the whole pixel of its position; none when equal.
    int from = 0, to = 0;
    QImage image;
};

// The glyphs of one font in one pair of colours and one pixel format.
struct TileSet {
    QRawFont raw;
    QRgb text = 0, bk = 0;
    QImage::Format format = QImage::Format_Invalid;
    int ascent = 0, height = 0;
    quint32 bkPixel = 0;
    std::unordered_map<std::uint64_t, Tile> tiles;
};

// The pixel a fill with c leaves in an image of the format.
quint32 FilledPixel(const QColor& c, QImage::Format format) {
    QImage one(1, 1, format);
    QPainter painter(&one);
    painter.fillRect(QRect(0, 0, 1, 1), c);
    painter.end();
    return reinterpret_cast<const quint32*>(one.constScanLine(0))[0];
}

// Holds the sets used last, the most recent first, each within a count of glyphs.
TileSet& TileSetOf(const QRawFont& raw, const QColor& text, const QColor& bk, QImage::Format format,
                   int ascent, int height) {
    static auto& recent = *new std::list<TileSet>;
    constexpr std::size_t MaxSets = 8;
    const QRgb t = text.rgba(), b = bk.rgba();
    auto it = std::find_if(recent.begin(), recent.end(), [&](const TileSet& s) {
        return s.text == t && s.bk == b && s.format == format && s.ascent == ascent &&
               s.height == height && s.raw == raw;
    });
    if (it != recent.end()) {
        recent.splice(recent.begin(), recent, it);
        return recent.front();
    }
    TileSet& set = recent.emplace_front();
    set.raw = raw;
    set.text = t;
    set.bk = b;
    set.format = format;
    set.ascent = ascent;
    set.height = height;
    set.bkPixel = FilledPixel(bk, format);
    if (recent.size() > MaxSets) recent.pop_back();
    return set;
}

// Draws the glyph as a line's glyph run draws it, over the background filled as a box is,
// with a line's height to spare on every side to see where its ink reaches.
Tile MakeTile(const TileSet& set, quint32 glyph, int frac) {
    const QRectF ink = set.raw.boundingRect(glyph);
    const int margin = set.height;
    const int originX = margin + std::max(0, 2 - static_cast<int>(std::floor(ink.left())));
    const int width = originX + std::max(0, static_cast<int>(std::ceil(ink.right()))) + 2 + margin;
    QImage drawn(width, set.height + 2 * margin, set.format);
    {
        QPainter painter(&drawn);
        painter.fillRect(drawn.rect(), QColor::fromRgba(set.bk));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setPen(QColor::fromRgba(set.text));
        QGlyphRun run;
        run.setRawFont(set.raw);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(frac / 64.0, 0)});
        painter.drawGlyphRun(QPointF(originX, margin + set.ascent), run);
    }
    int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(drawn.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            if (row[x] != set.bkPixel) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    Tile tile;
    if (left > right) {
        tile.usable = true;
        return tile;
    }
    tile.usable = top >= margin && bottom < margin + set.height;
    tile.from = left - originX;
    tile.to = right + 1 - originX;
    if (tile.usable) tile.image = drawn.copy(left, margin, right + 1 - left, set.height);
    return tile;
}

// The glyph's tile, made on first use while the set holds fewer than its bound of glyphs;
// none once it is full, so that a face of many positions costs no more than drawing it.
const Tile* TileOf(TileSet& set, quint32 glyph, int frac) {
    constexpr std::size_t MaxTiles = 1024;
    const std::uint64_t key = (std::uint64_t{glyph} << 6) | static_cast<std::uint64_t>(frac);
    auto it = set.tiles.find(key);
    if (it != set.tiles.end()) return &it->second;
    if (set.tiles.size() >= MaxTiles) return nullptr;
    return &set.tiles.emplace(key, MakeTile(set, glyph, frac)).first->second;
}

} // namespace

bool DrawLineFromGlyphTiles(QPainter& p, const LaidOutLine& line, int left, int top,
                            const QColor& text, const QColor& bk, QImage::Format format,
                            const QRect& piece) {
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QRect area = QRect(left, top, line.width, line.height) & piece;
    if (area.isEmpty()) return false;
    TileSet& set = TileSetOf(line.glyphs.rawFont(), text, bk, format, line.ascent, line.height);
    const QList<quint32> glyphs = line.glyphs.glyphIndexes();
    const QList<QPointF> positions = line.glyphs.positions();
    struct Placed {
        const Tile* tile;
        int x;
    };
    std::vector<Placed> placed;
    placed.reserve(static_cast<std::size_t>(glyphs.size()));
    int reached = INT_MIN;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        const auto& [inkFrom, inkTo] = line.ink[i];
        if (left + inkTo <= area.left() || left + inkFrom > area.right()) continue;
        const int units = static_cast<int>(std::lround(positions[i].x() * 64));
        const int origin = left + (units >> 6);
        const Tile* tile = TileOf(set, glyphs[i], units & 63);
        if (!tile || !tile->usable) return false;
        if (tile->from == tile->to) continue;
        const int from = origin + tile->from, to = origin + tile->to;
        // Inks that share a column blend one over the other, and ink beyond the box lands
        // on what lies there.
        if (from < reached || from < left || to > left + line.width) return false;
        reached = to;
        placed.push_back({tile, from});
    }
    // Kept on the heap and never destroyed, as no Qt object may outlive Qt among the statics.
    static auto& scratch = *new QImage;
    if (scratch.format() != format || scratch.width() < area.width() ||
        scratch.height() < area.height())
        scratch = QImage(std::max(area.width(), scratch.width()),
                         std::max(area.height(), scratch.height()), format);
    const int firstRow = area.top() - top;
    auto* const bits = reinterpret_cast<quint32*>(scratch.bits());
    const qsizetype stride = scratch.bytesPerLine() / 4;
    for (int y = 0; y < area.height(); ++y)
        std::fill_n(bits + y * stride, area.width(), set.bkPixel);
    // Glyphs are a few pixels wide: a loop copies their rows faster than a call would.
    for (const Placed& g : placed) {
        const int from = std::max(g.x, area.left());
        const int to = std::min(g.x + g.tile->image.width(), area.right() + 1);
        if (from >= to) continue;
        const QImage& image = g.tile->image;
        const qsizetype sourceStride = image.bytesPerLine() / 4;
        const quint32* source = reinterpret_cast<const quint32*>(image.constBits()) +
                                firstRow * sourceStride + (from - g.x);
        quint32* target = bits + (from - area.left());
        for (int y = 0; y < area.height(); ++y, source += sourceStride, target += stride)
            for (int x = 0; x < to - from; ++x)
                target[x] = source[x];
    }
    p.drawImage(area.topLeft(), scratch, QRect(0, 0, area.width(), area.height()));
    return true;
}
