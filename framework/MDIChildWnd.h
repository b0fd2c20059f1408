// The MDI child frame: a QMdiSubWindow in the main frame's client area holding its own
// QMainWindow, so that child frames carry toolbars too.
#pragma once

#include "FrameWnd.h"

class CDocument;
class CMDIFrameWnd;
class CMenu;
class QMdiSubWindow;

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
