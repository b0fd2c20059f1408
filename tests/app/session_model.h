// The session test's model of the application: what the user knows of each board window,
// the commands with the engine functions that give their results, and the inputs drawn.
#pragma once

#include "engine/arithmetic.h"
#include "engine/transform.h"
#include "engine/types.h"
#include "framework/WinTypes.h"
#include "resources/ids.h"

#include <Qt>

#include <optional>

namespace session {

// What the user knows of one board window.
struct FrameModel {
    DataType type = DT_INT64;
    bool fix = true;
    std::optional<Bitboard> operand; // none: no valid operand yet
    UINT pending = 0;                // the internal code waiting for an operand
    UINT animating = 0;              // the command or code the window repeats, 0: none
    bool typing = false;             // a character was typed into the operand box
};

struct Binary {
    UINT command, code;
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers mods;
};
const Binary Binaries[] = {
    {ID_BINARY_ADD, ID_OP_ADD, Qt::Key_Plus, "+", Qt::ShiftModifier},
    {ID_BINARY_SUB, ID_OP_SUB, Qt::Key_Minus, "-", {}},
    {ID_BINARY_MUL, ID_OP_MUL, Qt::Key_Asterisk, "*", Qt::ShiftModifier},
    {ID_BINARY_DIV, ID_OP_DIV, Qt::Key_Slash, "/", Qt::KeypadModifier},
    {ID_BINARY_ASSIGN, ID_OP_ASSIGN, Qt::Key_ParenRight, ")", Qt::ShiftModifier},
    {ID_BINARY_AND, ID_OP_AND, Qt::Key_A, "a", Qt::AltModifier},
    {ID_BINARY_ANDNOT, ID_OP_ANDNOT, Qt::Key_N, "n", Qt::AltModifier},
    {ID_BINARY_OR, ID_OP_OR, Qt::Key_O, "o", Qt::AltModifier},
    {ID_BINARY_XOR, ID_OP_XOR, Qt::Key_X, "x", Qt::AltModifier},
    {ID_BINARY_MULH, ID_OP_MULH, Qt::Key_unknown, nullptr, {}},
    {ID_BINARY_MOD, ID_OP_MOD, Qt::Key_unknown, nullptr, {}},
};

// Returns the word an internal code makes of x and the operand y; none when it refuses.
std::optional<Bitboard> applyCode(UINT code, Bitboard x, Bitboard y, DataType t) {
    switch (code) {
    case ID_OP_ADD: return typedAdd(x, y, t);
    case ID_OP_SUB: return typedSub(x, y, t);
    case ID_OP_MUL: return typedMul(x, y, t);
    case ID_OP_DIV: return typedDiv(x, y, t);
    case ID_OP_MOD: return typedMod(x, y, t);
    case ID_OP_MULH: return mulHigh(x, y);
    case ID_OP_ASSIGN: return y;
    case ID_OP_AND: return x & y;
    case ID_OP_ANDNOT: return x & ~y;
    case ID_OP_OR: return x | y;
    case ID_OP_XOR: return x ^ y;
    default: return std::nullopt;
    }
}

// The word a one-word command makes of x; none for commands that are no such operation.
std::optional<Bitboard> applyUnary(UINT command, Bitboard x, DataType t) {
    switch (command) {
    case ID_UNARY_INVERT: return ~x;
    case ID_UNARY_NEGATE: return typedNegate(x, t);
    case ID_UNARY_INCREMENT: return typedIncrement(x, t);
    case ID_UNARY_DECREMENT: return typedDecrement(x, t);
    case ID_UNARY_RECIPROCAL: return reciprocal(x);
    case ID_BOARD_CLEAR: return Bitboard{0};
    case ID_BOARD_SET_ALL: return ~Bitboard{0};
    case ID_SHIFT_RIGHT_1: return shiftRight1(x);
    case ID_SHIFT_LEFT_1: return shiftLeft1(x);
    case ID_SHIFT_RIGHT_8: return shiftRight8(x);
    case ID_SHIFT_LEFT_8: return shiftLeft8(x);
    case ID_CONVERT_INT_TO_FLOAT: return intToFloat(x);
    case ID_CONVERT_FLOAT_TO_INT: return floatToInt(x);
    case ID_CONST_PI: return PI_BITS;
    case ID_CONST_E: return E_BITS;
    case ID_FLIP_VERTICAL: return flipVertical(x);
    case ID_FLIP_ANTIDIAGONAL: return flipAntidiagonal(x);
    case ID_MIRROR_HORIZONTAL: return mirrorHorizontal(x);
    case ID_FLIP_DIAGONAL: return flipDiagonal(x);
    case ID_REVERSE: return reverseBits(x);
    default: return std::nullopt;
    }
}

const UINT UnaryCommands[] = {
    ID_UNARY_INVERT,         ID_UNARY_NEGATE,      ID_UNARY_INCREMENT, ID_UNARY_DECREMENT,
    ID_UNARY_RECIPROCAL,     ID_BOARD_CLEAR,       ID_BOARD_SET_ALL,   ID_SHIFT_RIGHT_1,
    ID_SHIFT_LEFT_1,         ID_SHIFT_RIGHT_8,     ID_SHIFT_LEFT_8,    ID_CONVERT_INT_TO_FLOAT,
    ID_CONVERT_FLOAT_TO_INT, ID_CONST_PI,          ID_CONST_E,         ID_FLIP_VERTICAL,
    ID_FLIP_ANTIDIAGONAL,    ID_MIRROR_HORIZONTAL, ID_FLIP_DIAGONAL,   ID_REVERSE,
};
const UINT Animated[] = {ID_UNARY_INCREMENT, ID_UNARY_DECREMENT, ID_SHIFT_RIGHT_1,
                         ID_SHIFT_LEFT_1,    ID_SHIFT_RIGHT_8,   ID_SHIFT_LEFT_8};
const struct {
    UINT command;
    DataType type;
} Types[] = {{ID_TYPE_INT64, DT_INT64},
             {ID_TYPE_SIMD32, DT_SIMD32},
             {ID_TYPE_SIMD16, DT_SIMD16},
             {ID_TYPE_SIMD8, DT_SIMD8},
             {ID_TYPE_FLOAT, DT_FLOAT}};
const UINT Mappings[] = {ID_MAPPING_LERF, ID_MAPPING_LERBEF, ID_MAPPING_BERF, ID_MAPPING_BERLEF,
                         ID_MAPPING_LEFR, ID_MAPPING_LEFBER, ID_MAPPING_BEFR, ID_MAPPING_BEFLER};
const char* const FenRecords[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R",
    "4k3/8/8/8/8/8/8/4K3\n",
};
// Number characters and a few the box refuses; "+", "-" and "*" stay accelerators there.
const char OperandTyping[] = "0123456789abcdefABCDEFxXhH.gz ";

} // namespace session
