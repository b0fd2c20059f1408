// Toolbar layouts and icons: the resources that name image files.
#include "resources/resources.h"

namespace res {

namespace {

// Marks a gap between button groups. The image tool skips it when it builds a strip, so a button's
// image index counts only the non-separators before it.
constexpr UINT SEP = ID_SEPARATOR;

// The decimal value of the id is the file name, so renumbering an id means the strip has to be
// drawn again under its new name. The image tool cuts off exactly the two characters ":/" to get a
// path on disk, so the prefix has to keep that length.
std::string stripPath(UINT id) { return ":/toolbars/" + std::to_string(id) + ".png"; }

// The width and height are those of one button image, not of the strip. The strip is as wide as
// the number of non-separators times w: the main bar has 8 such buttons of 17 pixels, which makes
// 136 x 17.
ToolBarResource makeToolBar(UINT id, int w, int h, std::vector<UINT> buttons) {
    return {id, w, h, std::move(buttons), stripPath(id)};
}

// The paths come in the order of IconSizes. The image tool pairs imagePaths[k] with IconSizes[k],
// so sorting or filtering the paths here would save pictures under the wrong size.
IconResource makeIcon(UINT id) {
    IconResource icon{id, {}};
    for (int size : IconSizes)
        icon.imagePaths.push_back(":/icons/" + std::to_string(id) + "-" + std::to_string(size) +
                                  ".png");
    return icon;
}

} // namespace

// The bars are static locals, all built on the first call whichever id is asked for, and the
// returned reference stays valid until the program ends. An id outside the table gets the empty
// bar instead of an error.
const ToolBarResource& ToolBar(UINT id) {
    // The order of the ids is also the order of the images in the strip, so moving, adding or
    // removing a button here needs the strip to be drawn again. Moving only a separator leaves the
    // strip as it is.
    static const ToolBarResource mainBar =
        makeToolBar(IDR_MAINFRAME, 17, 17,
                    {ID_FILE_NEW, SEP, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, SEP, ID_FILE_PRINT,
                     ID_APP_ABOUT, SEP, ID_WINDOW_TILE_VERT, ID_WINDOW_TILE_HORZ});

    // Without separators the button index and the image index are the same here: 11 buttons of 16
    // pixels give a strip of 176 x 15.
    static const ToolBarResource binaryBar =
        makeToolBar(IDR_BINARY_BAR, 16, 15,
                    {ID_BINARY_ASSIGN, ID_BINARY_ADD, ID_BINARY_SUB, ID_BINARY_MUL, ID_BINARY_DIV,
                     ID_BINARY_MOD, ID_BINARY_MULH, ID_BINARY_AND, ID_BINARY_ANDNOT, ID_BINARY_OR,
                     ID_BINARY_XOR});

    // The two separators make the indices drift apart: ID_UNARY_RECIPROCAL is entry 10 of this
    // list but image 9 of the strip. The 18 pictures take 288 pixels.
    static const ToolBarResource unaryBar = makeToolBar(IDR_UNARY_BAR, 16, 15,
                                                        {ID_BOARD_SET_ALL,
                                                         ID_UNARY_INCREMENT,
                                                         ID_UNARY_DECREMENT,
                                                         ID_UNARY_NEGATE,
                                                         ID_SHIFT_RIGHT_1,
                                                         ID_SHIFT_LEFT_1,
                                                         ID_SHIFT_LEFT_8,
                                                         ID_SHIFT_RIGHT_8,
                                                         ID_UNARY_INVERT,
                                                         SEP,
                                                         ID_UNARY_RECIPROCAL,
                                                         ID_CONVERT_INT_TO_FLOAT,
                                                         ID_CONVERT_FLOAT_TO_INT,
                                                         ID_BOARD_CLEAR,
                                                         SEP,
                                                         ID_FLIP_VERTICAL,
                                                         ID_MIRROR_HORIZONTAL,
                                                         ID_FLIP_DIAGONAL,
                                                         ID_FLIP_ANTIDIAGONAL,
                                                         ID_REVERSE});

    // IDC_OPERAND_COMBO, the eight placeholders and the end placeholder are the slots over
    // which the child frame lays the operand combobox; ID_AUTO_SPEED is the slider's slot.
    static const ToolBarResource operandBar = makeToolBar(IDR_OPERAND_BAR, 16, 16,
                                                          {ID_OPERAND_FIX,
                                                           SEP,
                                                           IDC_OPERAND_COMBO,
                                                           ID_OPERAND_PLACEHOLDER,
                                                           ID_OPERAND_PLACEHOLDER,
                                                           ID_OPERAND_PLACEHOLDER,
                                                           ID_OPERAND_PLACEHOLDER,
                                                           ID_OPERAND_PLACEHOLDER,
                                                           ID_OPERAND_PLACEHOLDER,
                                                           ID_OPERAND_PLACEHOLDER,
                                                           ID_OPERAND_PLACEHOLDER,
                                                           ID_OPERAND_PLACEHOLDER_END,
                                                           ID_BINARY_ASSIGN,
                                                           SEP,
                                                           ID_OPERAND_INSERT_HEX,
                                                           ID_OPERAND_INSERT_DOUBLE,
                                                           ID_OPERAND_CLEAR_LIST,
                                                           ID_OPERAND_REINIT_LIST,
                                                           SEP,
                                                           ID_TYPE_INT64,
                                                           ID_TYPE_SIMD32,
                                                           ID_TYPE_SIMD16,
                                                           ID_TYPE_SIMD8,
                                                           ID_TYPE_FLOAT,
                                                           SEP,
                                                           ID_AUTO_STOP,
                                                           ID_AUTO_REPEAT,
                                                           ID_AUTO_SPEED});

    // IDC_FEN_COMBO is the slot of the FEN combobox.
    static const ToolBarResource fenBar = makeToolBar(
        IDR_FEN_BAR, 17, 16,
        {ID_FEN_PASTE_ALL, ID_FEN_PASTE_BLACK, ID_FEN_PASTE_WHITE, SEP, ID_FEN_PASTE_EMPTY, SEP,
         ID_FEN_FILTER_PAWN, ID_FEN_FILTER_KNIGHT, ID_FEN_FILTER_BISHOP, ID_FEN_FILTER_ROOK,
         ID_FEN_FILTER_QUEEN, ID_FEN_FILTER_KING, SEP, IDC_FEN_COMBO});

    // A value-initialised bar to refer to when the id is unknown, so the function can return a
    // reference in every case.
    static const ToolBarResource none{};
    // A new toolbar needs both a static above and a case here; with the static alone its id still
    // ends in the default branch.
    switch (id) {
    case IDR_MAINFRAME: return mainBar;
    case IDR_BINARY_BAR: return binaryBar;
    case IDR_UNARY_BAR: return unaryBar;
    case IDR_OPERAND_BAR: return operandBar;
    case IDR_FEN_BAR: return fenBar;
    default: return none;
    }
}

// Works like ToolBar: static locals built on the first call and an empty resource for other ids.
// The two ids are the same ones that IconPicture can draw; a third would need a picture there too,
// since that function throws for ids it does not know.
const IconResource& Icon(UINT id) {
    static const IconResource application = makeIcon(IDR_MAINFRAME);
    static const IconResource document = makeIcon(IDR_BOARDTYPE);
    static const IconResource none{};
    switch (id) {
    case IDR_MAINFRAME: return application;
    case IDR_BOARDTYPE: return document;
    default: return none;
    }
}

} // namespace res
