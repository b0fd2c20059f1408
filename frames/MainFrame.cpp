/*
 * Builds the main window's bars and holds the one square mapping mode. OnCreate creates, fills and
 * docks the bars, then reads the saved mode; from there a mapping command changes the mode, saves
 * it and invalidates the views. MapSquare turns square numbers into cells under that mode. The
 * constants popup is loaded afresh for each use.
 */
#include "MainFrame.h"

#include "TavikApp.h"

#include "engine/mapping.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/Menu.h"
#include "framework/View.h"
#include "resources/resources.h"

namespace {

constexpr DWORD MainBarStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                               CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
// WS_CHILD and WS_VISIBLE give 0x50000000, the gripper 0x00400000, CBRS_TOP 0x2800 and the last
// three flags 0x34, so a changed flag stops the build here.
static_assert(MainBarStyle == 0x50402834);

// The buttons that get a drop-down arrow, in the order they are given one.
constexpr UINT DropDownButtons[] = {
    ID_BINARY_ASSIGN, ID_BINARY_ADD,    ID_BINARY_SUB,      ID_BINARY_MUL,      ID_BINARY_DIV,
    ID_BINARY_MOD,    ID_BINARY_MULH,   ID_BINARY_AND,      ID_BINARY_ANDNOT,   ID_BINARY_OR,
    ID_BINARY_XOR,    ID_BOARD_SET_ALL, ID_UNARY_INCREMENT, ID_UNARY_DECREMENT, ID_UNARY_NEGATE,
    ID_SHIFT_RIGHT_1, ID_SHIFT_LEFT_1,  ID_SHIFT_LEFT_8,    ID_SHIFT_RIGHT_8,
};

// OnCreate passes the count 4 by hand, so a pane added here has to be counted there too.
constexpr UINT Indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                               ID_INDICATOR_SCRL};

} // namespace

// Each mode needs two entries, one to choose it and one to set its check mark. The map is static
// because only its address is returned.
const MessageMap* CMainFrame::GetMessageMap() const {
    static const MessageMap map{
        nullptr,
        {
            Command<&CMainFrame::OnMapping<MAP_LERF>>(ID_MAPPING_LERF),
            Command<&CMainFrame::OnMapping<MAP_BERF>>(ID_MAPPING_BERF),
            Command<&CMainFrame::OnMapping<MAP_LEFR>>(ID_MAPPING_LEFR),
            Command<&CMainFrame::OnMapping<MAP_BEFR>>(ID_MAPPING_BEFR),
            Command<&CMainFrame::OnMapping<MAP_LERBEF>>(ID_MAPPING_LERBEF),
            Command<&CMainFrame::OnMapping<MAP_BERLEF>>(ID_MAPPING_BERLEF),
            Command<&CMainFrame::OnMapping<MAP_LEFBER>>(ID_MAPPING_LEFBER),
            Command<&CMainFrame::OnMapping<MAP_BEFLER>>(ID_MAPPING_BEFLER),
            UpdateUI<&CMainFrame::OnUpdateMapping<MAP_LERF>>(ID_MAPPING_LERF),
            UpdateUI<&CMainFrame::OnUpdateMapping<MAP_BERF>>(ID_MAPPING_BERF),
            UpdateUI<&CMainFrame::OnUpdateMapping<MAP_LEFR>>(ID_MAPPING_LEFR),
            UpdateUI<&CMainFrame::OnUpdateMapping<MAP_BEFR>>(ID_MAPPING_BEFR),
            UpdateUI<&CMainFrame::OnUpdateMapping<MAP_LERBEF>>(ID_MAPPING_LERBEF),
            UpdateUI<&CMainFrame::OnUpdateMapping<MAP_BERLEF>>(ID_MAPPING_BERLEF),
            UpdateUI<&CMainFrame::OnUpdateMapping<MAP_LEFBER>>(ID_MAPPING_LEFBER),
            UpdateUI<&CMainFrame::OnUpdateMapping<MAP_BEFLER>>(ID_MAPPING_BEFLER),
            Command<&CMainFrame::OnShowConstantsMenu>(ID_SHOW_CONSTANTS_MENU),
        }};
    return &map;
}

int CMainFrame::MapSquare(int s) const { return MapSquareToCell(m_mappingMode, s); }

int CMainFrame::OnCreate() {
    if (CMDIFrameWnd::OnCreate() == -1) return -1;
    const struct {
        CToolBar& bar;
        UINT id;
        const char* caption;
    } bars[] = {
        {m_wndToolBar, IDR_MAINFRAME, "Toolbar"},
        {m_wndBinaryBar, IDR_BINARY_BAR, "Binary Operands"},
        {m_wndUnaryBar, IDR_UNARY_BAR, "Unary Operands"},
    };
    for (const auto& b : bars) {
        if (!b.bar.CreateEx(this, TBSTYLE_FLAT, MainBarStyle, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
            !b.bar.LoadToolBar(res::ToolBar(b.id)))
            return -1;
    }
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(Indicators, 4))
        return -1;
    for (const auto& b : bars)
        b.bar.SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    m_wndBinaryBar.SetWindowText("Binary Operands");
    m_wndUnaryBar.SetWindowText("Unary Operands");
    m_wndToolBar.SetWindowText("Toolbar");
    // Buttons are found by their command, so the bars must be loaded by now.
    for (const UINT id : DropDownButtons)
        SetDropDownButton(id);
    for (const auto& b : bars)
        b.bar.EnableDocking(CBRS_ALIGN_ANY);
    // The frame and its bars must both allow docking before DockControlBar is called.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    DockControlBar(&m_wndUnaryBar);
    DockControlBar(&m_wndBinaryBar);
    // The mask keeps any stored number within 0 to 7: 9 becomes 1, and a missing entry gives 0.
    m_mappingMode = TheApp().GetProfileInt("Mapping", "mode", 0) & 7;
    return 0;
}

void CMainFrame::OnDestroy() {
    StoreMapping();
    CMDIFrameWnd::OnDestroy();
}

// Section and key must match those that OnCreate reads, or the choice is lost at the next start.
void CMainFrame::StoreMapping() { TheApp().WriteProfileInt("Mapping", "mode", m_mappingMode); }

void CMainFrame::SetDropDownButton(UINT id) {
    for (CToolBar* bar : {&m_wndBinaryBar, &m_wndUnaryBar}) {
        // The index is negative on a bar without this command, so only a bar that has the button
        // changes; the OR keeps its other style bits.
        const int index = static_cast<int>(bar->SendMessage(TB_COMMANDTOINDEX, id));
        if (index >= 0) bar->SetButtonStyle(index, bar->GetButtonStyle(index) | TBSTYLE_DROPDOWN);
    }
}

// Only marks the views; the painting itself follows later.
void CMainFrame::RedrawAllViews() {
    for (CDocTemplate* tmpl : TheApp().DocTemplates())
        for (CDocument* doc : tmpl->Documents())
            for (CView* view : doc->Views())
                view->Invalidate(TRUE);
}

void CMainFrame::OnShowConstantsMenu() {
    CMenu menu;
    if (!menu.LoadMenu(res::Menu(IDR_CONSTANTS_MENU))) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    CRect rect;
    // The rectangle comes in the bar's own coordinates, but the popup wants screen ones: with the
    // bar's client area at (300, 80), a button with left 120 and bottom 22 opens the menu at (420,
    // 102).
    m_wndUnaryBar.SendMessage(TB_GETRECT, ID_BOARD_SET_ALL, reinterpret_cast<LPARAM>(&rect));
    m_wndUnaryBar.ClientToScreen(&rect);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_VERTICAL, rect.left,
                          rect.bottom, this, &rect);
    // Comes after the tracking, because the popup belongs to this menu and goes with it.
    menu.DestroyMenu();
}
