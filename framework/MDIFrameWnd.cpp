#include "MDIFrameWnd.h"

#include "DocTemplate.h"
#include "Document.h"
#include "MDIChildWnd.h"
#include "Menu.h"
#include "View.h"
#include "WinApp.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>

void InstallFrameEventBridge(CWnd* wnd, QWidget* widget); // FrameWnd.cpp

namespace {

constexpr const char* WindowListProperty = "tavikWindowList";

CMDIChildWnd* childOf(QMdiSubWindow* sub) {
    return sub ? dynamic_cast<CMDIChildWnd*>(CWnd::FromWidget(sub->widget())) : nullptr;
}

// Remembers how the focus last came to a widget, so that an activation can tell a click
// into a control from a switch of windows. It also activates a child window that a press
// lands in: the sub-windows take no click focus, so Qt would not activate them by a click
// on their bars or frame.
class FocusReasonWatch : public QObject {
public:
    using QObject::QObject;
    QPointer<QWidget> widget;
    Qt::FocusReason reason = Qt::OtherFocusReason;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && obj->isWidgetType()) {
            widget = static_cast<QWidget*>(obj);
            reason = static_cast<QFocusEvent*>(e)->reason();
        }
        if (e->type() == QEvent::MouseButtonPress && obj->isWidgetType())
            ActivateOnPress(static_cast<QWidget*>(obj));
        return false;
    }

private:
    static void ActivateOnPress(QWidget* w) {
        for (; w; w = w->parentWidget()) {
            auto* sub = qobject_cast<QMdiSubWindow*>(w);
            if (!sub) continue;
            if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
                if (CMDIChildWnd* child = childOf(sub)) child->MDIActivate();
            return;
        }
    }
};

FocusReasonWatch* focusWatch() {
    static QPointer<FocusReasonWatch> watch;
    if (!watch && qApp) {
        watch = new FocusReasonWatch(qApp);
        qApp->installEventFilter(watch);
    }
    return watch;
}

// Returns true when a mouse click put the focus into a widget of the child: that click
// activated the child, and the focus stays where it went.
bool clickedInto(const CMDIChildWnd* child) {
    const QWidget* focus = QApplication::focusWidget();
    const FocusReasonWatch* watch = focusWatch();
    return focus && child->SubWindow() && child->SubWindow()->isAncestorOf(focus) && watch &&
           watch->widget == focus && watch->reason == Qt::MouseFocusReason;
}

// Returns where the cascade puts the window after the one at previous: one caption and
// border further, or back at the top left when a window of the default size would leave
// the client area there.
QPoint nextCascadePosition(QPoint previous, int step, QSize defaultSize, const QRect& area) {
    const QPoint next = previous + QPoint(step, step);
    const bool fits = next.x() + defaultSize.width() <= area.width() &&
                      next.y() + defaultSize.height() <= area.height();
    return fits ? next : QPoint(0, 0);
}

} // namespace

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() { delete m_defaultMenu; }

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD style) {
    CWinApp* app = AfxGetApp();
    m_style = style;
    m_mainWindow = new QMainWindow;
    m_mdiArea = new QMdiArea(m_mainWindow);
    m_mdiArea->setBackground(QBrush(QColor(128, 128, 128)));
    m_mainWindow->setCentralWidget(m_mdiArea);
    m_mainWindow->resize(1000, 760);
    AttachWidget(m_mainWindow, nullptr, nIDResource);
    if (app) m_mainWindow->setWindowIcon(app->LoadIcon(nIDResource));
    InstallFrameEventBridge(this, m_mainWindow);
    QObject::connect(m_mdiArea, &QMdiArea::subWindowActivated, m_mainWindow,
                     [this](QMdiSubWindow* sub) { OnChildActivated(childOf(sub)); });
    m_strTitle = app ? app->LoadString(nIDResource) : std::string();
    if (m_strTitle.empty() && app) m_strTitle = app->m_pszAppName;
    if (app)
        if (const MenuResource* res = app->FindMenuResource(nIDResource)) {
            auto* menu = new CMenu;
            menu->LoadMenu(*res);
            SetMenus(menu);
        }
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const {
    return m_mdiArea ? childOf(m_mdiArea->currentSubWindow()) : nullptr;
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::Children() const {
    std::vector<CMDIChildWnd*> children;
    if (!m_mdiArea) return children;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (CMDIChildWnd* child = childOf(sub)) children.push_back(child);
    return children;
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child) {
    if (child) child->MDIActivate();
}

// The client area as the children see it, laid out even before the frame was first shown.
QRect CMDIFrameWnd::ClientArea() const {
    if (!m_mdiArea) return {};
    if (!m_mainWindow->isVisible() && m_mainWindow->layout()) m_mainWindow->layout()->activate();
    return QRect(QPoint(0, 0), m_mdiArea->isVisible() ? m_mdiArea->viewport()->size()
                                                      : m_mdiArea->contentsRect().size());
}

// The window system's cascade step: a caption's height plus the frame's border.
int CMDIFrameWnd::CascadeStep() const {
    QMdiSubWindow probe;
    QStyleOptionTitleBar option;
    option.initFrom(&probe);
    const QStyle* style = probe.style();
    return style->pixelMetric(QStyle::PM_TitleBarHeight, &option, &probe) +
           style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &probe);
}

// The size the window system gives a window that asks for none: three quarters of the
// client area each way.
QSize CMDIFrameWnd::DefaultChildSize() const {
    const QRect area = ClientArea();
    return QSize(area.width() * 3 / 4, area.height() * 3 / 4);
}

// Places a new child at the next cascade position in the default size; the first of a
// client area without other children goes to the top left.
void CMDIFrameWnd::PlaceNewChild(QMdiSubWindow* sub) {
    const QSize size = DefaultChildSize();
    const auto others = m_mdiArea->subWindowList();
    const bool alone =
        std::all_of(others.begin(), others.end(), [sub](QMdiSubWindow* o) { return o == sub; });
    const QPoint pos = m_nextChildPos && !alone
                           ? nextCascadePosition(*m_nextChildPos, CascadeStep(), size, ClientArea())
                           : QPoint(0, 0);
    m_nextChildPos = pos;
    sub->setGeometry(QRect(pos, size));
}

// Stacks the normal and maximised children from the back to the front, each one cascade
// step further, keeping its size (a maximised one takes the default size) as far as the
// client area leaves room; the window in front ends last and on top. Minimised children
// stay where they are.
void CMDIFrameWnd::MDICascade() {
    const QRect area = ClientArea();
    const int step = CascadeStep();
    const QSize defaultSize = DefaultChildSize();
    std::optional<QPoint> pos;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (sub->isMinimized() || sub->isHidden()) continue;
        const bool maximized = sub->isMaximized();
        if (maximized) sub->showNormal();
        pos = pos ? nextCascadePosition(*pos, step, defaultSize, area) : QPoint(0, 0);
        const QSize room = area.size() - QSize(pos->x(), pos->y());
        sub->setGeometry(QRect(*pos, (maximized ? defaultSize : sub->size()).boundedTo(room)));
        sub->raise();
    }
    if (pos) m_nextChildPos = pos;
}

// Tiles the normal (not minimised) children: side by side for vertical, stacked for
// horizontal.
void CMDIFrameWnd::MDITile(bool vertical) {
    std::vector<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (!sub->isMinimized() && !sub->isHidden()) subs.push_back(sub);
    if (subs.empty()) return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int n = static_cast<int>(subs.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = subs[static_cast<std::size_t>(i)];
        sub->showNormal();
        if (vertical) {
            const int x0 = area.width() * i / n, x1 = area.width() * (i + 1) / n;
            sub->setGeometry(x0, 0, x1 - x0, area.height());
        } else {
            const int y0 = area.height() * i / n, y1 = area.height() * (i + 1) / n;
            sub->setGeometry(0, y0, area.width(), y1 - y0);
        }
    }
}

// Lines the minimised children up along the bottom edge.
void CMDIFrameWnd::MDIIconArrange() {
    int x = 0;
    const int bottom = m_mdiArea->viewport()->height();
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (sub->isMinimized()) {
            sub->move(x, bottom - sub->height());
            x += sub->width();
        }
}

bool CMDIFrameWnd::TranslateMDISysAccel(UINT vk, bool shift, bool control, bool alt) {
    if (!control || alt) return false;
    UINT command = 0;
    if (vk == VK_F4 && !shift) command = SC_CLOSE;
    if (vk == VK_F6) command = shift ? SC_PREVWINDOW : SC_NEXTWINDOW;
    CMDIChildWnd* child = MDIGetActive();
    if (command == 0 || !child) return false;
    child->SendMessage(WM_SYSCOMMAND, command, 0);
    return true;
}

void CMDIFrameWnd::MDINext(bool previous) {
    if (previous) {
        m_mdiArea->activatePreviousSubWindow();
    } else {
        m_mdiArea->activateNextSubWindow();
    }
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CView* CMDIFrameWnd::GetActiveView() const {
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetActiveView() : nullptr;
}

void CMDIFrameWnd::handleWindowCommand(UINT id) {
    switch (id) {
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(false); break;
    case ID_WINDOW_TILE_VERT: MDITile(true); break;
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_NEW: {
        CMDIChildWnd* active = MDIGetActive();
        CDocument* doc = active ? active->GetActiveDocument() : nullptr;
        CDocTemplate* tmpl = doc ? doc->GetDocTemplate() : nullptr;
        if (!tmpl) break;
        if (CFrameWnd* frame = tmpl->CreateNewFrame(doc, active))
            tmpl->InitialUpdateFrame(frame, doc, TRUE);
        break;
    }
    default: break;
    }
}

// The active child's route (view, document, child frame, application) comes first, then
// this frame's own handlers and the standard window commands.
bool CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra) {
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, nCode, extra))
        return true;
    // The frame's own map, not CFrameWnd's route: the active child has offered the command
    // to its view already, and the application comes last, after the window commands.
    if (CWnd::OnCmdMsg(nID, nCode, extra)) return true; // NOLINT(bugprone-parent-virtual-call)
    const bool windowCommand = nID == ID_WINDOW_NEW || nID == ID_WINDOW_CASCADE ||
                               nID == ID_WINDOW_TILE_HORZ || nID == ID_WINDOW_TILE_VERT ||
                               nID == ID_WINDOW_ARRANGE;
    if (windowCommand && MDIGetActive()) {
        if (nCode == CN_COMMAND && !(extra && extra->probe)) handleWindowCommand(nID);
        return nCode == CN_COMMAND;
    }
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, extra);
}

// The bars of every child frame show their own window's states, each through its own
// frame's route (that frame's view first), not only those of the active child.
void CMDIFrameWnd::OnIdleUpdateCmdUI() {
    CFrameWnd::OnIdleUpdateCmdUI();
    for (CMDIChildWnd* child : Children())
        child->OnIdleUpdateCmdUI();
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    CMDIChildWnd* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    std::string title = m_strTitle;
    if (addToTitle && (m_style & FWS_ADDTOTITLE) && doc) title += " - " + doc->GetTitle();
    SetWindowText(title);
}

void CMDIFrameWnd::OnClose() {
    if (CWinApp* app = AfxGetApp()) app->CloseAllDocuments(FALSE);
    DestroyWindow();
    QApplication::quit();
}

// The main window deletes itself once it is gone, and stops being the main window.
void CMDIFrameWnd::PostNcDestroy() {
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    delete this;
}

void CMDIFrameWnd::SetMenus(CMenu* defaultMenu) {
    m_defaultMenu = defaultMenu;
    ShowMenu(defaultMenu);
}

// Shows the menu in the menu bar and keeps the Window menu's list of windows current.
void CMDIFrameWnd::ShowMenu(CMenu* menu) {
    if (!m_mainWindow || !menu || menu == m_shownMenu) return;
    m_shownMenu = menu;
    menu->AttachToMenuBar(m_mainWindow->menuBar(), this);
    QMenu* window = menu->FindPopup("Window");
    if (!window || window->property(WindowListProperty).toBool()) return;
    window->setProperty(WindowListProperty, true);
    QObject::connect(window, &QMenu::aboutToShow, window, [this, window] {
        for (QAction* a : window->actions())
            if (a->property(WindowListProperty).toBool()) {
                window->removeAction(a);
                a->deleteLater();
            }
        const auto children = Children();
        if (children.empty()) return;
        QAction* sep = window->addSeparator();
        sep->setProperty(WindowListProperty, true);
        int n = 0;
        for (CMDIChildWnd* child : children) {
            const QString text =
                QStringLiteral("&%1 %2").arg(++n).arg(child->SubWindow()->windowTitle());
            QAction* a = window->addAction(text);
            a->setProperty(WindowListProperty, true);
            // Only the active window's entry carries a check mark, and no other a box.
            a->setCheckable(child == MDIGetActive());
            a->setChecked(child == MDIGetActive());
            QObject::connect(a, &QAction::triggered, m_mainWindow, [this, child] {
                const auto now = Children();
                if (std::find(now.begin(), now.end(), child) != now.end()) child->MDIActivate();
            });
        }
    });
}

// Moves the activation between views when the active child changes, and always shows
// the menu and caption that belong to the child now active (none: the frame's own). The
// new child's view gets the focus unless a click into one of the child's controls
// activated it.
void CMDIFrameWnd::OnChildActivated(CMDIChildWnd* child) {
    focusWatch(); // from the first activation on, before any click can activate a second child
    // The MDI area lets go of its active child while the application is inactive. The
    // window system keeps the child active, and its focus comes back with the application
    // (into the control that had it), so that is no change of the active child.
    if (!child && m_lastActive && !Children().empty()) return;
    if (child != m_lastActive) {
        CMDIChildWnd* old = m_lastActive;
        m_lastActive = child;
        CView* oldView = old ? old->GetActiveView() : nullptr;
        CView* newView = child ? child->GetActiveView() : nullptr;
        if (oldView) oldView->OnActivateView(FALSE, newView, oldView);
        if (newView) {
            newView->OnActivateView(TRUE, newView, oldView);
            if (newView->Widget() && !clickedInto(child))
                newView->Widget()->setFocus(Qt::OtherFocusReason);
        }
    }
    ShowMenu(child && child->m_hMenuShared ? child->m_hMenuShared : m_defaultMenu);
    OnUpdateFrameTitle(TRUE);
}
