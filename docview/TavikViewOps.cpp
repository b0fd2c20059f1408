// The view's command table: the operations on the word, the operand-box insert commands
// and the stop broadcast's per-view end.
#include "TavikView.h"

#include "OperationCommands.h"
#include "TavikDoc.h"
#include "frames/ChildFrame.h"
#include "framework/Beep.h"
#include "resources/ids.h"

#include "engine/arithmetic.h"
#include "engine/fen.h"
#include "engine/text.h"

#include <algorithm>
#include <cmath>

const MessageMap* CTavikView::GetMessageMap() const {
    using V = CTavikView;
    static const MessageMap map = [this] {
        MessageMap m{CView::GetMessageMap(),
                     {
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
        // One row per operation command, each handled by OnOperation with its id.
        for (const OperationCommand& c : OperationCommands)
            m.entries.push_back(CommandRange<&V::OnOperation>(c.id, c.id));
        return m;
    }();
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

// Runs the operation of the command on the word; an operation without a result (integer
// division by zero) beeps and leaves the word, the views and the timer as they are.
void CTavikView::OnOperation(UINT id) {
    const auto command = std::find_if(OperationCommands.begin(), OperationCommands.end(),
                                      [id](const OperationCommand& c) { return c.id == id; });
    const WordOperation* op = FindWordOperation(command->operation);
    const Bitboard operand = op->operand == OperandKind::None ? 0 : GetOperand();
    const std::optional<Bitboard> result =
        op->apply(GetDocument()->m_bitboard, operand, GetDataType());
    if (!result) {
        MessageBeep(MB_SIMPLEBEEP);
        return;
    }
    // Stops every window of the document first, so that no tick overwrites the new word.
    if (command->stopsAutoOperations) GetDocument()->StopAutoOperations();
    SetBitboard(*result);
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
