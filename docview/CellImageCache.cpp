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
    std::array<QImage, 64> images;
    std::array<std::uint8_t, 64> paints{};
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

bool CopyDiscCell(CDC* dc, DataType type, int s, const CRect& cell, const CRect& disc,
                  const DrawDiscCell& draw) {
    const CFont* font = dc->GetCurrentFont();
    if (!dc->CanCopyDrawings() || !font || font->IsEmpty()) return false;
    const QPaintDevice* device = dc->Painter()->device();
    const CellLook look{cell.Width(),          cell.Height(),         font->Font(),         type,
                        dc->CopyImageFormat(), device->logicalDpiX(), device->logicalDpiY()};
    CellImages& cells = CellImagesOf(look);
    if (!cells.discFits) cells.discFits = DiscStaysInCell(cell, disc);
    if (!*cells.discFits) return false;
    QImage& image = cells.images[static_cast<std::size_t>(s)];
    if (image.isNull()) {
        if (cells.paints[static_cast<std::size_t>(s)]++ == 0) return false;
        QImage drawn = dc->MakeCopyImage(cell.Width(), cell.Height());
        {
            QPainter painter(&drawn);
            CDC imageDc(&painter);
            imageDc.SelectObject(const_cast<CFont*>(font));
            draw(&imageDc, CRect(0, 0, cell.Width(), cell.Height()));
        }
        image = drawn;
        cells.bytes += static_cast<std::size_t>(image.sizeInBytes());
    }
    dc->DrawImage(cell.left, cell.top, image);
    return true;
}
