// The window menu of a board window (the menu behind the icon of its caption): the window
// system's items with their prompts in the status bar while they are highlighted, and the
// keys Ctrl+F4 and Ctrl+F6 named beside Close and Next.
#include "MDIChildWnd.h"
#include "StatusBar.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include <iterator>

namespace {

// The framework's prompt of a system command: its string-table number follows from the
// command's number.
constexpr UINT SysCommandPromptFirst = 0xEF00;
UINT sysCommandPromptId(UINT command) { return SysCommandPromptFirst + ((command - SC_SIZE) >> 4); }
static_assert(SysCommandPromptFirst + ((SC_RESTORE - SC_SIZE) >> 4) == 0xEF12);

void showPrompt(HWND child, UINT command) {
    if (CWnd* wnd = CWnd::FromHandle(child))
        ShowStatusText(wnd, CommandPrompt(sysCommandPromptId(command)));
}

// Gives the sub-window's own actions the icons of the first window's, made once for the
// program: each sub-window loads its own copies of the same style icons, a few KiB a window.
void shareIcons(const QList<QAction*>& own) {
    struct IconCache : QObject {
        QList<QIcon> icons;
    };
    // The cache goes with the application object, so no pixmap outlives it.
    static QPointer<IconCache> cache;
    if (!cache) {
        cache = new IconCache;
        cache->setParent(QCoreApplication::instance());
        for (const QAction* a : own)
            cache->icons.push_back(a->icon());
        return;
    }
    if (cache->icons.size() != own.size()) return;
    for (qsizetype i = 0; i < own.size(); ++i)
        if (!own[i]->icon().isNull() && !cache->icons[i].isNull()) own[i]->setIcon(cache->icons[i]);
}

} // namespace

// Shows the prompt of the item under the mouse, greyed items too (Restore of a window that
// is not maximised), as the window system's menu does; QMenu reports only the items it can
// highlight.
class MenuPrompts : public QObject {
public:
    MenuPrompts(HWND child, QMenu* menu) : QObject(menu), m_child(child), m_menu(menu) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::MouseMove)
            if (const QAction* a =
                    m_menu->actionAt(static_cast<QMouseEvent*>(e)->position().toPoint()))
                if (a->data().isValid()) showPrompt(m_child, a->data().toUInt());
        return QObject::eventFilter(obj, e);
    }

private:
    HWND m_child;
    QMenu* m_menu;
};

// Adds Close and Next and the prompts of the items.
static void completeWindowMenu(QMenu* menu, HWND handle) {
    const auto add = [menu, handle](const QString& text, UINT command) {
        menu->addSeparator();
        QAction* action = menu->addAction(text);
        action->setData(command);
        QObject::connect(action, &QAction::triggered, menu, [handle, command] {
            if (CWnd* wnd = CWnd::FromHandle(handle)) wnd->PostMessage(WM_SYSCOMMAND, command, 0);
        });
    };
    add(QStringLiteral("&Close\tCtrl+F4"), SC_CLOSE);
    add(QStringLiteral("Nex&t\tCtrl+F6"), SC_NEXTWINDOW);
    // The keyboard's highlight too.
    QObject::connect(menu, &QMenu::hovered, menu, [handle](QAction* a) {
        if (a && a->data().isValid()) showPrompt(handle, a->data().toUInt());
    });
    menu->installEventFilter(new MenuPrompts(handle, menu));
    QObject::connect(menu, &QMenu::aboutToHide, menu, [handle] {
        if (CWnd* wnd = CWnd::FromHandle(handle)) ShowIdleMessage(wnd);
    });
}

// Keeps the sub-window's own actions for Restore, Move, Size, Minimize and Maximize (they do
// the work), drops Stay on Top, which the window system's menu does not have, and sends
// Close and Next as system commands to the frame. Close loses its own shortcut: the key path
// translates Ctrl+F4, and a second owner of the key would make it ambiguous.
void InstallWindowMenu(CMDIChildWnd* child, QMdiSubWindow* sub) {
    QMenu* menu = sub ? sub->systemMenu() : nullptr;
    if (!child || !menu) return;
    const HWND handle = child->m_hWnd;
    const QList<QAction*> own = menu->actions();
    constexpr UINT kept[] = {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE};
    if (own.size() < static_cast<qsizetype>(std::size(kept))) return;
    shareIcons(own);
    for (qsizetype i = static_cast<qsizetype>(std::size(kept)); i < own.size(); ++i)
        menu->removeAction(own[i]);
    for (std::size_t i = 0; i < std::size(kept); ++i)
        own[static_cast<qsizetype>(i)]->setData(kept[i]);
    // The rest is made when the menu first opens: most windows never show it.
    QObject::connect(
        menu, &QMenu::aboutToShow, menu, [menu, handle] { completeWindowMenu(menu, handle); },
        Qt::SingleShotConnection);
}
