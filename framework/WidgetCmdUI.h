// Command-state objects that show what update handlers say on a Qt item: enabled, and
// checked (pressed) once a handler sets a check. Menu items (QAction) and toolbar buttons
// (QToolButton) share it.
#pragma once

#include "CmdTarget.h"

template <typename Item>
class WidgetCmdUI : public CCmdUI {
public:
    WidgetCmdUI(UINT id, Item* item) : CCmdUI(id), m_item(item) {}
    void Enable(BOOL on = TRUE) override {
        CCmdUI::Enable(on);
        m_item->setEnabled(on != 0);
    }
    void SetCheck(int check = 1) override {
        CCmdUI::SetCheck(check);
        m_item->setCheckable(true);
        m_item->setChecked(check != 0);
    }

protected:
    Item* m_item;
};
