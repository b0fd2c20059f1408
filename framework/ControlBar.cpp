#include "ControlBar.h"

#include "StatusBar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <map>

namespace {

// Shows the control's prompt while the pointer is over the control's widget or any widget
// inside it, and the idle text when it leaves; Qt sends no leave when the pointer only
// moves into a child, so one watch on the outer widget covers the whole control.
class ControlFlyBy : public QObject {
public:
    ControlFlyBy(HWND bar, UINT id, QWidget* control) : QObject(control), m_bar(bar), m_id(id) {}

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() != QEvent::Enter && e->type() != QEvent::Leave)
            return QObject::eventFilter(obj, e);
        auto* bar = dynamic_cast<CControlBar*>(CWnd::FromHandle(m_bar));
        if (bar && (bar->GetBarStyle() & CBRS_FLYBY)) {
            if (e->type() == QEvent::Enter)
                ShowStatusText(bar->GetParent(), CommandPrompt(m_id));
            else
                ShowIdleMessage(bar->GetParent());
        }
        return false;
    }

private:
    HWND m_bar;
    UINT m_id;
};

} // namespace

QString SharedBarText(const std::string& text) {
    struct TextCache : QObject {
        std::map<std::string, QString, std::less<>> texts;
    };
    // The cache goes with the application object, as the bars' icon cache does.
    static QPointer<TextCache> cache;
    if (!cache) {
        if (!QCoreApplication::instance()) return QString::fromStdString(text);
        cache = new TextCache;
        cache->setParent(QCoreApplication::instance());
    }
    auto it = cache->texts.find(text);
    if (it == cache->texts.end())
        it = cache->texts.emplace(text, QString::fromStdString(text)).first;
    return it->second;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND || message == WM_NOTIFY) {
        if (CWnd* owner = GetParent()) return owner->SendMessage(message, wParam, lParam);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CControlBar::OnChildCreated(CWnd* child) {
    QWidget* w = child ? child->Widget() : nullptr;
    if (!w) return;
    const UINT id = child->GetDlgCtrlID();
    if (m_barStyle & CBRS_TOOLTIPS) w->setToolTip(SharedBarText(CommandTooltip(id)));
    w->installEventFilter(new ControlFlyBy(m_hWnd, id, w));
}
