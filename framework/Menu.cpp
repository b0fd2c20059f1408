// Menus: one QMenu per popup and one QAction per item, the command number in the action's
// data. Items post their command to the menu's owner; no QAction gets a shortcut, since
// keys take the key path of Accelerators.cpp.
#include "Menu.h"

#include "StatusBar.h"
#include "WidgetCmdUI.h"
#include "Wnd.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>

namespace {

// The window that a menu tree's commands go to, shared by all popups of one loaded menu.
struct Binding {
    HWND owner = 0;
};

constexpr const char* BindingProperty = "tavikMenuBinding";
// Commands from here up (system commands, the Window menu's list of windows) stay enabled
// without a handler.
constexpr UINT FirstSystemCommand = 0xF000;

CWnd* ownerOf(const Binding* binding) {
    return binding ? CWnd::FromHandle(binding->owner) : nullptr;
}

Binding* bindingOf(const QMenu* menu) {
    return menu ? static_cast<Binding*>(menu->property(BindingProperty).value<void*>()) : nullptr;
}

// Resource texts and Qt share the notation: '&' before the mnemonic, "&&" for '&', and
// the text after '\t' drawn right-aligned as the shortcut text.
QString menuText(const std::string& text) { return QString::fromStdString(text); }

std::string withoutMnemonics(const QString& text) {
    const std::string s = text.toStdString();
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') out += '&', ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

UINT commandOf(const QAction* action) {
    bool ok = false;
    const UINT id = action->data().toUInt(&ok);
    return ok ? id : 0;
}

// Applies update handlers' states to one menu item; menu items can also change text.
class MenuCmdUI : public WidgetCmdUI<QAction> {
public:
    using WidgetCmdUI::WidgetCmdUI;
    void SetText(const char* text) override {
        CCmdUI::SetText(text);
        m_item->setText(menuText(text ? text : ""));
    }
    // Only a checked item is checkable: a checkable item shows an empty box while
    // unchecked, where the window system shows nothing.
    void SetCheck(int check = 1) override {
        CCmdUI::SetCheck(check); // NOLINT(bugprone-parent-virtual-call): replaces the base's box
        m_item->setCheckable(check != 0);
        m_item->setChecked(check != 0);
    }
};

// The prompt of an item: its command's string, nothing for separators and sub-menus.
void showPromptOf(const QAction* action, Binding* binding) {
    const UINT id = action->isSeparator() || action->menu() ? 0 : commandOf(action);
    ShowStatusText(ownerOf(binding), id ? CommandPrompt(id) : std::string());
}

// Qt reports no hover over disabled items, whose prompts the window system shows too: the
// pointer's item is looked up on every move.
class PromptFilter : public QObject {
public:
    PromptFilter(QMenu* menu, Binding* binding) : QObject(menu), m_menu(menu), m_binding(binding) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) m_last = nullptr;
        if (e->type() != QEvent::MouseMove) return false;
        const QAction* action =
            m_menu->actionAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (action && action != m_last) showPromptOf(action, m_binding);
        m_last = action;
        return false;
    }

private:
    QMenu* m_menu;
    Binding* m_binding;
    const QAction* m_last = nullptr;
};

void connectPopup(QMenu* menu, Binding* binding) {
    menu->installEventFilter(new PromptFilter(menu, binding));
    menu->setProperty(BindingProperty, QVariant::fromValue(static_cast<void*>(binding)));
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [menu, binding] { CMenu::UpdateMenuItems(menu, ownerOf(binding)); });
    // The prompt goes back to idle when the whole menu closes, not when a sub-menu does.
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu, binding] {
        const auto* parentMenu = qobject_cast<QMenu*>(menu->parentWidget());
        if (!parentMenu || !parentMenu->isVisible()) ShowIdleMessage(ownerOf(binding));
    });
    // A popup's own title clears the prompt only while a menu is open; the pointer resting
    // on the menu bar leaves the status line alone.
    QObject::connect(menu->menuAction(), &QAction::hovered, menu, [menu, binding] {
        if (menu->isVisible() || QApplication::activePopupWidget())
            ShowStatusText(ownerOf(binding), std::string());
    });
}

QMenu* buildPopup(const MenuRes& res, QWidget* parent, Binding* binding) {
    auto* menu = new QMenu(menuText(res.text), parent);
    connectPopup(menu, binding);
    for (const MenuRes& child : res.children) {
        if (child.IsSeparator())
            menu->addSeparator();
        else if (child.IsPopup())
            menu->addMenu(buildPopup(child, menu, binding));
        else
            CMenu::AppendItem(menu, child.text, child.id);
    }
    return menu;
}

QAction* findIn(const QMenu* menu, UINT id) {
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            if (QAction* found = findIn(action->menu(), id)) return found;
        } else if (!action->isSeparator() && commandOf(action) == id) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

struct CMenu::Impl {
    Binding ownBinding;             // used by a loaded menu
    Binding* binding = &ownBinding; // a sub-menu wrapper shares its loaded menu's
    std::vector<QMenu*> popups;     // the loaded menu's top-level popups, owned
    std::vector<std::unique_ptr<CMenu>> subMenus;

    std::vector<QMenu*> level(const QMenu* popup) const {
        if (!popup) return popups;
        std::vector<QMenu*> menus;
        for (QAction* action : popup->actions())
            if (action->menu()) menus.push_back(action->menu());
        return menus;
    }
};

CMenu::CMenu() : m(std::make_unique<Impl>()) {}

CMenu::~CMenu() { DestroyMenu(); }

BOOL CMenu::LoadMenu(const MenuResource& res) {
    DestroyMenu();
    if (m_popup) return FALSE;
    for (const MenuRes& popup : res.popups)
        m->popups.push_back(buildPopup(popup, nullptr, m->binding));
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    m->subMenus.clear();
    for (QMenu* popup : m->popups)
        delete popup;
    m->popups.clear();
    return TRUE;
}

CMenu* CMenu::GetSubMenu(int pos) {
    QMenu* menu = nullptr;
    if (m_popup) {
        const QList<QAction*> actions = m_popup->actions();
        if (pos >= 0 && pos < actions.size()) menu = actions[pos]->menu();
    } else if (pos >= 0 && pos < static_cast<int>(m->popups.size())) {
        menu = m->popups[static_cast<std::size_t>(pos)];
    }
    if (!menu) return nullptr;
    for (const auto& sub : m->subMenus)
        if (sub->m_popup == menu) return sub.get();
    auto sub = std::make_unique<CMenu>();
    sub->m_popup = menu;
    sub->m->binding = bindingOf(menu);
    m->subMenus.push_back(std::move(sub));
    return m->subMenus.back().get();
}

int CMenu::GetMenuItemCount() const {
    return m_popup ? static_cast<int>(m_popup->actions().size())
                   : static_cast<int>(m->popups.size());
}

void CMenu::AttachToMenuBar(QMenuBar* bar, CWnd* owner) {
    m->binding->owner = owner ? owner->m_hWnd : 0;
    if (!bar) return;
    bar->clear();
    if (m_popup) {
        bar->addMenu(m_popup);
        return;
    }
    for (QMenu* popup : m->popups)
        bar->addMenu(popup);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const CRect* exclude) {
    QMenu* menu = m_popup;
    std::unique_ptr<QMenu> whole;
    if (!menu) {
        // A loaded menu tracked as a whole shows its popups as sub-menus.
        whole = std::make_unique<QMenu>();
        connectPopup(whole.get(), m->binding);
        for (QMenu* popup : m->popups)
            whole->addMenu(popup);
        menu = whole.get();
    }
    QPoint pos(x, y);
    const QSize size = menu->sizeHint();
    // Keeps the excluded rectangle clear when the menu does not fit below or beside it.
    if (const QScreen* screen = QGuiApplication::screenAt(pos); screen && exclude) {
        const QRect avail = screen->availableGeometry();
        if ((flags & TPM_VERTICAL) && pos.y() + size.height() > avail.y() + avail.height())
            pos.setY(exclude->top - size.height());
        else if (!(flags & TPM_VERTICAL) && pos.x() + size.width() > avail.x() + avail.width())
            pos.setX(exclude->left - size.width());
    }
    Binding* binding = m->binding;
    const HWND previous = binding->owner;
    binding->owner = owner ? owner->m_hWnd : 0;
    menu->exec(pos);
    binding->owner = previous;
    return TRUE;
}

void CMenu::UpdateMenuItems(QMenu* menu, CCmdTarget* target) {
    if (!menu) return;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu()) continue;
        const UINT id = commandOf(action);
        if (id == 0) continue;
        MenuCmdUI ui(id, action);
        ui.DoUpdate(target, id < FirstSystemCommand);
    }
}

QAction* CMenu::FindCommand(UINT id) const {
    if (m_popup) return findIn(m_popup, id);
    for (const QMenu* popup : m->popups)
        if (QAction* found = findIn(popup, id)) return found;
    return nullptr;
}

QMenu* CMenu::FindPopup(const std::string& text) const {
    for (QMenu* menu : m->level(m_popup))
        if (withoutMnemonics(menu->title()) == text) return menu;
    return nullptr;
}

QAction* CMenu::AppendItem(QMenu* popup, const std::string& text, UINT id) {
    if (!popup) return nullptr;
    Binding* binding = bindingOf(popup);
    QAction* action = popup->addAction(menuText(text));
    action->setData(QVariant::fromValue(id));
    QObject::connect(action, &QAction::triggered, action, [binding, id] {
        if (CWnd* owner = ownerOf(binding))
            owner->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    });
    QObject::connect(action, &QAction::hovered, action,
                     [action, binding] { showPromptOf(action, binding); });
    return action;
}
