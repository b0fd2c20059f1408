// Control bars: toolbars built from toolbar resources and the status bar with its
// indicators, docked in a frame.
#pragma once

#include "Wnd.h"

#include <QString>
#include <Qt>

#include <memory>
#include <string>
#include <vector>

class CFrameWnd;
class QLabel;
class QToolBar;
class QToolButton;
class QStatusBar;
struct ToolBarResource;

class CControlBar : public CWnd {
public:
    // Passes WM_COMMAND and WM_NOTIFY of the controls on the bar to the bar's owner, the
    // frame, so that the frame's OnCommand and OnNotify see the control notifications.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Updates the state of every item through target's command route (idle time).
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;
    // Gives a control laid on the bar (a combobox, a slider) the tooltip and the fly-by
    // prompt of its control id, with CBRS_TOOLTIPS and CBRS_FLYBY as the buttons have
    // them; the pointer over any part of the control counts.
    void OnChildCreated(CWnd* child) override;
    DWORD GetBarStyle() const { return m_barStyle; }
    void SetBarStyle(DWORD style) { m_barStyle = style; }
    void EnableDocking(DWORD alignments) { m_dockAlignments = alignments; }
    DWORD DockAlignments() const { return m_dockAlignments; }

protected:
    DWORD m_barStyle = 0;
    DWORD m_dockAlignments = 0;
};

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

    // The TB_* messages used by the application: TB_COMMANDTOINDEX, TB_SETEXTENDEDSTYLE,
    // TB_GETRECT.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    QToolBar* Bar() const;
    // The button widget at index (tests click it).
    QToolButton* Button(int index) const;
    bool IsChecked(int index) const;
    bool IsEnabled(int index) const;
    DWORD GetExtendedStyle() const;

    void OnDestroy() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The status bar: a message pane (ID_SEPARATOR) and indicator panes whose texts come
// from the string table (CAP, NUM, SCRL) and show while their key state is on.
class CStatusBar : public CControlBar {
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CFrameWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT id = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* ids, int count);
    int GetCount() const;
    UINT GetItemID(int index) const;
    std::string GetPaneText(int index) const;
    void SetPaneText(int index, const std::string& text);
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    QStatusBar* Bar() const;
    // The label that shows a pane, and whether an indicator pane shows its text (tests).
    QLabel* PaneLabel(int index) const;
    bool IsPaneOn(int index) const;

    void OnDestroy() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The string-table texts of a command: the status-bar prompt (before the '\n') and the
// tooltip (after it); "" where the table has none.
std::string CommandPrompt(UINT id);
// The edge a bar with this alignment style docks at (the top when none is given).
Qt::ToolBarArea ToolBarAreaOf(DWORD style);
std::string CommandTooltip(UINT id);
// Shows text in the message pane of the nearest frame, from `from` outwards, that has a
// status bar; ShowIdleMessage shows the idle text (AFX_IDS_IDLEMESSAGE).
void ShowStatusText(CWnd* from, const std::string& text);
void ShowIdleMessage(CWnd* from);
