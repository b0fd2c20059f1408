// The control bar: the base of the bars docked in a frame, the toolbar (ToolBar.h) and the
// status bar (StatusBar.h).
#pragma once

#include "Wnd.h"

#include <QString>

#include <string>

class CFrameWnd;

// Returns the text as a QString shared by every bar that shows it: each window's bars carry
// the same tooltips, and a copy per button and window would add up.
QString SharedBarText(const std::string& text);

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
