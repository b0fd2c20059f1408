#include "MDIChildWnd.h"

#include "DocTemplate.h"
#include "Document.h"
#include "MDIFrameWnd.h"
#include "View.h"
#include "WinApp.h"

#include <QAccessible>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>

void InstallFrameEventBridge(CWnd* wnd, QWidget* widget);        // FrameWnd.cpp
void InstallWindowMenu(CMDIChildWnd* child, QMdiSubWindow* sub); // WindowMenu.cpp

namespace {

// Names QObject::receivers, which is protected, for the count below.
struct SignalReceivers : QObject {
    using QObject::receivers;
};

// Drops the accessibility interfaces that showing made for the window and every widget in
// it, with the cache's watch on each widget's end. Showing a widget makes one whether or
// not an assistive tool listens, and each is kept until its widget goes; with no tool
// listening nothing asks for them, and a tool that starts later gets fresh ones made on
// demand.
void DropIdleAccessibility(QWidget* window) {
    if (!window || QAccessible::isActive()) return;
    int (QObject::*receivers)(const char*) const = &SignalReceivers::receivers;
    const auto drop = [receivers](QObject* object) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        if (!iface) return;
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
        // The cache watches the end of every object it made an interface for, and forgets
        // none of those watches on its own. When it is the only watcher, the watch goes too.
        if ((object->*receivers)(SIGNAL(destroyed(QObject*))) == 1)
            QObject::disconnect(object, &QObject::destroyed, nullptr, nullptr);
    };
    drop(window);
    for (QWidget* widget : window->findChildren<QWidget*>())
        drop(widget);
}

} // namespace

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD style, CMDIFrameWnd* parent,
                             CCreateContext* context) {
    if (!parent || !parent->MdiArea()) return FALSE;
    m_mdiFrame = parent;
    m_style = style;
    m_mainWindow = new QMainWindow;
    m_mainWindow->setWindowFlags(Qt::Widget);
    m_subWindow = parent->MdiArea()->addSubWindow(m_mainWindow);
    m_subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    // A click on the window's bars or frame takes no focus, as toolbar buttons take none in
    // the window system: the focus stays in the control that has it (a pending operand
    // choice survives a click on a data-type button). Activation by such a click is done
    // by the press itself (ActivateOnPress in MDIFrameWnd.cpp).
    m_subWindow->setFocusPolicy(Qt::NoFocus);
    if (CWinApp* app = AfxGetApp()) m_subWindow->setWindowIcon(app->LoadIcon(nIDResource));
    parent->PlaceNewChild(m_subWindow);
    AttachWidget(m_mainWindow, parent, nIDResource);
    m_ownsWidget = false; // the sub-window owns it
    InstallFrameEventBridge(this, m_subWindow);
    InstallWindowMenu(this, m_subWindow);
    if (context && context->m_pNewDocTemplate) m_hMenuShared = context->m_pNewDocTemplate->Menu();
    if (SendMessage(WM_CREATE) == -1 || !CreateView(context)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

void CMDIChildWnd::MDIActivate() {
    if (!m_mdiFrame || !m_subWindow) return;
    m_mdiFrame->MdiArea()->setActiveSubWindow(m_subWindow);
    m_mdiFrame->OnChildActivated(this);
}

// Names the window after its document; with several windows on one document each gets
// ":n" after the title.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL) {
    CDocument* doc = GetActiveDocument();
    if (!doc) {
        for (CWnd* c : m_children)
            if (auto* v = dynamic_cast<CView*>(c)) doc = v->GetDocument();
    }
    if (!doc || !m_subWindow) return;
    std::string title = doc->GetTitle();
    const auto& views = doc->Views();
    if (views.size() > 1) {
        for (std::size_t i = 0; i < views.size(); ++i)
            if (views[i]->GetParentFrame() == this) title += ":" + std::to_string(i + 1);
    }
    m_subWindow->setWindowTitle(QString::fromStdString(title));
    if (m_mdiFrame && m_mdiFrame->MDIGetActive() == this) m_mdiFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
    CFrameWnd::InitialUpdateFrame(doc, makeVisible);
    if (doc)
        for (CView* v : doc->Views())
            if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
    if (makeVisible) {
        m_subWindow->show();
        MDIActivate();
        DropIdleAccessibility(m_subWindow);
    }
}

BOOL CMDIChildWnd::DestroyWindow() {
    QMdiSubWindow* sub = m_subWindow;
    CMDIFrameWnd* frame = m_mdiFrame;
    if (!m_hWnd) return FALSE;
    if (frame && frame->m_lastActive == this) {
        if (CView* view = GetActiveView()) view->OnActivateView(FALSE, nullptr, view);
        frame->m_lastActive = nullptr;
    }
    if (sub && frame) {
        frame->MdiArea()->removeSubWindow(sub);
        sub->hide();
        sub->deleteLater();
    }
    m_subWindow = nullptr;
    const BOOL result = CFrameWnd::DestroyWindow(); // may delete this
    if (frame) {
        frame->OnChildActivated(frame->MDIGetActive());
        // The other windows of a document renumber their titles.
        for (CMDIChildWnd* child : frame->Children())
            child->OnUpdateFrameTitle(TRUE);
    }
    return result;
}

LRESULT CMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_SYSCOMMAND) return CFrameWnd::WindowProc(message, wParam, lParam);
    // The low four bits of a system command are the window system's own.
    switch (static_cast<UINT>(wParam) & 0xFFF0) {
    case SC_CLOSE: SendMessage(WM_CLOSE); break;
    case SC_NEXTWINDOW:
        if (m_mdiFrame) m_mdiFrame->MDINext(false);
        break;
    case SC_PREVWINDOW:
        if (m_mdiFrame) m_mdiFrame->MDINext(true);
        break;
    default: break;
    }
    return 0;
}

void CMDIChildWnd::PostNcDestroy() { delete this; }
