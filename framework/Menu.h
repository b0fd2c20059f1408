// Menus built from menu resources: the main window's menu bar, popups tracked at a screen
// point, and command-state updates run just before a menu opens.
#pragma once

#include "Resources.h"

#include <QPointer>

#include <memory>
#include <string>

class CCmdTarget;
class CWnd;
class QMenu;
class QMenuBar;
class QAction;

class CMenu {
public:
    CMenu();
    ~CMenu();

    // Builds the menu's popups (not yet shown anywhere).
    BOOL LoadMenu(const MenuResource& res);
    BOOL DestroyMenu();
    // The popup at a top-level position (for tracked popups and the Window menu).
    CMenu* GetSubMenu(int pos);
    int GetMenuItemCount() const;
    QMenu* Popup() const { return m_popup; }

    // Puts the popups into the menu bar (clearing what it showed). Commands go to owner's
    // WM_COMMAND; the items' states come from owner's route just before a popup opens.
    void AttachToMenuBar(QMenuBar* bar, CWnd* owner);
    // Shows this popup with its top-left corner at the screen point; returns when it
    // closes. The chosen command is posted to owner as WM_COMMAND.
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const CRect* exclude = nullptr);

    // Runs the update handlers of the popup's items through target's route (menus do
    // this when they open; tests call it directly).
    static void UpdateMenuItems(QMenu* menu, CCmdTarget* target);
    // The action of a command anywhere in this menu, or nullptr.
    QAction* FindCommand(UINT id) const;
    // The top-level popups by their text (without '&').
    QMenu* FindPopup(const std::string& text) const;
    // Appends an item to popup, a menu built by a CMenu: choosing it posts its command to
    // that menu's owner like the loaded items (the Window menu's list of windows).
    static QAction* AppendItem(QMenu* popup, const std::string& text, UINT id);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
    QMenu* m_popup = nullptr; // set for a sub-menu obtained through GetSubMenu
};
