// The frame window: the frame around views and control bars (a QMainWindow), and the base
// of the MDI main frame (MDIFrameWnd.h) and the MDI child frame (MDIChildWnd.h).
//
// Command route of an MDI application: the active view, its document, the child frame,
// the application, then the main frame's own handlers.
#pragma once

#include "Wnd.h"

#include <string>
#include <vector>

class CControlBar;
class CDocument;
class CMenu;
class CView;
class CStatusBar;
class QMainWindow;

struct CCreateContext {
    class CDocTemplate* m_pNewDocTemplate = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    QMainWindow* MainWindow() const { return m_mainWindow; }

    virtual CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view the commands go to: this frame, or the active MDI child.
    virtual CFrameWnd* GetActiveFrame() { return this; }

    // Routes: active view (which passes to its document), this frame, the application.
    bool OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra) override;

    // Control bars register here; their buttons are updated at idle time.
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    const std::vector<CControlBar*>& ControlBars() const { return m_controlBars; }
    void EnableDocking(DWORD alignments);
    // Docks the bar at the edge its own alignment names, in a row of its own.
    void DockControlBar(CControlBar* bar);
    // Updates the command state of every control bar (idle time).
    virtual void OnIdleUpdateCmdUI();

    // The status bar's message pane.
    void SetMessageText(const std::string& text);
    CStatusBar* GetMessageBar() const { return m_statusBar; }
    void SetStatusBar(CStatusBar* bar) { m_statusBar = bar; }

    // Caption built from the document title: "Title" for a child, "Doc - App" for the
    // main frame with FWS_ADDTOTITLE.
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    std::string m_strTitle;

    // Creates the view of a new frame from the context (document templates).
    CView* CreateView(CCreateContext* context);
    virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnClose() override;
    // Gives the focus to the active view: a frame does not keep the focus itself.
    void OnSetFocus(CWnd* old) override;

protected:
    QMainWindow* m_mainWindow = nullptr;
    CView* m_pActiveView = nullptr;
    std::vector<CControlBar*> m_controlBars;
    CStatusBar* m_statusBar = nullptr;
    DWORD m_dockAlignments = 0;
    friend class CView;
};
