// The toolbar: a bar of buttons built from a toolbar resource, with slots for controls.
#pragma once

#include "ControlBar.h"

#include <Qt>

#include <memory>

class CFrameWnd;
class QToolBar;
class ToolBarButton;
struct ToolBarResource;

// A toolbar: flat buttons from a toolbar resource with separators, an image strip,
// tooltips and status-bar prompts from the string table (the text after and before the
// '\n'), check states, and drop-down buttons whose arrow sends TBN_DROPDOWN to the owner
// frame (WM_NOTIFY with NMTOOLBAR::iItem = the button's command) instead of the command.
// Slots (SetButtonInfo with a width) reserve room over which a control is laid.
class CToolBar : public CControlBar {
public:
    CToolBar();
    ~CToolBar() override;

    BOOL CreateEx(CFrameWnd* parent, DWORD toolbarStyle, DWORD style, CRect borders = CRect(),
                  UINT id = AFX_IDW_TOOLBAR);
    BOOL LoadToolBar(const ToolBarResource& res);

    int CommandToIndex(UINT id) const; // -1 if missing
    UINT GetItemID(int index) const;
    int GetCount() const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    // Replaces the button at index by a slot of the given width for a control.
    void SetButtonInfo(int index, UINT id, UINT style, int width);
    // Item rectangle in the toolbar's client coordinates.
    void GetItemRect(int index, CRect* rect) const;
    // Puts a control's widget into the bar's row in place of the slot at index, as long as
    // the control (at least the slot); the items it spans give it their room.
    void PlaceControl(int index, CWnd* control);
    // Lays a control's widget on the bar at rect (the bar's client coordinates, as
    // GetItemRect gives them), above the items it covers, and shows it if it has
    // WS_VISIBLE. The bar's layout never moves it afterwards. Controls created with the bar
    // as parent call this.
    void PlaceControl(CWnd* control, const CRect& rect);

    // Replaces each run of buttons that the controls created on the bar hide completely by
    // one empty stretch of the same extent: every item keeps its rectangle, command and
    // style, and the hidden buttons stop costing a widget each. Such an item has no
    // Button() and takes no update; the controls stay where they are.
    void ShedCoveredButtons();
    void OnChildCreated(CWnd* child) override;

    // The TB_* messages used by the application: TB_COMMANDTOINDEX, TB_SETEXTENDEDSTYLE,
    // TB_GETRECT.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    QToolBar* Bar() const;
    // The button widget at index (tests click it).
    ToolBarButton* Button(int index) const;
    bool IsChecked(int index) const;
    bool IsEnabled(int index) const;
    DWORD GetExtendedStyle() const;

    void OnDestroy() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The edge a bar with this alignment style docks at (the top when none is given).
Qt::ToolBarArea ToolBarAreaOf(DWORD style);
