// The board window's commands for the word operations: which command id runs which
// operation of the engine's list. Menu items and accelerators send the unary ID_* commands;
// the child frame posts the ID_OP_* codes when it runs a binary operation with the operand
// of its operand box.
#pragma once

#include "resources/ids.h"

#include "engine/operations.h"

#include <array>
#include <string_view>

struct OperationCommand {
    UINT id;
    std::string_view operation; // a name of WordOperations()
    bool stopsAutoOperations;   // every window of the document stops before the result
};

inline constexpr std::array<OperationCommand, 31> OperationCommands = {{
    {ID_UNARY_INVERT, "invert", false},
    {ID_UNARY_NEGATE, "negate", false},
    {ID_UNARY_DECREMENT, "decrement", false},
    {ID_UNARY_INCREMENT, "increment", false},
    {ID_BOARD_CLEAR, "clear", true},
    {ID_BOARD_SET_ALL, "setall", true},
    {ID_SHIFT_RIGHT_1, "shr1", false},
    {ID_SHIFT_LEFT_1, "shl1", false},
    {ID_SHIFT_RIGHT_8, "shr8", false},
    {ID_SHIFT_LEFT_8, "shl8", false},
    {ID_CONVERT_INT_TO_FLOAT, "inttofloat", false},
    {ID_CONVERT_FLOAT_TO_INT, "floattoint", false},
    {ID_UNARY_RECIPROCAL, "reciprocal", false},
    {ID_CONST_PI, "pi", false},
    {ID_CONST_E, "e", false},
    {ID_FLIP_VERTICAL, "flip", false},
    {ID_FLIP_ANTIDIAGONAL, "antidiagonal", false},
    {ID_MIRROR_HORIZONTAL, "mirror", false},
    {ID_FLIP_DIAGONAL, "diagonal", false},
    {ID_REVERSE, "reverse", false},
    {ID_OP_ADD, "add", false},
    {ID_OP_AND, "and", false},
    {ID_OP_ASSIGN, "assign", false},
    {ID_OP_DIV, "div", false},
    {ID_OP_MUL, "mul", false},
    {ID_OP_MULH, "mulh", false},
    {ID_OP_OR, "or", false},
    {ID_OP_SUB, "sub", false},
    {ID_OP_XOR, "xor", false},
    {ID_OP_ANDNOT, "andnot", false},
    {ID_OP_MOD, "mod", false},
}};
