// Menus and the accelerator table.
#include "resources/resources.h"

namespace res {

namespace {

using M = MenuRes;

// Builds the menu of the main frame. This and makeBoardMenu are two complete trees, not a base and
// an addition: New, Print Setup, Exit and About stand in both, so a change to one of them has to
// be made twice to keep the menus alike.
MenuResource makeMainMenu() {
    // In a label, & marks the letter that selects the entry, and the text after the tab is only
    // shown. The key itself works through Accelerators(): the Ctrl+N shown here is carried out by
    // accel(CTRL, 'N', ID_FILE_NEW), so the two have to change together.
    return {IDR_MAINFRAME,
            {
                M::Popup("&Bitboard",
                         {
                             M::Item("&New\tCtrl+N", ID_FILE_NEW),
                             M::Separator(),
                             M::Item("P&rint Setup...", ID_FILE_PRINT_SETUP),
                             M::Separator(),
                             M::Item("E&xit", ID_APP_EXIT),
                         }),
                M::Popup("&Help", {M::Item("&About Tavik...", ID_APP_ABOUT)}),
            }};
}

// Builds the menu of a board document. The command number is what links an entry to its
// accelerator row and to its prompt in the string table, so an entry that gets another number
// needs those rows changed too.
MenuResource makeBoardMenu() {
    // A label that has to show an ampersand doubles it, as the key text of And does; a single one
    // would be taken as a mnemonic mark. The Mapping numbers do not rise with the position: the
    // first four are 32869, 32874, 32870 and 32875, so subtracting ID_MAPPING_LERF does not give
    // the position of a mode.
    return {IDR_BOARDTYPE,
            {
                M::Popup("&Bitboard",
                         {
                             M::Item("&New\tCtrl+N", ID_FILE_NEW),
                             M::Item("&Close", ID_FILE_CLOSE),
                             M::Separator(),
                             M::Item("&Print...\tCtrl+P", ID_FILE_PRINT),
                             M::Item("Print Pre&view", ID_FILE_PRINT_PREVIEW),
                             M::Item("P&rint Setup...", ID_FILE_PRINT_SETUP),
                             M::Separator(),
                             M::Item("E&xit", ID_APP_EXIT),
                         }),
                M::Popup("&Edit",
                         {
                             M::Item("&Undo\tCtrl+Z", ID_EDIT_UNDO),
                             M::Separator(),
                             M::Item("Cu&t\tCtrl+X", ID_EDIT_CUT),
                             M::Item("&Copy\tCtrl+C", ID_EDIT_COPY),
                             M::Item("&Paste\tCtrl+V", ID_EDIT_PASTE),
                         }),
                M::Popup("O&perators",
                         {
                             M::Popup("Datatypes",
                                      {
                                          M::Item("64-Bit Integer", ID_TYPE_INT64),
                                          M::Item("32-Bit SIMD", ID_TYPE_SIMD32),
                                          M::Item("16-Bit SIMD", ID_TYPE_SIMD16),
                                          M::Item("Bytewise SIMD", ID_TYPE_SIMD8),
                                          M::Item("Float", ID_TYPE_FLOAT),
                                      }),
                             M::Separator(),
                             M::Popup("&Unary",
                                      {
                                          M::Item("&Invert", ID_UNARY_INVERT),
                                          M::Item("&Negative", ID_UNARY_NEGATE),
                                          M::Item("&Decrement", ID_UNARY_DECREMENT),
                                          M::Item("&Increment", ID_UNARY_INCREMENT),
                                          M::Item("Reciprocal", ID_UNARY_RECIPROCAL),
                                      }),
                             M::Popup("&Shifts",
                                      {
                                          M::Item("shr 1", ID_SHIFT_RIGHT_1),
                                          M::Item("shl 1", ID_SHIFT_LEFT_1),
                                          M::Item("right 8", ID_SHIFT_RIGHT_8),
                                          M::Item("left 8", ID_SHIFT_LEFT_8),
                                      }),
                             M::Popup("Flipp & Mirror",
                                      {
                                          M::Item("Flip", ID_FLIP_VERTICAL),
                                          M::Item("Mirror", ID_MIRROR_HORIZONTAL),
                                          M::Item("Diagonal Flip", ID_FLIP_DIAGONAL),
                                          M::Item("Antidiagonal Flip", ID_FLIP_ANTIDIAGONAL),
                                          M::Item("Reverse", ID_REVERSE),
                                      }),
                             M::Separator(),
                             M::Popup("&Binary",
                                      {
                                          M::Item("&Add\t+", ID_BINARY_ADD),
                                          M::Item("&Sub\t-", ID_BINARY_SUB),
                                          M::Item("&Mul\t*", ID_BINARY_MUL),
                                          M::Item("Mul&h", ID_BINARY_MULH),
                                          M::Item("Div\t/", ID_BINARY_DIV),
                                          M::Item("And\t&&", ID_BINARY_AND),
                                          M::Item("AndNot", ID_BINARY_ANDNOT),
                                          M::Item("&Or\t|", ID_BINARY_OR),
                                          M::Item("&Xor\t^", ID_BINARY_XOR),
                                      }),
                             M::Popup("Conversion",
                                      {
                                          M::Item("Int to Float", ID_CONVERT_INT_TO_FLOAT),
                                          M::Item("Float to Int", ID_CONVERT_FLOAT_TO_INT),
                                      }),
                             M::Separator(),
                             M::Item("Fix Operand\tF9", ID_OPERAND_FIX),
                         }),
                M::Popup("&Window",
                         {
                             M::Item("&New Window", ID_WINDOW_NEW),
                             M::Item("Close All", ID_WINDOW_CLOSE_ALL),
                             M::Separator(),
                             M::Item("&Cascade", ID_WINDOW_CASCADE),
                             M::Item("Tile &vertical", ID_WINDOW_TILE_VERT),
                             M::Item("Tile &horicontal", ID_WINDOW_TILE_HORZ),
                             M::Item("&Arrange Icons", ID_WINDOW_ARRANGE),
                         }),
                M::Popup("&Mapping",
                         {
                             M::Item("LERF", ID_MAPPING_LERF),
                             M::Item("LERBEF", ID_MAPPING_LERBEF),
                             M::Item("BERF", ID_MAPPING_BERF),
                             M::Item("BERLEF", ID_MAPPING_BERLEF),
                             M::Item("LEFR", ID_MAPPING_LEFR),
                             M::Item("LEFBER", ID_MAPPING_LEFBER),
                             M::Item("BEFR", ID_MAPPING_BEFR),
                             M::Item("BEFLER", ID_MAPPING_BEFLER),
                         }),
                M::Popup("&Help", {M::Item("&About Tavik ...", ID_APP_ABOUT)}),
            }};
}

// Only the popup is ever shown, under the drop-down arrow of the Set-all button.
MenuResource makeConstantsMenu() {
    // The two commands sit inside one top-level popup because the top level of a Win32 menu is a
    // bar, and only a popup below it can drop down.
    return {IDR_CONSTANTS_MENU,
            {M::Popup("Constants", {M::Item("Pi", ID_CONST_PI), M::Item("e", ID_CONST_E)})}};
}

// Without FVIRTKEY the key is matched as a character, so '*' is found on whichever key the
// keyboard layout types it with.
constexpr std::uint8_t CHAR = FNOINVERT;
// FVIRTKEY makes the key a virtual-key code. Win32 compares the modifiers exactly, so a KEY row
// fires only with Shift, Ctrl and Alt up; that lets F6 and Shift+F6 lead to opposite commands.
constexpr std::uint8_t KEY = FVIRTKEY | FNOINVERT;
// The modifier sets build on KEY because Shift and Ctrl conditions belong to virtual-key rows in
// Win32. With the Win32 values 1, 2 and 4 for the three flags this is 7.
constexpr std::uint8_t SHIFT = KEY | FSHIFT;
constexpr std::uint8_t CTRL = KEY | FCONTROL;
constexpr std::uint8_t ALT = KEY | FALT;

// Makes one row. The virtual codes of letters and digits equal the ASCII codes of 'A' to 'Z' and
// '0' to '9', so a character literal can stand for the key. Letters have to be uppercase: 'a' is
// 0x61, which as a virtual key is the 1 on the number pad.
AccelRes accel(std::uint8_t flags, UINT key, UINT cmd) {
    // Braces reject the narrowing from UINT to WORD without these casts. A command number has to
    // fit 16 unsigned bits: ID_BINARY_ASSIGN, 32797 or 0x801D, does.
    return {flags, static_cast<WORD>(key), static_cast<WORD>(cmd)};
}

} // namespace

// The first call builds all four objects whichever number is asked for; later calls only pick one.
// The references stay valid until the statics are destroyed at program exit.
const MenuResource& Menu(UINT id) {
    static const MenuResource mainMenu = makeMainMenu();
    static const MenuResource boardMenu = makeBoardMenu();
    static const MenuResource constantsMenu = makeConstantsMenu();
    // An unknown number gets this shared empty menu, so a wrong number shows up as missing entries
    // and not as an error.
    static const MenuResource none;
    switch (id) {
    case IDR_MAINFRAME: return mainMenu;
    case IDR_BOARDTYPE: return boardMenu;
    case IDR_CONSTANTS_MENU: return constantsMenu;
    default: return none;
    }
}

// Plus, minus and times are bound twice, as typed characters and as number-pad keys, and both rows
// lead to the same command.
const AcceleratorResource& Accelerators() {
    // No combination occurs twice, so the order of the rows decides nothing. Ctrl with an arrow
    // follows the board, not the bits: in little-endian rank-file mapping, where a square is 8 *
    // rank + file, a right shift by 1 takes bit 9 to bit 8, which is b2 to a2, hence Ctrl+Left. A
    // right shift by 8 takes bit 9 to bit 1, b2 to b1, hence Ctrl+Down.
    static const AcceleratorResource table{IDR_MAINFRAME,
                                           {
                                               accel(CHAR, '*', ID_BINARY_MUL),
                                               accel(CHAR, '+', ID_BINARY_ADD),
                                               accel(CHAR, '-', ID_BINARY_SUB),
                                               accel(SHIFT, '0', ID_BINARY_ASSIGN),
                                               accel(ALT, 'A', ID_BINARY_AND),
                                               accel(CTRL, 'C', ID_EDIT_COPY),
                                               accel(ALT, 'F', ID_FEN_DROPDOWN),
                                               accel(ALT, 'I', ID_UNARY_INVERT),
                                               accel(CTRL, 'N', ID_FILE_NEW),
                                               accel(ALT, 'N', ID_BINARY_ANDNOT),
                                               accel(CTRL, 'O', ID_FILE_OPEN),
                                               accel(ALT, 'O', ID_BINARY_OR),
                                               accel(CTRL, 'P', ID_FILE_PRINT),
                                               accel(CTRL, 'S', ID_FILE_SAVE),
                                               accel(CTRL, 'V', ID_EDIT_PASTE),
                                               accel(KEY, VK_ADD, ID_BINARY_ADD),
                                               accel(ALT, VK_BACK, ID_EDIT_UNDO),
                                               accel(SHIFT, VK_DELETE, ID_EDIT_CUT),
                                               accel(KEY, VK_DIVIDE, ID_BINARY_DIV),
                                               accel(CTRL, VK_DOWN, ID_SHIFT_RIGHT_8),
                                               accel(ALT, VK_DOWN, ID_OPERAND_DROPDOWN),
                                               accel(KEY, VK_F2, ID_OPERAND_CHOOSE_ASSIGN),
                                               accel(KEY, VK_F3, ID_OPERAND_INSERT_HEX),
                                               accel(KEY, VK_F6, ID_NEXT_PANE),
                                               accel(SHIFT, VK_F6, ID_PREV_PANE),
                                               accel(KEY, VK_F9, ID_OPERAND_FIX),
                                               accel(CTRL, VK_INSERT, ID_EDIT_COPY),
                                               accel(SHIFT, VK_INSERT, ID_EDIT_PASTE),
                                               accel(CTRL, VK_LEFT, ID_SHIFT_RIGHT_1),
                                               accel(KEY, VK_MULTIPLY, ID_BINARY_MUL),
                                               accel(CTRL, VK_RIGHT, ID_SHIFT_LEFT_1),
                                               accel(KEY, VK_SUBTRACT, ID_BINARY_SUB),
                                               accel(CTRL, VK_UP, ID_SHIFT_LEFT_8),
                                               accel(CTRL, 'X', ID_EDIT_CUT),
                                               accel(ALT, 'X', ID_BINARY_XOR),
                                               accel(CTRL, 'Z', ID_EDIT_UNDO),
                                           }};
    return table;
}

} // namespace res
