// The child frame's creation, its data type and its FEN box; the operand box is in
// OperandCombo.cpp, the binary commands and the timer in AutoOperation.cpp.
#include "ChildFrame.h"

#include "TavikApp.h"

#include "framework/View.h"
#include "framework/WinApp.h"
#include "resources/resources.h"

namespace {

// Both bars share these bits and differ only in their side, CBRS_TOP or CBRS_LEFT.
constexpr DWORD BarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
constexpr DWORD OperandBarStyle = BarStyle | CBRS_TOP;
constexpr DWORD FenBarStyle = BarStyle | CBRS_LEFT;
// Pins the combined bits, so a changed style constant stops the build instead of altering the
// bars.
static_assert(OperandBarStyle == 0x50002834 && FenBarStyle == 0x50001434);

// The operand box also accepts typed text (CBS_DROPDOWN), while the FEN box only offers its list
// (CBS_DROPDOWNLIST). Neither has CBS_SORT, so entries stay where they are inserted.
constexpr DWORD OperandComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN;
constexpr DWORD FenComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD SliderStyle = WS_CHILD | WS_VISIBLE | WS_THICKFRAME | TBS_AUTOTICKS;
static_assert(OperandComboStyle == 0x50200002 && FenComboStyle == 0x50200003 &&
              SliderStyle == 0x50040001);

// The second entry is no placement, yet choosing it takes the same path as the others: its text
// goes into m_strFen and ID_OP_FEN_SELECTED is posted.
constexpr const char* InitialFenEntries[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - KQkq",
    "Clear local Fen",
};

CFont* appFont() {
    // Gives null when the application object is not a CTavikApp.
    auto* app = dynamic_cast<CTavikApp*>(AfxGetApp());
    return app ? &app->m_font : nullptr;
}

// Returns the rectangle of the button with the command, or false when the bar has none.
bool buttonRect(const CToolBar& bar, UINT id, CRect* rect) {
    const int index = bar.CommandToIndex(id);
    // Leaves *rect untouched on failure; OnCreate relies on this to keep its preset rectangle for
    // the operand box.
    if (index < 0) return false;
    bar.GetItemRect(index, rect);
    return true;
}

} // namespace

const MessageMap* CChildFrame::GetMessageMap() const {
    using F = CChildFrame;
    // clang-format off
    static const MessageMap map{nullptr, {
        Command<&F::OnFenDropDown>(ID_FEN_DROPDOWN),
        Command<&F::OnType<DT_FLOAT>>(ID_TYPE_FLOAT),
        Command<&F::OnType<DT_INT64>>(ID_TYPE_INT64),
        Command<&F::OnType<DT_SIMD32>>(ID_TYPE_SIMD32),
        Command<&F::OnType<DT_SIMD16>>(ID_TYPE_SIMD16),
        Command<&F::OnType<DT_SIMD8>>(ID_TYPE_SIMD8),
        UpdateUI<&F::OnUpdateType<DT_FLOAT>>(ID_TYPE_FLOAT),
        UpdateUI<&F::OnUpdateType<DT_INT64>>(ID_TYPE_INT64),
        UpdateUI<&F::OnUpdateType<DT_SIMD32>>(ID_TYPE_SIMD32),
        UpdateUI<&F::OnUpdateType<DT_SIMD16>>(ID_TYPE_SIMD16),
        UpdateUI<&F::OnUpdateType<DT_SIMD8>>(ID_TYPE_SIMD8),

        Command<&F::OnOperandDropDown>(ID_OPERAND_DROPDOWN),
        Command<&F::OnOperandChooseAssign>(ID_OPERAND_CHOOSE_ASSIGN),
        Command<&F::OnOperandClearList>(ID_OPERAND_CLEAR_LIST),
        Command<&F::OnOperandReinitList>(ID_OPERAND_REINIT_LIST),
        Command<&F::OnOperandFix>(ID_OPERAND_FIX),
        UpdateUI<&F::OnUpdateOperandList>(ID_OPERAND_CLEAR_LIST),
        UpdateUI<&F::OnUpdateOperandList>(ID_OPERAND_REINIT_LIST),
        UpdateUI<&F::OnUpdateOperandFix>(ID_OPERAND_FIX),

        Command<&F::OnBinary<ID_OP_ADD>>(ID_BINARY_ADD),
        Command<&F::OnBinary<ID_OP_SUB>>(ID_BINARY_SUB),
        Command<&F::OnBinary<ID_OP_MUL>>(ID_BINARY_MUL),
        Command<&F::OnBinary<ID_OP_MULH>>(ID_BINARY_MULH),
        Command<&F::OnBinary<ID_OP_DIV>>(ID_BINARY_DIV),
        Command<&F::OnBinary<ID_OP_MOD>>(ID_BINARY_MOD),
        Command<&F::OnBinary<ID_OP_AND>>(ID_BINARY_AND),
        Command<&F::OnBinary<ID_OP_ANDNOT>>(ID_BINARY_ANDNOT),
        Command<&F::OnBinary<ID_OP_OR>>(ID_BINARY_OR),
        Command<&F::OnBinary<ID_OP_XOR>>(ID_BINARY_XOR),
        Command<&F::OnBinaryAssign>(ID_BINARY_ASSIGN),
        Command<&F::OnAutoRepeat>(ID_AUTO_REPEAT),
        UpdateUI<&F::OnUpdateBinary<ID_OP_ADD>>(ID_BINARY_ADD),
        UpdateUI<&F::OnUpdateBinary<ID_OP_SUB>>(ID_BINARY_SUB),
        UpdateUI<&F::OnUpdateBinary<ID_OP_MUL>>(ID_BINARY_MUL),
        UpdateUI<&F::OnUpdateBinary<ID_OP_MULH>>(ID_BINARY_MULH),
        UpdateUI<&F::OnUpdateDivision<ID_OP_DIV>>(ID_BINARY_DIV),
        UpdateUI<&F::OnUpdateDivision<ID_OP_MOD>>(ID_BINARY_MOD),
        UpdateUI<&F::OnUpdateBinary<ID_OP_AND>>(ID_BINARY_AND),
        UpdateUI<&F::OnUpdateBinary<ID_OP_ANDNOT>>(ID_BINARY_ANDNOT),
        UpdateUI<&F::OnUpdateBinary<ID_OP_OR>>(ID_BINARY_OR),
        UpdateUI<&F::OnUpdateBinary<ID_OP_XOR>>(ID_BINARY_XOR),
        UpdateUI<&F::OnUpdateBinary<ID_OP_ASSIGN>>(ID_BINARY_ASSIGN),
        UpdateUI<&F::OnUpdateAnimated<ID_UNARY_DECREMENT>>(ID_UNARY_DECREMENT),
        UpdateUI<&F::OnUpdateAnimated<ID_UNARY_INCREMENT>>(ID_UNARY_INCREMENT),
        UpdateUI<&F::OnUpdateAutoStop>(ID_AUTO_STOP),
        UpdateUI<&F::OnUpdateAutoRepeat>(ID_AUTO_REPEAT),
        Notify<&F::OnToolbarDropDown>(TBN_DROPDOWN, AFX_IDW_TOOLBAR, AFX_IDW_TOOLBAR),
    }};
    // clang-format on
    return &map;
}

// Creates the bars first, because the boxes and the slider are placed over the rectangles of the
// loaded buttons. A failing base class, bar or operand box ends creation with -1; the FEN box and
// the slider are simply left out when their bar has no such button. The buttons are shed last,
// after the rectangles have been read.
int CChildFrame::OnCreate() {
    if (CMDIChildWnd::OnCreate() == -1) return -1;
    // The order of the || operands matters: buttons are loaded only into a bar that was created.
    // Both bars use the id AFX_IDW_TOOLBAR, so the single TBN_DROPDOWN entry of the message map
    // serves the arrows of both.
    if (!m_wndOperandBar.CreateEx(this, TBSTYLE_FLAT, OperandBarStyle, CRect(0, 0, 0, 0),
                                  AFX_IDW_TOOLBAR) ||
        !m_wndOperandBar.LoadToolBar(res::ToolBar(IDR_OPERAND_BAR)))
        return -1;
    if (!m_wndFenBar.CreateEx(this, TBSTYLE_FLAT, FenBarStyle, CRect(0, 0, 0, 0),
                              AFX_IDW_TOOLBAR) ||
        !m_wndFenBar.LoadToolBar(res::ToolBar(IDR_FEN_BAR)))
        return -1;

    // The operand box covers its slot, the eight placeholders and the end slot; its height
    // includes the dropped list.
    CRect rect(210, 0, 430, 280);
    // A slot starting at (210, 0) gives right = 490 and bottom = 220. Without the slot the preset
    // rectangle stands, 220 wide and 280 high.
    if (buttonRect(m_wndOperandBar, IDC_OPERAND_COMBO, &rect)) {
        rect.right = rect.left + 280;
        rect.bottom = rect.top + 220;
    }
    // Replaces the right edge set above, so the width of 280 counts only when the end slot is
    // missing.
    if (CRect end; buttonRect(m_wndOperandBar, ID_OPERAND_PLACEHOLDER_END, &end))
        rect.right = end.right;
    if (!m_wndOperandCombo.Create(OperandComboStyle, rect, &m_wndOperandBar, IDC_OPERAND_COMBO))
        return -1;
    m_wndOperandCombo.SetFont(appFont(), TRUE);
    m_wndOperandCombo.InitStorage(256, 32);
    m_wndOperandCombo.SetDroppedWidth(280);
    m_wndOperandCombo.SetExtendedUI(TRUE);
    // Needs the box to exist already, hence after Create.
    FillOperandList();

    if (CRect fen; buttonRect(m_wndFenBar, IDC_FEN_COMBO, &fen)) {
        fen.bottom = fen.top + 320;
        m_wndFenCombo.Create(FenComboStyle, fen, &m_wndFenBar, IDC_FEN_COMBO);
        m_wndFenCombo.InitStorage(64, 64);
        m_wndFenCombo.SetDroppedWidth(480);
        m_wndFenCombo.SetFont(appFont(), TRUE);
        m_wndFenCombo.SetExtendedUI(TRUE);
        // Set only here; AddFenEntry and OnFenDropDown do nothing while it is false.
        m_bFenCombo = true;
        for (const char* entry : InitialFenEntries)
            m_wndFenCombo.AddString(entry);
    }

    if (CRect slot; buttonRect(m_wndOperandBar, ID_AUTO_SPEED, &slot)) {
        // Widens the slot by 68 in all: one from 100 to 123 becomes 112 to 203. The slider reaches
        // past its button on the right and ends 2 above its lower edge.
        slot.left += 12;
        slot.right += 80;
        slot.bottom -= 2;
        m_wndSpeedSlider.Create(SliderStyle, slot, &m_wndOperandBar, ID_AUTO_SPEED);
        // The range comes before the position, because a trackbar clamps a position to the range
        // it has at that moment.
        m_wndSpeedSlider.SetRange(SpeedMin, SpeedMax, FALSE);
        // The slider runs against the value: a higher m_nSpeed gives a lower position. OnNotify
        // undoes this with the same SpeedSliderSum, so the two lines must change together.
        m_wndSpeedSlider.SetPos(SpeedSliderSum - m_nSpeed);
        m_wndSpeedSlider.SetTicFreq(100);
    }

    // With this style a drop-down button shows a separate arrow; clicking the arrow sends
    // TBN_DROPDOWN to OnToolbarDropDown, while the button itself still sends its command.
    for (CToolBar* bar : {&m_wndOperandBar, &m_wndFenBar})
        bar->SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    // Adds the arrow to Assign and keeps its other style bits. OnToolbarDropDown answers that
    // arrow by posting ID_OPERAND_CHOOSE_ASSIGN.
    if (const int assign = m_wndOperandBar.CommandToIndex(ID_BINARY_ASSIGN); assign >= 0)
        m_wndOperandBar.SetButtonStyle(assign,
                                       m_wndOperandBar.GetButtonStyle(assign) | TBSTYLE_DROPDOWN);
    // The boxes hide their slots' buttons for good; every window would pay for them.
    for (CToolBar* bar : {&m_wndOperandBar, &m_wndFenBar})
        bar->ShedCoveredButtons();
    return 0;
}

void CChildFrame::SetDataType(DataType type) {
    // Stored before the windows are invalidated, so that the repaints read the new type. Choosing
    // the current type again repaints as well.
    m_dataType = type;
    Invalidate(TRUE);
    for (CWnd* child : m_children)
        child->Invalidate(TRUE);
}

// Compares bytes, not the list's case-blind search: letter case is meaningful in a FEN
// placement, and the position with the colours swapped is another position.
void CChildFrame::AddFenEntry(const std::string& text) {
    if (!m_bFenCombo) return;
    // A text already listed keeps its place; a new one goes to the top, above the initial entries.
    for (int i = 0; i < m_wndFenCombo.GetCount(); ++i)
        if (m_wndFenCombo.GetLBText(i) == text) return;
    m_wndFenCombo.InsertString(0, text);
}

void CChildFrame::OnFenDropDown() {
    if (!m_bFenCombo) return;
    m_wndFenCombo.SetFocus();
    m_wndFenCombo.ShowDropDown(TRUE);
}

// Leaves reading the chosen text into the word to the view, after this notification.
void CChildFrame::OnFenComboNotify(int code) {
    // CBN_SELENDOK means the user accepted an entry; browsing the list or cancelling it arrives
    // under other codes and changes nothing.
    if (code != CBN_SELENDOK) return;
    const int sel = m_wndFenCombo.GetCurSel();
    // With nothing selected, GetCurSel is negative and entry 0 is taken. The text waits in
    // m_strFen until the posted command is handled, so a second choice made before then replaces
    // it.
    m_strFen = m_wndFenCombo.GetLBText(sel < 0 ? 0 : sel);
    PostMessage(WM_COMMAND, MAKEWPARAM(ID_OP_FEN_SELECTED, 0), 0);
    SetFocus();
}

// Takes the notifications of the two comboboxes before the command route sees them.
BOOL CChildFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Control notifications carry the control's handle here; menu commands and the commands this
    // class posts to itself carry 0 and skip the block.
    if (lParam != 0) {
        // HIWORD is unsigned, so the cast restores negative codes: 0xFFFF becomes -1.
        const int code = static_cast<std::int16_t>(HIWORD(wParam));
        if (LOWORD(wParam) == IDC_OPERAND_COMBO) OnOperandComboNotify(code);
        if (LOWORD(wParam) == IDC_FEN_COMBO) OnFenComboNotify(code);
    }
    // Runs for the combobox notifications too, so handling them above does not take them from the
    // base class.
    return CMDIChildWnd::OnCommand(wParam, lParam);
}

// Reads the speed from the slider whenever it reports, while it moves and redraws.
BOOL CChildFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        hdr && hdr->idFrom == ID_AUTO_SPEED)
        m_nSpeed = SpeedSliderSum - m_wndSpeedSlider.GetPos();
    return CMDIChildWnd::OnNotify(wParam, lParam, result);
}
