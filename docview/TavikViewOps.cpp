// The view's command table: the operations on the word, the operand-box insert commands
// and the stop broadcast's per-view end.
#include "TavikView.h"

#include "TavikDoc.h"
#include "frames/ChildFrame.h"
#include "framework/Beep.h"
#include "resources/ids.h"

#include "engine/arithmetic.h"
#include "engine/fen.h"
#include "engine/text.h"
#include "engine/transform.h"

#include <cmath>

namespace {

// The bitwise operations, which read the word as 64 plain bits under every data type.
constexpr Bitboard invertWord(Bitboard x) { return ~x; }
constexpr Bitboard andWords(Bitboard x, Bitboard y) { return x & y; }
constexpr Bitboard andNotWords(Bitboard x, Bitboard y) { return x & ~y; }
constexpr Bitboard orWords(Bitboard x, Bitboard y) { return x | y; }
constexpr Bitboard xorWords(Bitboard x, Bitboard y) { return x ^ y; }
constexpr Bitboard assignWord(Bitboard, Bitboard y) { return y; }

} // namespace

const MessageMap* CTavikView::GetMessageMap() const {
    using V = CTavikView;
    static const MessageMap map{
        CView::GetMessageMap(),
        {
            Command<&V::OnWordOp<&invertWord>>(ID_UNARY_INVERT),
            Command<&V::OnTypedOp<&typedNegate>>(ID_UNARY_NEGATE),
            Command<&V::OnTypedOp<&typedDecrement>>(ID_UNARY_DECREMENT),
            Command<&V::OnTypedOp<&typedIncrement>>(ID_UNARY_INCREMENT),
            Command<&V::OnBoardFill<0>>(ID_BOARD_CLEAR),
            Command<&V::OnBoardFill<~Bitboard{0}>>(ID_BOARD_SET_ALL),
            Command<&V::OnWordOp<&shiftRight1>>(ID_SHIFT_RIGHT_1),
            Command<&V::OnWordOp<&shiftLeft1>>(ID_SHIFT_LEFT_1),
            Command<&V::OnWordOp<&shiftRight8>>(ID_SHIFT_RIGHT_8),
            Command<&V::OnWordOp<&shiftLeft8>>(ID_SHIFT_LEFT_8),
            Command<&V::OnWordOp<&intToFloat>>(ID_CONVERT_INT_TO_FLOAT),
            Command<&V::OnWordOp<&floatToInt>>(ID_CONVERT_FLOAT_TO_INT),
            Command<&V::OnWordOp<&reciprocal>>(ID_UNARY_RECIPROCAL),
            Command<&V::OnConstant<PI_BITS>>(ID_CONST_PI),
            Command<&V::OnConstant<E_BITS>>(ID_CONST_E),
            Command<&V::OnWordOp<&flipVertical>>(ID_FLIP_VERTICAL),
            Command<&V::OnWordOp<&flipAntidiagonal>>(ID_FLIP_ANTIDIAGONAL),
            Command<&V::OnWordOp<&mirrorHorizontal>>(ID_MIRROR_HORIZONTAL),
            Command<&V::OnWordOp<&flipDiagonal>>(ID_FLIP_DIAGONAL),
            Command<&V::OnWordOp<&reverseBits>>(ID_REVERSE),
            Command<&V::OnTypedOperandOp<&typedAdd>>(ID_OP_ADD),
            Command<&V::OnOperandOp<&andWords>>(ID_OP_AND),
            Command<&V::OnOperandOp<&assignWord>>(ID_OP_ASSIGN),
            Command<&V::OnDivisionOp<&typedDiv>>(ID_OP_DIV),
            Command<&V::OnTypedOperandOp<&typedMul>>(ID_OP_MUL),
            Command<&V::OnOperandOp<&mulHigh>>(ID_OP_MULH),
            Command<&V::OnOperandOp<&orWords>>(ID_OP_OR),
            Command<&V::OnTypedOperandOp<&typedSub>>(ID_OP_SUB),
            Command<&V::OnOperandOp<&xorWords>>(ID_OP_XOR),
            Command<&V::OnOperandOp<&andNotWords>>(ID_OP_ANDNOT),
            Command<&V::OnDivisionOp<&typedMod>>(ID_OP_MOD),
            Command<&V::OnOperandInsertHex>(ID_OPERAND_INSERT_HEX),
            UpdateUI<&V::OnUpdateOperandInsert>(ID_OPERAND_INSERT_HEX),
            Command<&V::OnOperandInsertDouble>(ID_OPERAND_INSERT_DOUBLE),
            UpdateUI<&V::OnUpdateOperandInsert>(ID_OPERAND_INSERT_DOUBLE),
            Command<&V::OnAutoStopView>(ID_AUTO_STOP_VIEW),
            // Clipboard and FEN (TavikViewClipboard.cpp).
            Command<&V::OnEditCopy>(ID_EDIT_COPY),
            Command<&V::OnEditCut>(ID_EDIT_CUT),
            Command<&V::OnEditPaste>(ID_EDIT_PASTE),
            UpdateUI<&V::OnUpdateEditPaste>(ID_EDIT_PASTE),
            Command<&V::OnFenPasteMode<FPM_ALL>>(ID_FEN_PASTE_ALL),
            UpdateUI<&V::OnUpdateFenPasteMode<FPM_ALL>>(ID_FEN_PASTE_ALL),
            Command<&V::OnFenPasteMode<FPM_WHITE>>(ID_FEN_PASTE_WHITE),
            UpdateUI<&V::OnUpdateFenPasteMode<FPM_WHITE>>(ID_FEN_PASTE_WHITE),
            Command<&V::OnFenPasteMode<FPM_BLACK>>(ID_FEN_PASTE_BLACK),
            UpdateUI<&V::OnUpdateFenPasteMode<FPM_BLACK>>(ID_FEN_PASTE_BLACK),
            Command<&V::OnFenPasteEmpty>(ID_FEN_PASTE_EMPTY),
            UpdateUI<&V::OnUpdateFenPasteMode<FPM_EMPTY>>(ID_FEN_PASTE_EMPTY),
            Command<&V::OnFenFilter<FEN_KINGS>>(ID_FEN_FILTER_KING),
            UpdateUI<&V::OnUpdateFenFilter<FEN_KINGS>>(ID_FEN_FILTER_KING),
            Command<&V::OnFenFilter<FEN_PAWNS>>(ID_FEN_FILTER_PAWN),
            UpdateUI<&V::OnUpdateFenFilter<FEN_PAWNS>>(ID_FEN_FILTER_PAWN),
            Command<&V::OnFenFilter<FEN_KNIGHTS>>(ID_FEN_FILTER_KNIGHT),
            UpdateUI<&V::OnUpdateFenFilter<FEN_KNIGHTS>>(ID_FEN_FILTER_KNIGHT),
            Command<&V::OnFenFilter<FEN_BISHOPS>>(ID_FEN_FILTER_BISHOP),
            UpdateUI<&V::OnUpdateFenFilter<FEN_BISHOPS>>(ID_FEN_FILTER_BISHOP),
            Command<&V::OnFenFilter<FEN_ROOKS>>(ID_FEN_FILTER_ROOK),
            UpdateUI<&V::OnUpdateFenFilter<FEN_ROOKS>>(ID_FEN_FILTER_ROOK),
            Command<&V::OnFenFilter<FEN_QUEENS>>(ID_FEN_FILTER_QUEEN),
            UpdateUI<&V::OnUpdateFenFilter<FEN_QUEENS>>(ID_FEN_FILTER_QUEEN),
            Command<&V::OnFenSelected>(ID_OP_FEN_SELECTED),
        }};
    return &map;
}

std::string FormatDoubleOperand(Bitboard word) {
    const double value = asDouble(word);
    // "inf" and "nan" would read as hexadecimal 0 (for their a and f): give the bits.
    if (!std::isfinite(value)) return FormatBitboardHex(word);
    std::string text = FormatDoubleG20(value);
    // An exponent without a '.' ("1e+20") would read as hexadecimal: the '.' keeps it a double.
    if (text.find('.') == std::string::npos)
        if (const auto e = text.find('e'); e != std::string::npos) text.insert(e, ".0");
    return text;
}

Bitboard CTavikView::GetOperand() const {
    const CChildFrame* frame = GetChildFrame();
    return frame ? frame->m_operand : 0;
}

template <Bitboard (*Op)(Bitboard)>
void CTavikView::OnWordOp() {
    SetBitboard(Op(GetDocument()->m_bitboard));
}

template <Bitboard (*Op)(Bitboard, DataType)>
void CTavikView::OnTypedOp() {
    SetBitboard(Op(GetDocument()->m_bitboard, GetDataType()));
}

template <Bitboard (*Op)(Bitboard, Bitboard)>
void CTavikView::OnOperandOp() {
    SetBitboard(Op(GetDocument()->m_bitboard, GetOperand()));
}

template <Bitboard (*Op)(Bitboard, Bitboard, DataType)>
void CTavikView::OnTypedOperandOp() {
    SetBitboard(Op(GetDocument()->m_bitboard, GetOperand(), GetDataType()));
}

// Beeps on integer division by zero and leaves the word, the views and the timer as they are.
template <std::optional<Bitboard> (*Op)(Bitboard, Bitboard, DataType)>
void CTavikView::OnDivisionOp() {
    const std::optional<Bitboard> result =
        Op(GetDocument()->m_bitboard, GetOperand(), GetDataType());
    if (!result) {
        MessageBeep(MB_SIMPLEBEEP);
        return;
    }
    SetBitboard(*result);
}

template <Bitboard Word>
void CTavikView::OnConstant() {
    SetBitboard(Word);
}

// Stops every window of the document first, so that no tick overwrites the new word.
template <Bitboard Word>
void CTavikView::OnBoardFill() {
    GetDocument()->StopAutoOperations();
    SetBitboard(Word);
}

void CTavikView::OnOperandInsertHex() {
    CChildFrame* frame = GetChildFrame();
    if (!frame || GetDocument()->m_bitboard == 0) return;
    frame->SetOperandFromText(GetDocument()->GetHistoryEntry());
}

void CTavikView::OnOperandInsertDouble() {
    CChildFrame* frame = GetChildFrame();
    if (!frame || GetDocument()->m_bitboard == 0) return;
    frame->SetOperandFromText(FormatDoubleOperand(GetDocument()->m_bitboard));
}

void CTavikView::OnUpdateOperandInsert(CCmdUI* ui) {
    ui->Enable(GetDocument()->m_bitboard != 0 ? TRUE : FALSE);
}

void CTavikView::OnAutoStopView() {
    if (CChildFrame* frame = GetChildFrame()) frame->StopAutoOperation();
}
