#include "CellImageCache.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <optional>

namespace {

// Drops from the end of a list of recent entries, the most recent first, what goes past a
// count or past a bound on the bytes that bytesOf counts; the most recent entry stays.
template <class Entry, class Bytes>
void KeepRecent(std::list<Entry>& recent, std::size_t maxCount, std::size_t maxBytes,
                Bytes bytesOf) {
    std::size_t kept = 0, total = 0;
    for (auto e = recent.begin(); e != recent.end();) {
        total += bytesOf(*e);
        if (kept > 0 && (kept >= maxCount || total > maxBytes)) {
            e = recent.erase(e);
        } else {
            ++kept;
            ++e;
        }
    }
}

// What a cell with a disc looks like apart from where it lies: its size, the font, the data
// type and the pixel format and resolution it is copied to.
struct CellLook {
    int width = 0, height = 0;
    QFont font;
    DataType type = DT_INT64;
    QImage::Format format = QImage::Format_Invalid;
    int dpiX = 0, dpiY = 0;
    bool operator==(const CellLook&) const = default;
};

// The cells with a disc of one look, each drawn once into an image and copied on every
// later paint. A cell is drawn into its image on its second paint, so that a paint at a
// size seen once (a window being resized) costs no more than drawing it.
struct CellImages {
    CellLook look;
    // One row per kind of cell: a disc without the focus, then a disc and a clear cell with
    // the focus, each at both parities of the cell's position.
    static constexpr std::size_t Kinds = 5;
    std::array<std::array<QImage, 64>, Kinds> images;
    std::array<std::array<std::uint8_t, 64>, Kinds> paints{};
    std::size_t bytes = 0;
    std::optional<bool> discFits;
};

// Holds the looks of the boards painted last (views of the same size share them), the most
// recent first, within a few looks and a bound on their memory.
CellImages& CellImagesOf(const CellLook& look) {
    // On the heap and never destroyed: fonts and images must not outlive Qt among the statics.
    static auto& recent = *new std::list<CellImages>;
    constexpr std::size_t MaxLooks = 4, MaxBytes = std::size_t{32} << 20;
    auto it = std::find_if(recent.begin(), recent.end(),
                           [&](const CellImages& c) { return c.look == look; });
    if (it != recent.end()) {
        recent.splice(recent.begin(), recent, it);
    } else {
        recent.emplace_front().look = look;
    }
    KeepRecent(recent, MaxLooks, MaxBytes, [](const CellImages& c) { return c.bytes; });
    return recent.front();
}

// Whether the disc's outline stays inside its cell, which on cells of a few pixels it does
// not: only then does an image of the cell hold all that drawing the cell draws.
bool DiscStaysInCell(const CRect& cell, CRect disc) {
    constexpr int Ring = 2;
    disc.OffsetRect(Ring, Ring);
    QImage image(cell.Width() + 2 * Ring, cell.Height() + 2 * Ring,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        CBrush brush(RGB(0, 0, 0));
        dc.SelectObject(&brush);
        dc.Ellipse(disc);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool inCell =
                x >= Ring && x < Ring + cell.Width() && y >= Ring && y < Ring + cell.Height();
            if (!inCell && qAlpha(image.pixel(x, y)) != 0) return false;
        }
    return true;
}

// The images of the look of the cells drawn into dc at this size, where the parts of a cell
// may be copied: none where a cell is to be drawn.
CellImages* CopyableLook(CDC* dc, DataType type, const CRect& cell, const CellParts& parts) {
    const CFont* font = dc->GetCurrentFont();
    if (!dc->CanCopyDrawings() || !font || font->IsEmpty()) return nullptr;
    const CRect local(0, 0, cell.Width(), cell.Height());
    if (parts.focus) {
        const CRect& f = *parts.focus;
        if (f.left < local.left || f.top < local.top || f.right > local.right ||
            f.bottom > local.bottom)
            return nullptr;
    }
    const QPaintDevice* device = dc->Painter()->device();
    const CellLook look{cell.Width(),          cell.Height(),         font->Font(),         type,
                        dc->CopyImageFormat(), device->logicalDpiX(), device->logicalDpiY()};
    CellImages& cells = CellImagesOf(look);
    if (parts.disc) {
        if (!cells.discFits) cells.discFits = DiscStaysInCell(cell, *parts.disc);
        if (!*cells.discFits) return nullptr;
    }
    return &cells;
}

// Draws an image of width x height pixels through draw, at the parity of where it is copied
// to, so that the focus outline's dots land where they do when drawn there.
QImage DrawnAtParity(CDC* dc, int width, int height, int parity,
                     const std::function<void(CDC* dc, int left)>& draw) {
    QImage drawn = dc->MakeCopyImage(width, height);
    QPainter painter(&drawn);
    CDC imageDc(&painter);
    imageDc.SelectObject(dc->GetCurrentFont());
    painter.translate(-parity, 0);
    draw(&imageDc, parity);
    return drawn;
}

// A row of cells with what each shows, drawn once into an image.
struct RowImage {
    CellLook look;
    std::array<int, 8> squares{};
    unsigned set = 0;
    int focus = -1;
    int parity = 0;
    int paints = 0;
    QImage image;
    bool sameRow(const RowImage& o) const {
        return squares == o.squares && set == o.set && focus == o.focus && parity == o.parity &&
               look == o.look;
    }
};

// Holds the rows painted last, the most recent first, within a count and a bound on the
// memory of their images. A row seen once is held without an image.
RowImage& RowImageOf(const RowImage& key) {
    static auto& recent = *new std::list<RowImage>;
    constexpr std::size_t MaxRows = 48, MaxBytes = std::size_t{8} << 20;
    auto it = std::find_if(recent.begin(), recent.end(),
                           [&](const RowImage& r) { return r.sameRow(key); });
    if (it != recent.end()) {
        recent.splice(recent.begin(), recent, it);
        return recent.front();
    }
    recent.push_front(key);
    KeepRecent(recent, MaxRows, MaxBytes,
               [](const RowImage& r) { return static_cast<std::size_t>(r.image.sizeInBytes()); });
    return recent.front();
}

} // namespace

bool CopyCell(CDC* dc, DataType type, int s, const CRect& cell, const CellParts& parts,
              const DrawCellAt& draw) {
    if (!parts.disc && !parts.focus) return false;
    CellImages* cells = CopyableLook(dc, type, cell, parts);
    if (!cells) return false;
    const int parity = (cell.left + cell.top) & 1;
    const std::size_t kind =
        !parts.focus ? 0 : (parts.disc ? 1 : 3) + static_cast<std::size_t>(parity);
    const auto square = static_cast<std::size_t>(s);
    QImage& image = cells->images[kind][square];
    if (image.isNull()) {
        if (cells->paints[kind][square]++ == 0) return false;
        image = DrawnAtParity(dc, cell.Width(), cell.Height(), parity, [&](CDC* into, int left) {
            draw(into, CRect(left, 0, left + cell.Width(), cell.Height()));
        });
        cells->bytes += static_cast<std::size_t>(image.sizeInBytes());
    }
    dc->DrawImage(cell.left, cell.top, image);
    return true;
}

bool CopyRow(CDC* dc, DataType type, const CRect& first, const std::array<RowCell, 8>& cells,
             const CellParts& parts, const DrawRowCellAt& draw) {
    RowImage key;
    int copied = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const RowCell& c = cells[k];
        key.squares[k] = c.square;
        if (c.set) key.set |= 1u << k;
        if (c.focus) key.focus = static_cast<int>(k);
        if (c.set || c.focus) ++copied;
    }
    if (2 * copied <= static_cast<int>(cells.size())) return false;
    const CellParts used{key.set ? parts.disc : nullptr, key.focus >= 0 ? parts.focus : nullptr};
    CellImages* look = CopyableLook(dc, type, first, used);
    if (!look) return false;
    key.look = look->look;
    key.parity = (first.left + first.top) & 1;
    RowImage& row = RowImageOf(key);
    const int width = first.Width(), height = first.Height();
    if (row.image.isNull()) {
        // Made on the second paint of the row, as a cell is.
        if (row.paints++ == 0) return false;
        row.image = DrawnAtParity(dc, 8 * width, height, key.parity, [&](CDC* into, int left) {
            for (int k = 0; k < 8; ++k)
                draw(into, k, CRect(left + k * width, 0, left + (k + 1) * width, height));
        });
    }
    dc->DrawImage(first.left, first.top, row.image);
    return true;
}
