// The string table: titles, the document template, status-bar prompts and tooltips (the text
// before '\n' is the prompt, the text after it the tooltip) and the indicator texts.
#include "resources/resources.h"

#include <algorithm>
#include <unordered_map>

namespace res {

namespace {

// The framework's prompts for the system-menu commands and print preview. Their numbers
// follow from the system command: 0xEF00 + ((SC_xxx - SC_SIZE) >> 4).
constexpr UINT IDS_PROMPT_SIZE = 0xEF00;
// SC_MOVE is 0xF010 and SC_SIZE is 0xF000, so 0x10 >> 4 adds 1. The shift also drops the low four
// bits, which Windows uses itself: a move begun with the mouse arrives as 0xF012 and still gives
// 0xEF01.
constexpr UINT IDS_PROMPT_MOVE = 0xEF01;
constexpr UINT IDS_PROMPT_MINIMIZE = 0xEF02;
constexpr UINT IDS_PROMPT_MAXIMIZE = 0xEF03;
constexpr UINT IDS_PROMPT_NEXT_WINDOW = 0xEF04;
constexpr UINT IDS_PROMPT_PREV_WINDOW = 0xEF05;
// SC_CLOSE, 0xF060, ends the unbroken run. The system commands from 0xF070 to 0xF110, such as
// scrolling, would take 0xEF07 to 0xEF11, but the table has no rows for them.
constexpr UINT IDS_PROMPT_CLOSE = 0xEF06;
// SC_RESTORE is 0xF120, and 0x120 >> 4 is 0x12, which is 18 in decimal.
constexpr UINT IDS_PROMPT_RESTORE = 0xEF12;
constexpr UINT IDS_PROMPT_TASK_LIST = 0xEF13;
// Working the rule backwards gives 0xF1F0, which is no Win32 system command, so this number and
// the next are fixed values that cannot be computed from one.
constexpr UINT IDS_PROMPT_MDI_CHILD = 0xEF1F;
constexpr UINT IDS_PROMPT_PREVIEW_CLOSE = 0xEF20;

// Builds the table in three steps: a list grouped by topic, then the recent-file rows numbered
// ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE1 + 15, then a sort by number. A new row can go into
// whichever group suits it, but it has to be added before the sort, because the header promises
// ascending order.
std::vector<StringRes> makeStringTable() {
    // Prompt and tooltip stay joined in one text; a row without a line feed, such as "Flip", has a
    // prompt alone. Adjacent literals join with nothing between them, so a long text needs its own
    // blank or '\n' at the break. The document template follows another rule: its six line feeds
    // part seven fields, and the empty fields have to keep theirs, or the later ones would move up
    // and be read as something else.
    std::vector<StringRes> t = {
        // Titles and the document template (no window title part, document name "Wenk",
        // new-file name "Wenk", no filter or extension, registry type and type name).
        {IDR_MAINFRAME, "Tavik"},
        {IDR_BOARDTYPE, "\nWenk\nWenk\n\n\nWenk.Document\nWenk Document"},
        {AFX_IDS_APP_TITLE, "Morvalen"},
        {AFX_IDS_IDLEMESSAGE, "ready"},

        // Board edits and unary operations.
        {ID_BOARD_CLEAR, "Make Bitboard Zero\nClear"},
        {ID_BOARD_SET_ALL, "Set all Bits to One -  Bitboard = -1\nSet all Bits"},
        {ID_UNARY_INVERT, "Make One's-Complement\nInvert"},
        {ID_UNARY_NEGATE, "Make Two's Complement\nNegate"},
        {ID_UNARY_DECREMENT, "Decrement - Subtract One according to the Datatype - Drop Down for "
                             "Auto-Decrement\nDecrement - Auto-Decrement"},
        {ID_UNARY_INCREMENT, "Increment - Add One according to the Datatype - Drop Down for "
                             "Auto-Increment\nIncrement - Auto-Increment"},
        {ID_UNARY_RECIPROCAL, "Reciprocal 1/X\nReciprocal"},
        {ID_SHIFT_RIGHT_1, "Logical Right Shift One\nLeft One"},
        {ID_SHIFT_LEFT_1, "Logical Left Shift One\nRight One"},
        {ID_SHIFT_RIGHT_8, "Logical Right Shift Eight\\Right Eight"}, // a backslash, no line feed
        {ID_SHIFT_LEFT_8, "Logical Left Shift Eight\\Left Eight"},
        {ID_FLIP_VERTICAL, "Flip"},
        {ID_MIRROR_HORIZONTAL, "Mirror"},
        {ID_FLIP_DIAGONAL, "Diagonal Flip"},
        {ID_FLIP_ANTIDIAGONAL, "Antidiagonal Flip"},
        {ID_REVERSE, "Reverse"},
        {ID_CONVERT_INT_TO_FLOAT, "Integer to Float Conversion\nInteger to Float"},
        {ID_CONVERT_FLOAT_TO_INT, "Float to Integer Conversion\nFloat to Integer"},
        {ID_CONST_PI, "Pi\nPi"},
        {ID_CONST_E, "e\ne"},

        // Binary operations.
        {ID_BINARY_ASSIGN, "Assign Bitboard from Second-Operend-Combobox [Enter]\nAssign [Enter]"},
        {ID_BINARY_ADD, "Add Bitboard from Second-Operend-Combobox [+]\nAdd [+]"},
        {ID_BINARY_SUB, "Substract Bitboard from Second-Operend-Combobox [-]\nSubstract [-]"},
        {ID_BINARY_MUL, "Multiply Bitboard from Second-Operend-Combobox [*]\nMultiply [*]"},
        {ID_BINARY_MULH, "Multiply Bitboard of the Second-Operend-Combobox - get the upper 64-bit "
                         "from the Product\nMultiply high - get upper 64-bit"},
        {ID_BINARY_DIV, "Divide by Bitboard from Second-Operend-Combobox\nDiv"},
        {ID_BINARY_MOD, "Remainder of a Integer Division by Bitboard from Second-Operend-Combobox"
                        "\nModulus"},
        {ID_BINARY_AND, "And Bitboard from Second-Operend-Combobox [Alt A]\nAnd [Alt A]"},
        {ID_BINARY_ANDNOT, "And Bitboard with Complement of Second-Operend-Combobox [Alt N]"
                           "\nAnd Not [Alt N]"},
        {ID_BINARY_OR, "Or Bitboard from Second-Operend-Combobox [Alt O]\nOr [Alt O]"},
        {ID_BINARY_XOR, "Exclusive Or Bitboard from Second-Operend-Combobox [Alt X]\nXor [Alt X]"},

        // Data types.
        {ID_TYPE_INT64, "Use 64-Bit Integer Arithmetik with Binary + - * / and Unary - ++ --"
                        "\n64-Bit Integer"},
        {ID_TYPE_SIMD32, "Use 32-Bit SIMD Integer Arithmetik with Binary + - *  and Unary - ++ --"
                         "\n32-Bit SIMD Integer"},
        {ID_TYPE_SIMD16, "Use 16-Bit Wordwise SIMD Integer Arithmetik with Binary + - * and "
                         "Unary - ++ --\nWordwise 16-Bit SIMD Integer"},
        {ID_TYPE_SIMD8, "Use Bytewise SIMD Integer Arithmetik with Binary + - * and Unary - ++ --"
                        "\nBytewise SIMD Integer"},
        {ID_TYPE_FLOAT, "Use Floaring-Point Double Arithmetik with Binary + - * / and Unary - ++ --"
                        "\nFloat"},

        // Second operand and auto operation.
        {ID_OPERAND_FIX, "Fix Second Operand Combobox for Binary Operations - versus allready "
                         "Select [F9]\nFix Combo [F9]"},
        {ID_OPERAND_CHOOSE_ASSIGN, "Choose and implicitly Assign a Bitboard from "
                                   "Second-Operend-Combobox  [F2]\nChoose with Assignment [F2]"},
        {ID_OPERAND_INSERT_HEX, "Inserrt Bitboard to Operand Combobox [F3]\nHex to Combo [F3]"},
        {ID_OPERAND_INSERT_DOUBLE, "Inserrt Double Value to Combobox\nInsert Double to Combo"},
        {ID_OPERAND_CLEAR_LIST, "Clear Operand Second-Operend-Combobox\nClear Operand-Combobox"},
        {ID_OPERAND_REINIT_LIST, "Reset Second-Operend-Combobox with initial items"
                                 "\nReinit Operand-Combobox"},
        {ID_AUTO_STOP, "Stop Auto Operation\nStop Auto Operation"},
        {ID_AUTO_STOP_VIEW, "Stop Auto Operation\nStop Auto Operation"},
        {ID_AUTO_REPEAT, "Auto-Repeats last operation\nAuto-Repeats"},
        {ID_AUTO_SPEED, "Auto-Operand Animation Speed\nAnimation Speed"},
        {IDC_OPERAND_COMBO, "Select a Bitboard as Second Operand [Ctrl Down]  - [F2]  Assignment"
                            "\nChoose/Assign Operand [Ctrl Down] / [F2] "}, // ends with a blank

        // FEN paste.
        {ID_FEN_PASTE_ALL, "All Pieces from Fen according to Piece-Filters"
                           "\nAll Pieces from Fen according to Filter"},
        {ID_FEN_PASTE_BLACK, "Paste Black Pieces from Fen according to Piece-Filters"
                             "\nPaste Black Pieces from Fen according to Filter"},
        {ID_FEN_PASTE_WHITE, "Paste White Pieces from Fen according to Piece-Filters"
                             "\nPaste White Pieces from Fen according to Filter"},
        {ID_FEN_PASTE_EMPTY, "Paste Empty Squares from FEN\nPaste Empty Squares from FEN"},
        {ID_FEN_FILTER_PAWN, "Toggle Fen-Pawn-Filter and Paste from Fen-Clipboard"
                             "\nToggle Fen-Pawn-Filter"},
        {ID_FEN_FILTER_KNIGHT, "Toggle Knight Filter and Paste from Fen-Clipboard"
                               "\nToggle Knight Filter"},
        {ID_FEN_FILTER_BISHOP, "Toggle Fen-Bishop Filter and Paste from Fen-Clipboard"
                               "\nToggle Fen-Bishop Filter"},
        {ID_FEN_FILTER_ROOK, "Toggle Fen-Rook Filter and Paste from Fen-Clipboard"
                             "\nToggle Fen-Rook Filter"},
        {ID_FEN_FILTER_QUEEN, "Toggle Fen-Queen Filter and Paste from Fen-Clipboard"
                              "\nToggle Fen-Queen Filter"},
        {ID_FEN_FILTER_KING, "Toggle Fen-King Filter and Paste from Fen-Clipboard"
                             "\nToggle Fen-King Filter"},
        {IDC_FEN_COMBO, "Choose from Fen-Clipboard  [Alt F]\nChoose from Fen-Clipboard [Alt F]"},

        // Square mapping: the long names of the modes.
        {ID_MAPPING_LERF, "Little endian Rank-File"},
        {ID_MAPPING_LERBEF, "Little endian Rank- Big endian File"},
        {ID_MAPPING_BERF, "Big endian Rank-File"},
        {ID_MAPPING_BERLEF, "Big endian Rank- Little endian File"},
        {ID_MAPPING_LEFR, "Little endian File-Rank"},
        {ID_MAPPING_LEFBER, "Little endian File - Big endian Rank"},
        {ID_MAPPING_BEFR, "Big endian File-Rank"},
        {ID_MAPPING_BEFLER, "Big endian File - Little endian Rank"},

        // Framework commands.
        {ID_FILE_NEW, "Create a new Bitboard Document\nNew Bitboard"},
        {ID_FILE_OPEN, "Open an existing document\nOpen"},
        {ID_FILE_CLOSE, "Close the active document\nClose"},
        {ID_FILE_SAVE, "Save the active document\nSave"},
        {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
        {ID_FILE_PAGE_SETUP, "Change the printing options\nPage Setup"},
        {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
        {ID_FILE_PRINT, "Print the active document\nPrint"},
        {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
        {ID_EDIT_CLEAR, "Erase the selection\nErase"},
        {ID_EDIT_CLEAR_ALL, "Erase everything\nErase All"},
        {ID_EDIT_COPY, "Copy the Bitboard and put it on the Clipboard as Hexstring"
                       "\nCopy Bitboard as Hex"},
        {ID_EDIT_CUT, "Cut the Bitboard and put it on the Clipboard as Hexstring"
                      "\nCut Bitboard as Hex"},
        {ID_EDIT_FIND, "Find the specified text\nFind"},
        {ID_EDIT_PASTE, "Insert Clipboard contents, Hexstring with 0x-prefix, otherwise Decimal "
                        "or FEN\nPaste Hex, Deci or Fen"},
        {ID_EDIT_REPEAT, "Repeat the last action\nRepeat"},
        {ID_EDIT_REPLACE, "Replace specific text with different text\nReplace"},
        {ID_EDIT_SELECT_ALL, "Select the entire document\nSelect All"},
        {ID_EDIT_UNDO, "Undo the last action\nUndo"},
        {ID_EDIT_REDO, "Redo the previously undone action\nRedo"},
        {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
        {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
        {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
        {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {ID_WINDOW_TILE_VERT, "Arrange windows as non-overlapping tiles\nTile Windows"},
        {ID_WINDOW_SPLIT, "Split the active window into panes\nSplit"},
        {ID_WINDOW_CLOSE_ALL, "Close All Windows\nClose All Windows"},
        {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
        {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
        {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
        {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
        {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
        {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},

        // Status-bar indicators.
        {ID_INDICATOR_EXT, "EXT"},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"},
        {ID_INDICATOR_OVR, "OVR"},
        {ID_INDICATOR_REC, "REC"},

        // Window management and print preview.
        {IDS_PROMPT_SIZE, "Change the window size"},
        {IDS_PROMPT_MOVE, "Change the window position"},
        {IDS_PROMPT_MINIMIZE, "Reduce the window to an icon"},
        {IDS_PROMPT_MAXIMIZE, "Enlarge the window to full size"},
        {IDS_PROMPT_NEXT_WINDOW, "Switch to the next document window"},
        {IDS_PROMPT_PREV_WINDOW, "Switch to the previous document window"},
        {IDS_PROMPT_CLOSE, "Close the active window and prompts to save the documents"},
        {IDS_PROMPT_RESTORE, "Restore the window to normal size"},
        {IDS_PROMPT_TASK_LIST, "Activate Task List"},
        {IDS_PROMPT_MDI_CHILD, "Activate this window"},
        {IDS_PROMPT_PREVIEW_CLOSE, "Close print preview mode\nCancel Preview"},
    };
    // The sixteen recent-file entries.
    for (UINT i = 0; i < 16; ++i)
        t.push_back({ID_FILE_MRU_FILE1 + i, "Open this document"});

    // The combo boxes, 110 and 111, stand late in the list and move ahead of 128 and 129 here.
    // std::sort does not keep equal numbers in their written order, so a number must occur only
    // once; with two rows for it, which text String() finds would be open. The comparison has to
    // stay a strict <, since <= breaks the ordering that std::sort requires.
    std::sort(t.begin(), t.end(),
              [](const StringRes& a, const StringRes& b) { return a.id < b.id; });
    return t;
}

} // namespace

// Gives the whole table for walking through in number order; String() is the way to a single text.
// The reference stays valid until the static is destroyed at program exit.
const std::vector<StringRes>& StringTable() {
    // A function-local static is initialized once, even if several threads arrive together, and at
    // first use, so callers do not depend on the order in which source files are initialized.
    // makeStringTable must not call StringTable() or String(), because that would enter this
    // initialization again while it is still running.
    static const std::vector<StringRes> table = makeStringTable();
    return table;
}

// Finds one text through a hash map kept beside the sorted vector, so a lookup does not search the
// table. The text comes back as stored, with prompt and tooltip still joined: ID_BOARD_CLEAR gives
// "Make Bitboard Zero", a line feed and "Clear", and the caller has to split it. The result is a
// copy that the caller owns.
std::string String(UINT id) {
    // The lambda is called on the spot, so the map is filled completely before the first lookup
    // and can be const afterwards. It goes through StringTable(), which builds the vector if that
    // has not happened yet, so it does not matter which of the two functions is used first.
    static const std::unordered_map<UINT, std::string> byId = [] {
        std::unordered_map<UINT, std::string> m;
        // The loop copies each text, so the map does not point into the vector. emplace leaves an
        // existing entry alone: of two rows with one number, the earlier in sorted order would
        // count.
        for (const StringRes& s : StringTable())
            m.emplace(s.id, s.text);
        return m;
    }();
    // find is needed here because [] would add an empty entry for an unknown number and does not
    // compile on a const map.
    const auto it = byId.find(id);
    // No row has an empty text, so an empty result means that the number is not in the table:
    // ID_OP_ADD, 101, gives "", while ID_CONST_PI, 32852, gives its two-part text. The entry is
    // read only on a hit, since the end iterator must not be dereferenced.
    return it == byId.end() ? std::string() : it->second;
}

} // namespace res
