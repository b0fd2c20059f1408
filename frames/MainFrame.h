// The main window: three toolbars, the status bar, the square mapping of all boards (kept
// in the settings store) and the Constants popup under the Set-all button.
#pragma once

#include "engine/types.h"
#include "framework/MDIFrameWnd.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"

class CMainFrame : public CMDIFrameWnd {
public:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CToolBar m_wndBinaryBar;
    CToolBar m_wndUnaryBar;
    int m_mappingMode = MAP_LERF;

    int MapSquare(int s) const;
    void RedrawAllViews();
    void SetDropDownButton(UINT id);
    void OnShowConstantsMenu();

    int OnCreate() override;
    void OnDestroy() override;
    // Stores the current mode in the settings store, as the destruction of the window does.
    void StoreMapping();

protected:
    const MessageMap* GetMessageMap() const override;

private:
    template <int Mode>
    void OnMapping() {
        m_mappingMode = Mode;
        // Stores the choice at once: an end that never destroys the window (a lost display,
        // a kill) must not lose it.
        StoreMapping();
        RedrawAllViews();
    }
    template <int Mode>
    void OnUpdateMapping(CCmdUI* ui) {
        ui->SetCheck(m_mappingMode == Mode ? 1 : 0);
    }
};
