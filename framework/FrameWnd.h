// Frame windows: the frame around views and control bars (a QMainWindow), the MDI main
// frame with its client area of child frames (a QMdiArea), and the MDI child frame (a
// QMdiSubWindow holding its own QMainWindow, so that child frames carry toolbars too).
//
// Command route of an MDI application: the active view, its document, the child frame,
// the application, then the main frame's own handlers.
#pragma once

#include "Wnd.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <string>
#include <vector>

class CControlBar;
class CDocument;
class CMenu;
class CView;
class CStatusBar;
class CMDIChildWnd;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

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

class CMDIFrameWnd : public CFrameWnd {
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // Creates the top-level window, its MDI client area and its menu bar, then sends
    // WM_CREATE. The menu comes from the menu resource with nIDResource.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE);

    QMdiArea* MdiArea() const { return m_mdiArea; }
    CMDIChildWnd* MDIGetActive() const;
    std::vector<CMDIChildWnd*> Children() const;
    void MDIActivate(CMDIChildWnd* child);
    void MDICascade();
    void MDITile(bool vertical);
    // The MDI client area in its own coordinates, the cascade step between two windows,
    // and the size of a child that asks for none.
    QRect ClientArea() const;
    int CascadeStep() const;
    QSize DefaultChildSize() const;
    // Puts a new child at the next cascade position, in the default size.
    void PlaceNewChild(QMdiSubWindow* sub);
    void MDIIconArrange();
    void MDINext(bool previous = false);

    CFrameWnd* GetActiveFrame() override;
    CView* GetActiveView() const override;
    // The MDI area's own keys, tried after the accelerators: Ctrl+F4 sends SC_CLOSE to the
    // active child, Ctrl+F6 SC_NEXTWINDOW and Ctrl+Shift+F6 SC_PREVWINDOW. Returns true when
    // the key was one of them and a child was active.
    bool TranslateMDISysAccel(UINT vk, bool shift, bool control, bool alt);
    bool OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra) override;
    void OnIdleUpdateCmdUI() override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void OnClose() override;
    void PostNcDestroy() override;

    // The menus shown while no child is active and while a child's document is active.
    void SetMenus(CMenu* defaultMenu);
    void ShowMenu(CMenu* menu);
    CMenu* DefaultMenu() const { return m_defaultMenu; }
    CMenu* ShownMenu() const { return m_shownMenu; }
    // Called by the MDI area when the active child changes.
    void OnChildActivated(CMDIChildWnd* child);

protected:
    QMdiArea* m_mdiArea = nullptr;
    CMenu* m_defaultMenu = nullptr;
    CMenu* m_shownMenu = nullptr;
    CMDIChildWnd* m_lastActive = nullptr;
    std::optional<QPoint> m_nextChildPos; // where the last child was placed

private:
    void handleWindowCommand(UINT id);
    friend class CMDIChildWnd;
};

class CMDIChildWnd : public CFrameWnd {
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // Creates the child frame in the main frame's MDI area, sends WM_CREATE, then creates
    // the view from the context. Returns FALSE if any step fails.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD style, CMDIFrameWnd* parent,
                           CCreateContext* context);

    CMDIFrameWnd* GetMDIFrame() const { return m_mdiFrame; }
    QMdiSubWindow* SubWindow() const { return m_subWindow; }
    void MDIActivate();
    // The menu shown in the main frame while this child is active.
    CMenu* m_hMenuShared = nullptr;

    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible) override;
    BOOL DestroyWindow() override;
    // WM_SYSCOMMAND: SC_CLOSE closes the window as its close box does, SC_NEXTWINDOW and
    // SC_PREVWINDOW activate the next and the previous window of the MDI area.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

protected:
    CMDIFrameWnd* m_mdiFrame = nullptr;
    QMdiSubWindow* m_subWindow = nullptr;
};
