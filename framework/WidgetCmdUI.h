// Command-state objects that show what update handlers say on a Qt item: enabled, and
// checked (pressed) once a handler sets a check. Menu items (QAction) and toolbar buttons
// (QToolButton) share it.
#pragma once

#include "CmdTarget.h"

#include <QWidget>

#include <type_traits>

template <typename Item>
class WidgetCmdUI : public CCmdUI {
public:
    WidgetCmdUI(UINT id, Item* item) : CCmdUI(id), m_item(item) {}
    void Enable(BOOL on = TRUE) override {
        CCmdUI::Enable(on);
        // Leaves an item alone that already shows the state: the idle update runs after
        // every message, and setting even the same state walks the item's children.
        if constexpr (std::is_base_of_v<QWidget, Item>) {
            if (m_item->testAttribute(Qt::WA_ForceDisabled) != (on == 0))
                m_item->setEnabled(on != 0);
        } else {
            m_item->setEnabled(on != 0);
        }
    }
    void SetCheck(int check = 1) override {
        CCmdUI::SetCheck(check);
        if (!m_item->isCheckable()) m_item->setCheckable(true);
        if (m_item->isChecked() != (check != 0)) m_item->setChecked(check != 0);
    }

protected:
    Item* m_item;
};
