#include "CellImageCache.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <optional>

namespace {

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
    static std::list<CellImages> recent;
    constexpr std::size_t MaxLooks = 4, MaxBytes = std::size_t{32} << 20;
    auto it = std::find_if(recent.begin(), recent.end(),
                           [&](const CellImages& c) { return c.look == look; });
    if (it != recent.end()) {
        recent.splice(recent.begin(), recent, it);
    } else {
        recent.emplace_front().look = look;
    }
    std::size_t kept = 0, total = 0;
    for (auto c = recent.begin(); c != recent.end();) {
        total += c->bytes;
        if (kept > 0 && (kept >= MaxLooks || total > MaxBytes)) {
            c = recent.erase(c);
        } else {
            ++kept;
            ++c;
        }
    }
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

} // namespace

bool CopyCell(CDC* dc, DataType type, int s, const CRect& cell, const CellParts& parts,
              const DrawCellAt& draw) {
    const CFont* font = dc->GetCurrentFont();
    if (!dc->CanCopyDrawings() || !font || font->IsEmpty()) return false;
    if (!parts.disc && !parts.focus) return false;
    const CRect local(0, 0, cell.Width(), cell.Height());
    if (parts.focus) {
        const CRect& f = *parts.focus;
        if (f.left < local.left || f.top < local.top || f.right > local.right ||
            f.bottom > local.bottom)
            return false;
    }
    const QPaintDevice* device = dc->Painter()->device();
    const CellLook look{cell.Width(),          cell.Height(),         font->Font(),         type,
                        dc->CopyImageFormat(), device->logicalDpiX(), device->logicalDpiY()};
    CellImages& cells = CellImagesOf(look);
    if (parts.disc) {
        if (!cells.discFits) cells.discFits = DiscStaysInCell(cell, *parts.disc);
        if (!*cells.discFits) return false;
    }
    // The dotted focus outline falls on every other pixel counted from the device's origin.
    const std::size_t parity = static_cast<std::size_t>((cell.left + cell.top) & 1);
    const std::size_t kind = !parts.focus ? 0 : (parts.disc ? 1 : 3) + parity;
    const auto square = static_cast<std::size_t>(s);
    QImage& image = cells.images[kind][square];
    if (image.isNull()) {
        if (cells.paints[kind][square]++ == 0) return false;
        QImage drawn = dc->MakeCopyImage(cell.Width(), cell.Height());
        {
            QPainter painter(&drawn);
            CDC imageDc(&painter);
            imageDc.SelectObject(const_cast<CFont*>(font));
            // Drawn at the parity of the cell, so that the outline's dots land where they do.
            painter.translate(-static_cast<int>(parity), 0);
            draw(&imageDc, CRect(static_cast<int>(parity), 0,
                                 static_cast<int>(parity) + cell.Width(), cell.Height()));
        }
        image = drawn;
        cells.bytes += static_cast<std::size_t>(image.sizeInBytes());
    }
    dc->DrawImage(cell.left, cell.top, image);
    return true;
}
