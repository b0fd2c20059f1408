// The second-operand combobox: its list of headers, constants, document history and
// entered numbers, the typing filter, and how a chosen or typed text becomes the operand
// and runs a command that waits for it.
#include "ChildFrame.h"

#include "OperandFilter.h"
#include "TavikApp.h"

#include "engine/text.h"
#include "framework/Accelerators.h"
#include "framework/WinApp.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// The list as it starts, and again after Reinit list at the next focus gain.
constexpr const char* InitialOperandList[] = {
    "___Document_Bitboards_History",
    "__Files & Ranks__",
    "0x0101010101010101",
    "0x0202020202020202",
    "0x0404040404040404",
    "0x0808080808080808",
    "0x1010101010101010",
    "0x2020202020202020",
    "0x4040404040404040",
    "0x8080808080808080",
    "0x00000000000000FF",
    "0x000000000000FF00",
    "0x0000000000FF0000",
    "0x00000000FF000000",
    "0x000000FF00000000",
    "0x0000FF0000000000",
    "0x00FF000000000000",
    "0xFF00000000000000",
    "____Diagonals_____",
    "0x8040201008040201",
    "0x0102040810204080",
    "______Areas_______",
    "0x0000001818000000",
    "0x00003C3C3C3C0000",
    "0xFF818181818181FF",
    "0xFFFFC3C3C3C3FFFF",
    "0x55AA55AA55AA55AA",
    "0xAA55AA55AA55AA55",
    "0x00000000FFFFFFFF",
    "0xFFFFFFFF00000000",
    "0xF0F0F0F0F0F0F0F0",
    "0x0F0F0F0F0F0F0F0F",
    "__Entered_Numbers_",
};
static_assert(std::size(InitialOperandList) == 33);

// The two headers that Clear list leaves.
constexpr const char* ClearedOperandList[] = {"___Document-Bitboards - History",
                                              "_Entered Numbers_"};

// What FillOperandList re-selects when nothing is selected; no item has this text.
constexpr const char* DefaultReselect = "0x0101010101010101 - A-File";

bool isHeader(const std::string& text) { return !text.empty() && text[0] == '_'; }

} // namespace

void CChildFrame::AddDocumentHistory() {
    if (auto* app = dynamic_cast<CTavikApp*>(AfxGetApp()))
        app->AddDocumentHistory(m_wndOperandCombo);
}

void CChildFrame::FillOperandList() {
    CComboBox& combo = m_wndOperandCombo;
    std::string reselect = DefaultReselect;
    if (const int sel = combo.GetCurSel(); sel != CB_ERR) reselect = combo.GetLBText(sel);
    if (m_bReinitList) {
        m_bReinitList = false;
        for (const char* item : InitialOperandList)
            combo.AddString(item);
    }
    AddDocumentHistory();
    if (const int found = combo.FindStringExact(-1, reselect); found != CB_ERR)
        combo.SetCurSel(found);
}

// Takes the text as the operand without running anything; floating-point texts go to the
// end of the list, all others after the first header.
void CChildFrame::SetOperandFromText(const std::string& text) {
    m_strOperand = text;
    const ParsedText parsed = ParseBitboardText(text, -1, 0);
    m_operand = parsed.word;
    m_bOperandValid = true;
    CComboBox& combo = m_wndOperandCombo;
    int index = combo.FindStringExact(-1, text);
    if (index == CB_ERR)
        index = parsed.kind == PK_DOUBLE ? combo.AddString(text) : combo.InsertString(1, text);
    combo.SetCurSel(index);
    SetOperandEditText(text);
}

void CChildFrame::ForwardCharToOperandCombo(UINT ch) {
    m_wndOperandCombo.PostMessage(WM_CHAR, ch, 0);
}

void CChildFrame::DropDownOperandList() {
    m_wndOperandCombo.SetFocus();
    m_wndOperandCombo.ShowDropDown(TRUE);
}

// Sets the pending command only after the focus gain, which clears it.
void CChildFrame::ChooseOperandFor(UINT command) {
    DropDownOperandList();
    m_bCommandPending = true;
    m_nCommand = command;
}

void CChildFrame::OnOperandComboNotify(int code) {
    switch (code) {
    case CBN_SELCHANGE: m_bTyping = false; break;
    case CBN_SETFOCUS: OnOperandSetFocus(); break;
    case CBN_KILLFOCUS:
        m_nCommand = ID_OPERAND_PLACEHOLDER;
        m_bCommandPending = false;
        break;
    case CBN_EDITUPDATE:
        m_bTyping = true;
        if (!m_wndOperandCombo.GetDroppedState()) m_wndOperandCombo.ShowDropDown(TRUE);
        FilterTypedChar();
        break;
    case CBN_SELENDOK: TakeOperand(); break;
    case CBN_SELENDCANCEL: ReturnFocusToView(); break;
    default: break;
    }
}

// Refreshes the list and remembers the text shown; the operand value is not read again.
void CChildFrame::OnOperandSetFocus() {
    m_bCommandPending = false;
    m_bTyping = false;
    FillOperandList();
    CComboBox& combo = m_wndOperandCombo;
    if (const int sel = combo.GetCurSel(); sel != CB_ERR) {
        m_strOperand = combo.GetLBText(sel);
        combo.SetTopIndex(sel);
    } else {
        m_strOperand = OperandEditText();
    }
}

// Removes a character just typed left of the caret that no number text uses, with a beep;
// the caret stays where that character went in.
void CChildFrame::FilterTypedChar() {
    const DWORD sel = m_wndOperandCombo.GetEditSel();
    const auto filtered = FilterOperandText(OperandEditText(), LOWORD(sel), HIWORD(sel));
    if (!filtered) return;
    SetOperandEditText(filtered->text);
    m_wndOperandCombo.SetEditSel(filtered->caret, filtered->caret);
    MessageBeep(MB_SIMPLEBEEP);
}

// Reads the typed text or the chosen item as the operand and runs the waiting command. An
// empty text (everything typed erased, or nothing to choose in an emptied list) is taken as
// a header is: reading it would assign the word 0 that the user never chose.
void CChildFrame::TakeOperand() {
    CComboBox& combo = m_wndOperandCombo;
    if (m_bTyping) {
        m_strOperand = OperandEditText();
        if (!m_strOperand.empty()) {
            int index = combo.FindStringExact(-1, m_strOperand);
            if (index == CB_ERR) index = combo.AddString(m_strOperand);
            combo.SetCurSel(index);
        }
    } else {
        const int sel = combo.GetCurSel();
        m_strOperand = combo.GetLBText(sel == CB_ERR ? 0 : sel);
    }
    if (m_strOperand.empty() || isHeader(m_strOperand)) {
        ReturnFocusToView();
        m_bOperandValid = false;
        return;
    }
    m_operand = ParseBitboardText(m_strOperand, -1, m_dataType).word;
    m_bOperandValid = true;
    if (m_bCommandPending) {
        m_bCommandPending = false;
        PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_nCommand), 0), 0);
    }
    ReturnFocusToView();
}

// Posts the set-focus, so that a command posted by the same notification runs first.
void CChildFrame::ReturnFocusToView() { PostMessage(WM_SETFOCUS); }

std::string CChildFrame::OperandEditText() const { return m_wndOperandCombo.GetWindowText(); }

void CChildFrame::SetOperandEditText(const std::string& text) {
    m_wndOperandCombo.SetWindowText(text);
}

bool CChildFrame::OperandEditHasFocus() const {
    const QLineEdit* edit = m_wndOperandCombo.EditWidget();
    return edit && QApplication::focusWidget() == edit;
}

void CChildFrame::OnOperandClearList() {
    m_wndOperandCombo.ResetContent();
    for (const char* item : ClearedOperandList)
        m_wndOperandCombo.AddString(item);
}

void CChildFrame::OnOperandReinitList() {
    m_wndOperandCombo.ResetContent();
    m_bReinitList = true;
}

void CChildFrame::OnUpdateOperandList(CCmdUI* ui) {
    ui->Enable(m_wndOperandCombo.GetDroppedState() ? FALSE : TRUE);
}

// Leaves the edit field its own clipboard and undo keys; every other accelerator stays.
BOOL CChildFrame::PreTranslateMessage(MSG* msg) {
    if (IsEditControlKey(*msg) && OperandEditHasFocus()) return PassKeyToFocus(msg);
    return CMDIChildWnd::PreTranslateMessage(msg);
}
