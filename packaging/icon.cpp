#include "icon.h"

#include <cstdio>
#include <vector>

namespace icon {

namespace {

struct Box {
    int x, y, w, h;
    QRgb colour;
};

constexpr QRgb Silver = qRgb(192, 192, 192);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Navy = qRgb(0, 0, 128);
constexpr QRgb Red = qRgb(255, 0, 0);

// Filled boxes, later ones over earlier ones. The large design keeps the proportions of the
// 32 px window icon: with u = size / 32, a margin of 2u, a silver rim of u, a black frame of u
// and eight squares of 3u; the squares from a1 to h8 are red, the other dark ones navy.
std::vector<Box> boxes(int size) {
    std::vector<Box> out;
    int n = 8, cell, at;
    if (size == 16) {
        // Seven squares of two pixels fill the small icon; its diagonal runs over light squares.
        n = 7;
        cell = 2;
        at = 1;
        out.push_back({0, 0, 16, 16, Black});
    } else {
        const int u = size / 32 > 0 ? size / 32 : 1;
        cell = size / 8 - u;
        const int side = n * cell + 4 * u;
        const int margin = (size - side) / 2;
        out.push_back({margin, margin, side, side, Silver});
        out.push_back({margin + u, margin + u, side - 2 * u, side - 2 * u, Black});
        at = margin + 2 * u;
    }
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const bool diagonal = row == n - 1 - col;
            const QRgb c = diagonal ? Red : (row + col) % 2 ? Navy : White;
            out.push_back({at + col * cell, at + row * cell, cell, cell, c});
        }
    return out;
}

} // namespace

QImage Picture(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (const Box& b : boxes(size))
        for (int y = b.y; y < b.y + b.h; ++y)
            for (int x = b.x; x < b.x + b.w; ++x)
                image.setPixel(x, y, b.colour);
    return image;
}

std::string Svg() {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                      "viewBox=\"0 0 32 32\""
                      " shape-rendering=\"crispEdges\">\n";
    char line[128];
    for (const Box& b : boxes(32)) {
        std::snprintf(line, sizeof line,
                      "  <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%06x\"/>\n",
                      b.x, b.y, b.w, b.h, static_cast<unsigned>(b.colour & 0xFFFFFF));
        out += line;
    }
    return out + "</svg>\n";
}

} // namespace icon
