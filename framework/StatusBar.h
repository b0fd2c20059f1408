// The status bar with its indicators, and the prompts that menus and bars show in it.
#pragma once

#include "ControlBar.h"

#include <memory>
#include <string>

class CFrameWnd;
class QLabel;
class QStatusBar;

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
std::string CommandTooltip(UINT id);
// Shows text in the message pane of the nearest frame, from `from` outwards, that has a
// status bar; ShowIdleMessage shows the idle text (AFX_IDS_IDLEMESSAGE).
void ShowStatusText(CWnd* from, const std::string& text);
void ShowIdleMessage(CWnd* from);
