// What tavik-cli read a text as: the kinds of the paste parser, then those of the readings
// that only tavik-cli offers (--read), with their names as the board and JSON show them.
#pragma once

#include "engine/types.h"

#include <array>
#include <string_view>

enum CliKind : int {
    CK_NONE,
    CK_HEX,
    CK_DECIMAL,
    CK_DOUBLE,
    CK_FEN,
    CK_SQUARES,
    CK_GRID,
    CK_LITERAL,
};

inline constexpr std::array<std::string_view, 8> KindNames = {
    "none", "hex", "decimal", "double", "fen", "squares", "grid", "literal"};

constexpr CliKind KindOfParse(ParseKind kind) {
    switch (kind) {
    case PK_HEX: return CK_HEX;
    case PK_DECIMAL: return CK_DECIMAL;
    case PK_DOUBLE: return CK_DOUBLE;
    case PK_FEN: return CK_FEN;
    default: return CK_NONE;
    }
}
