// Draws the toolbar strips and icons of resources/images/ from the toolbar and icon tables,
// one picture per command, at device pixel ratios 1, 2 and 3 (the larger ones named with the
// suffix "@2x" and "@3x" that Qt uses). Run it after changing a picture or a toolbar layout
// and check in the PNG files it writes:
//
//   tavik_make_images OUTPUT_DIR [PREVIEW.png]
//
// The optional preview shows every strip, each ratio in its own row, eight times its logical
// size on a toolbar-grey background.
#include "pictures.h"
#include "resources/resources.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using art::Canvas;

namespace {

// Saves with a colour table of the sixteen colours and transparency.
bool save(const QImage& argb, const QString& path) {
    QImage out(argb.size(), QImage::Format_Indexed8);
    QVector<QRgb> table{qRgba(0, 0, 0, 0)};
    for (const char* p = art::Palette; *p; ++p)
        table.push_back(art::Colour(*p));
    out.setColorTable(table);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb px = argb.pixel(x, y);
            const int index = qAlpha(px) == 0 ? 0 : static_cast<int>(table.indexOf(px));
            if (index < 0) throw std::runtime_error("colour outside the palette");
            out.setPixel(x, y, static_cast<uint>(index));
        }
    QDir().mkpath(QFileInfo(path).absolutePath());
    return out.save(path, "PNG");
}

QString outputPath(const QString& dir, const std::string& resourcePath, int scale) {
    QString path = dir + "/" + QString::fromStdString(resourcePath.substr(2)); // drop ":/"
    if (scale > 1) path.insert(path.lastIndexOf('.'), QStringLiteral("@%1x").arg(scale));
    return path;
}

constexpr int Scales[] = {1, 2, 3};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [PREVIEW.png]\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    std::vector<std::vector<Canvas>> strips; // for the preview, one row per strip
    try {
        for (UINT id : res::ToolBarIds)
            for (int scale : Scales) {
                const ToolBarResource& bar = res::ToolBar(id);
                std::vector<Canvas> images;
                for (UINT cmd : bar.buttons)
                    if (cmd != ID_SEPARATOR)
                        images.push_back(
                            art::ButtonPicture(cmd, bar.imageWidth, bar.imageHeight, scale));
                Canvas strip(static_cast<int>(images.size()) * bar.imageWidth, bar.imageHeight,
                             scale);
                for (size_t k = 0; k < images.size(); ++k)
                    strip.paste(images[k], static_cast<int>(k) * bar.imageWidth, 0);
                if (!save(strip.image(), outputPath(dir, bar.imagePath, scale))) return 1;
                strips.push_back(images);
            }
        for (UINT id : res::IconIds) {
            const IconResource& icon = res::Icon(id);
            for (size_t k = 0; k < icon.imagePaths.size(); ++k) {
                strips.emplace_back();
                for (int scale : Scales) {
                    const Canvas c = art::IconPicture(id, res::IconSizes[k], scale);
                    if (!save(c.image(), outputPath(dir, icon.imagePaths[k], scale))) return 1;
                    strips.back().push_back(c);
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    if (argc > 2) {
        constexpr int scale = 8, gap = 4;
        int w = 0, h = 0;
        for (const auto& row : strips) {
            int rowWidth = 0, rowHeight = 0;
            for (const Canvas& image : row) {
                rowWidth += (image.width() + gap) * scale;
                rowHeight = std::max(rowHeight, (image.height() + gap) * scale);
            }
            w = std::max(w, rowWidth);
            h += rowHeight;
        }
        QImage sheet(w, h, QImage::Format_ARGB32);
        sheet.fill(QColor(212, 208, 200));
        QPainter p(&sheet);
        int y = 0;
        for (const auto& row : strips) {
            int x = 0, rowHeight = 0;
            for (const Canvas& image : row) {
                p.drawImage(QRect(x, y, image.width() * scale, image.height() * scale),
                            image.image());
                x += (image.width() + gap) * scale;
                rowHeight = std::max(rowHeight, (image.height() + gap) * scale);
            }
            y += rowHeight;
        }
        p.end();
        sheet.save(QString::fromLocal8Bit(argv[2]));
    }
    return 0;
}
