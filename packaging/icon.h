// The application icon for desktops and package managers, at any of the theme's sizes and as
// a scalable drawing: the board with its a1-h8 diagonal set, as the window icon shows it.
#pragma once

#include <QImage>

#include <string>

namespace icon {

// The icon at size x size pixels; 16 is the small design, every other size the large one.
QImage Picture(int size);

// The large design as an SVG document on a 32 x 32 user grid.
std::string Svg();

} // namespace icon
