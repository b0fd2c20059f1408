// Square-to-cell mappings. Cell c of the drawn board lies in column c & 7 (0 = left) and
// row 7 - (c >> 3) from the top, so cell 0 is a1 at the bottom left and cell 63 is h8.
#pragma once

#include "types.h"

#include <array>
#include <string_view>

// Returns the cell in which square s is drawn; values outside 0..7 behave as MAP_LERF.
constexpr int MapSquareToCell(int mode, int s) {
    const int swapped = (s >> 3) | ((s & 7) << 3); // rank and file fields exchanged
    switch (mode) {
    case MAP_BERF: return s ^ 63;
    case MAP_LEFR: return swapped;
    case MAP_BEFR: return swapped ^ 63;
    case MAP_LERBEF: return s ^ 7;
    case MAP_BERLEF: return s ^ 56;
    case MAP_LEFBER: return swapped ^ 7;
    case MAP_BEFLER: return swapped ^ 56;
    default: return s;
    }
}

// The short names of the modes, in MappingMode order.
inline constexpr std::array<std::string_view, 8> MappingNames = {
    "LERF", "BERF", "LEFR", "BEFR", "LERBEF", "BERLEF", "LEFBER", "BEFLER",
};
