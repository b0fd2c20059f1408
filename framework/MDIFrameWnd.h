// The MDI main frame: a top-level frame whose client area (a QMdiArea) holds the child
// frames, with the menus of the active child's document and the window commands.
#pragma once

#include "FrameWnd.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

class CMDIChildWnd;
class CMenu;
class QMdiArea;
class QMdiSubWindow;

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
