// Command, control, resource and dialog numbers of the application. The framework's own
// commands (File, Edit, Window, Help, the indicators, IDOK) keep the numbers that
// framework/WinTypes.h gives them and are not repeated here.
#pragma once

#include "framework/WinTypes.h"

// Resources: menus, accelerators, toolbars, icons and the About dialog.
constexpr UINT IDR_MAINFRAME = 128; // main menu, accelerators, main toolbar, application icon
constexpr UINT IDR_BOARDTYPE = 129; // document menu, document template, document icon
constexpr UINT IDR_OPERAND_BAR = 132;
constexpr UINT IDR_UNARY_BAR = 136;
constexpr UINT IDR_FEN_BAR = 139;
constexpr UINT IDD_ABOUTBOX = 141;
constexpr UINT IDR_BINARY_BAR = 148;
constexpr UINT IDR_CONSTANTS_MENU = 150;
constexpr UINT IDC_ABOUT_TEXT = 1003;

// Board edits and unary operations, handled in the view.
constexpr UINT ID_BOARD_CLEAR = 32785;
constexpr UINT ID_BOARD_SET_ALL = 32786;
constexpr UINT ID_UNARY_INVERT = 32772;
constexpr UINT ID_UNARY_NEGATE = 32773;
constexpr UINT ID_UNARY_DECREMENT = 32775;
constexpr UINT ID_UNARY_INCREMENT = 32776;
constexpr UINT ID_UNARY_RECIPROCAL = 32842;
constexpr UINT ID_SHIFT_RIGHT_1 = 32788;
constexpr UINT ID_SHIFT_LEFT_1 = 32789;
constexpr UINT ID_SHIFT_RIGHT_8 = 32790;
constexpr UINT ID_SHIFT_LEFT_8 = 32791;
constexpr UINT ID_FLIP_VERTICAL = 32859;
constexpr UINT ID_MIRROR_HORIZONTAL = 32862;
constexpr UINT ID_FLIP_DIAGONAL = 32863;
constexpr UINT ID_FLIP_ANTIDIAGONAL = 32861;
constexpr UINT ID_REVERSE = 32868;
constexpr UINT ID_CONVERT_INT_TO_FLOAT = 32837;
constexpr UINT ID_CONVERT_FLOAT_TO_INT = 32838;
constexpr UINT ID_CONST_PI = 32852;
constexpr UINT ID_CONST_E = 32853;

// Binary operations, handled in the child frame, which posts the internal code below.
constexpr UINT ID_BINARY_ASSIGN = 32797;
constexpr UINT ID_BINARY_ADD = 32778;
constexpr UINT ID_BINARY_SUB = 32779;
constexpr UINT ID_BINARY_MUL = 32780;
constexpr UINT ID_BINARY_MULH = 32787;
constexpr UINT ID_BINARY_DIV = 32799;
constexpr UINT ID_BINARY_MOD = 32846;
constexpr UINT ID_BINARY_AND = 32781;
constexpr UINT ID_BINARY_ANDNOT = 32834;
constexpr UINT ID_BINARY_OR = 32782;
constexpr UINT ID_BINARY_XOR = 32783;

// Data types, handled in the child frame.
constexpr UINT ID_TYPE_INT64 = 32836;
constexpr UINT ID_TYPE_SIMD32 = 32839;
constexpr UINT ID_TYPE_SIMD16 = 32841;
constexpr UINT ID_TYPE_SIMD8 = 32840;
constexpr UINT ID_TYPE_FLOAT = 32835;

// Second operand and auto operation.
constexpr UINT ID_OPERAND_FIX = 32830;
constexpr UINT ID_OPERAND_DROPDOWN = 32798;
constexpr UINT ID_OPERAND_CHOOSE_ASSIGN = 32801;
constexpr UINT ID_OPERAND_INSERT_HEX = 32845;
constexpr UINT ID_OPERAND_INSERT_DOUBLE = 32847;
constexpr UINT ID_OPERAND_CLEAR_LIST = 32824;
constexpr UINT ID_OPERAND_REINIT_LIST = 32825;
constexpr UINT ID_AUTO_STOP = 32849;
constexpr UINT ID_AUTO_STOP_VIEW = 32848;
constexpr UINT ID_AUTO_REPEAT = 32850;
constexpr UINT ID_AUTO_SPEED = 32851;
constexpr UINT ID_OPERAND_PLACEHOLDER = 32828; // combobox slots; also "no auto command"
constexpr UINT ID_OPERAND_PLACEHOLDER_END = 32829;

// FEN paste.
constexpr UINT ID_FEN_PASTE_ALL = 32820;
constexpr UINT ID_FEN_PASTE_BLACK = 32817;
constexpr UINT ID_FEN_PASTE_WHITE = 32819;
constexpr UINT ID_FEN_PASTE_EMPTY = 32823;
constexpr UINT ID_FEN_FILTER_PAWN = 32804;
constexpr UINT ID_FEN_FILTER_KNIGHT = 32808;
constexpr UINT ID_FEN_FILTER_BISHOP = 32810;
constexpr UINT ID_FEN_FILTER_ROOK = 32812;
constexpr UINT ID_FEN_FILTER_QUEEN = 32813;
constexpr UINT ID_FEN_FILTER_KING = 32814;
constexpr UINT ID_FEN_DROPDOWN = 32832;

// Square mapping, in menu order; no command lies between 32872 and 32874.
constexpr UINT ID_MAPPING_LERF = 32869;
constexpr UINT ID_MAPPING_LERBEF = 32874;
constexpr UINT ID_MAPPING_BERF = 32870;
constexpr UINT ID_MAPPING_BERLEF = 32875;
constexpr UINT ID_MAPPING_LEFR = 32871;
constexpr UINT ID_MAPPING_LEFBER = 32876;
constexpr UINT ID_MAPPING_BEFR = 32872;
constexpr UINT ID_MAPPING_BEFLER = 32877;

// Internal codes that the child frame posts to itself for the active view, and controls.
constexpr UINT ID_OP_ADD = 101;
constexpr UINT ID_OP_AND = 102;
constexpr UINT ID_OP_ASSIGN = 103;
constexpr UINT ID_OP_DIV = 104;
constexpr UINT ID_OP_MUL = 105;
constexpr UINT ID_OP_MULH = 106;
constexpr UINT ID_OP_OR = 107;
constexpr UINT ID_OP_SUB = 108;
constexpr UINT ID_OP_XOR = 109;
constexpr UINT IDC_OPERAND_COMBO = 110;
constexpr UINT IDC_FEN_COMBO = 111;
constexpr UINT ID_OP_FEN_SELECTED = 112;
constexpr UINT ID_OP_ANDNOT = 113;
constexpr UINT ID_OP_MOD = 114;
constexpr UINT ID_SHOW_CONSTANTS_MENU = 115;

// Window commands of the application's own.
constexpr UINT ID_WINDOW_CLOSE_ALL = 32833;
