// The pictures for device pixel ratios 2 and 3: every strip and icon has them, each button's
// larger picture is drawn anew from the shapes of the small one (not an enlarged copy of it,
// blocky or smooth), in the small picture's colours and over the same places.
#include "resources/resources.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

QImage load(const std::string& path) {
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32);
}

std::string scaledPath(const std::string& path, int ratio) {
    const std::size_t dot = path.rfind('.');
    return path.substr(0, dot) + "@" + std::to_string(ratio) + "x" + path.substr(dot);
}

// Transparent pixels count as one colour whatever their colour bits.
QRgb colourOf(QRgb p) { return qAlpha(p) == 0 ? 0u : p; }

// The share of the opaque pixels of small whose block in big holds their colour at least once.
double covered(const QImage& small, const QImage& big, int ratio) {
    int opaque = 0, kept = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const QRgb want = colourOf(small.pixel(x, y));
            if (want == 0) continue;
            ++opaque;
            bool found = false;
            for (int v = 0; v < ratio && !found; ++v)
                for (int u = 0; u < ratio && !found; ++u)
                    found = colourOf(big.pixel(x * ratio + u, y * ratio + v)) == want;
            kept += found;
        }
    return opaque == 0 ? 1.0 : static_cast<double>(kept) / opaque;
}

// The number of opaque pixels of big that lie further than one small pixel from every opaque
// pixel of small.
int strays(const QImage& small, const QImage& big, int ratio) {
    int out = 0;
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) {
            if (colourOf(big.pixel(x, y)) == 0) continue;
            bool near = false;
            for (int v = -1; v <= 1 && !near; ++v)
                for (int u = -1; u <= 1 && !near; ++u)
                    near = small.valid(x / ratio + u, y / ratio + v) &&
                           colourOf(small.pixel(x / ratio + u, y / ratio + v)) != 0;
            out += !near;
        }
    return out;
}

// Compares pixel by pixel (QImage's own comparison also looks at metadata such as the colour
// space of the file).
bool samePixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (colourOf(a.pixel(x, y)) != colourOf(b.pixel(x, y))) return false;
    return true;
}

bool transparent(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return false;
    return true;
}

struct Picture {
    std::string name;
    QImage small;
    std::vector<QImage> big; // ratios 2 and 3
};

// Every button picture and icon, at all three ratios.
std::vector<Picture> pictures() {
    std::vector<Picture> out;
    for (UINT id : res::ToolBarIds) {
        const ToolBarResource& bar = res::ToolBar(id);
        const QImage strip = load(bar.imagePath);
        const QImage big[] = {load(scaledPath(bar.imagePath, 2)),
                              load(scaledPath(bar.imagePath, 3))};
        int k = 0;
        for (UINT cmd : bar.buttons) {
            if (cmd == ID_SEPARATOR) continue;
            Picture p{"toolbar " + std::to_string(id) + " button " + std::to_string(cmd),
                      strip.copy(k * bar.imageWidth, 0, bar.imageWidth, bar.imageHeight),
                      {}};
            for (int r = 2; r <= 3; ++r)
                p.big.push_back(big[r - 2].copy(k * bar.imageWidth * r, 0, bar.imageWidth * r,
                                                bar.imageHeight * r));
            out.push_back(p);
            ++k;
        }
    }
    for (UINT id : res::IconIds)
        for (const std::string& path : res::Icon(id).imagePaths)
            out.push_back(
                {path, load(path), {load(scaledPath(path, 2)), load(scaledPath(path, 3))}});
    return out;
}

TEST(ScaledPictures, StripsAndIconsHaveEveryRatioAtItsSize) {
    std::vector<std::string> paths;
    paths.reserve(std::size(res::ToolBarIds));
    for (UINT id : res::ToolBarIds)
        paths.push_back(res::ToolBar(id).imagePath);
    for (UINT id : res::IconIds)
        for (const std::string& path : res::Icon(id).imagePaths)
            paths.push_back(path);
    for (const std::string& path : paths) {
        const QImage small = load(path);
        ASSERT_FALSE(small.isNull()) << path;
        for (int ratio : {2, 3}) {
            SCOPED_TRACE(scaledPath(path, ratio));
            const QImage big = load(scaledPath(path, ratio));
            ASSERT_FALSE(big.isNull());
            EXPECT_EQ(big.size(), small.size() * ratio);
        }
    }
}

TEST(ScaledPictures, LargerPicturesAreDrawnAnewFromTheSameShapes) {
    for (const Picture& p : pictures()) {
        for (int ratio : {2, 3}) {
            SCOPED_TRACE(p.name + " ratio " + std::to_string(ratio));
            const QImage& big = p.big[static_cast<std::size_t>(ratio - 2)];
            ASSERT_EQ(big.size(), p.small.size() * ratio);
            const QSize size = big.size();
            const QImage blocky =
                p.small.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
            const QImage smooth =
                p.small.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_ARGB32);
            if (transparent(p.small)) { // the placeholders under the comboboxes stay empty
                EXPECT_TRUE(transparent(big));
                continue;
            }
            EXPECT_FALSE(samePixels(big, blocky));
            EXPECT_FALSE(samePixels(big, smooth));
            // Only the small picture's colours, each pixel fully opaque or transparent.
            std::set<QRgb> colours;
            for (int y = 0; y < p.small.height(); ++y)
                for (int x = 0; x < p.small.width(); ++x)
                    colours.insert(colourOf(p.small.pixel(x, y)));
            int foreign = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb px = big.pixel(x, y);
                    foreign +=
                        (qAlpha(px) != 0 && qAlpha(px) != 255) || !colours.count(colourOf(px));
                }
            EXPECT_EQ(foreign, 0);
            // The same shapes in the same places: each small pixel keeps its colour somewhere
            // in its block, and nothing is drawn away from the small picture's shapes.
            EXPECT_GE(covered(p.small, big, ratio), 0.85);
            EXPECT_EQ(strays(p.small, big, ratio), 0);
        }
    }
}

} // namespace
