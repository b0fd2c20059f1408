#include "FrameWnd.h"

#include "ControlBar.h"
#include "DocTemplate.h"
#include "Document.h"
#include "StatusBar.h"
#include "ToolBar.h"
#include "View.h"
#include "WinApp.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QToolBar>

#include <algorithm>

namespace {

// Hands the close, resize and focus events of a Qt-made frame widget to its window. A
// frame that gets the focus passes it on to its view (OnSetFocus), so the frame widget
// never keeps it.
class FrameEventBridge : public QObject {
public:
    FrameEventBridge(CWnd* wnd, QObject* parent, bool focusOnly)
        : QObject(parent), m_wnd(wnd), m_hWnd(wnd->GetSafeHwnd()), m_focusOnly(focusOnly) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The window object may be gone while Qt still delivers events to its widget.
        CWnd* wnd = CWnd::FromHandle(m_hWnd) == m_wnd ? m_wnd : nullptr;
        if (!wnd) return false;
        if (e->type() == QEvent::WindowActivate) {
            reactivateView(watched, wnd);
            return false;
        }
        if (e->type() == QEvent::FocusIn) {
            wnd->SendMessage(WM_SETFOCUS);
            return false;
        }
        if (m_focusOnly) return false;
        if (e->type() == QEvent::Close) {
            e->ignore();
            wnd->SendMessage(WM_CLOSE);
            return true;
        }
        if (e->type() == QEvent::Resize) wnd->HandleResize();
        return false;
    }

private:
    // Tells the active view that its top-level window became active again, as Windows
    // frames do, so that it can re-read what other programs changed meanwhile (the
    // clipboard). Child widgets get the same event passed down: only the window acts.
    static void reactivateView(QObject* watched, CWnd* wnd) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        auto* frame = dynamic_cast<CFrameWnd*>(wnd);
        if (!widget || !widget->isWindow() || !frame) return;
        if (CView* view = frame->GetActiveView()) view->OnActivateView(TRUE, view, view);
    }

    CWnd* m_wnd;
    HWND m_hWnd; // unregistered when the window goes, and never given out again
    bool m_focusOnly;
};

} // namespace

// A child frame's widget sits inside the MDI sub-window that carries the bridge; focus on
// either reaches the frame.
void InstallFrameEventBridge(CWnd* wnd, QWidget* widget) {
    widget->installEventFilter(new FrameEventBridge(wnd, widget, false));
    if (QWidget* inner = wnd->Widget(); inner && inner != widget)
        inner->installEventFilter(new FrameEventBridge(wnd, inner, true));
}

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* old = m_pActiveView;
    if (old == view) return;
    m_pActiveView = view;
    if (!notify) return;
    if (old) old->OnActivateView(FALSE, view, old);
    if (view) view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

bool CFrameWnd::OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra) {
    if (CView* view = m_pActiveView; view && view->OnCmdMsg(nID, nCode, extra)) return true;
    if (CWnd::OnCmdMsg(nID, nCode, extra)) return true;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, extra);
}

void CFrameWnd::AddControlBar(CControlBar* bar) { m_controlBars.push_back(bar); }

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
    m_controlBars.erase(std::remove(m_controlBars.begin(), m_controlBars.end(), bar),
                        m_controlBars.end());
    if (m_statusBar == bar) m_statusBar = nullptr;
}

void CFrameWnd::EnableDocking(DWORD alignments) {
    m_dockAlignments = alignments;
    if (!m_mainWindow) return;
    for (CControlBar* bar : m_controlBars)
        if (auto* tb = qobject_cast<QToolBar*>(bar->Widget())) {
            Qt::ToolBarAreas areas;
            const DWORD allowed = bar->DockAlignments() & alignments;
            if (allowed & CBRS_ALIGN_TOP) areas |= Qt::TopToolBarArea;
            if (allowed & CBRS_ALIGN_BOTTOM) areas |= Qt::BottomToolBarArea;
            if (allowed & CBRS_ALIGN_LEFT) areas |= Qt::LeftToolBarArea;
            if (allowed & CBRS_ALIGN_RIGHT) areas |= Qt::RightToolBarArea;
            tb->setAllowedAreas(areas);
        }
}

void CFrameWnd::DockControlBar(CControlBar* bar) {
    auto* tb = qobject_cast<QToolBar*>(bar->Widget());
    if (!m_mainWindow || !tb) return;
    const Qt::ToolBarArea area = ToolBarAreaOf(bar->GetBarStyle());
    const auto bars = m_mainWindow->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    const bool rowTaken = std::any_of(bars.begin(), bars.end(), [&](QToolBar* other) {
        return other != tb && m_mainWindow->toolBarArea(other) == area && !other->isHidden();
    });
    if (rowTaken) m_mainWindow->addToolBarBreak(area);
    m_mainWindow->addToolBar(area, tb);
    tb->show();
}

// Updates the bars that are shown; one the user hid waits until it is shown again.
void CFrameWnd::OnIdleUpdateCmdUI() {
    const std::vector<CControlBar*> bars = m_controlBars;
    for (CControlBar* bar : bars) {
        const QWidget* w = bar->Widget();
        if (w && w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
        bar->OnUpdateCmdUI(this, TRUE);
    }
}

void CFrameWnd::SetMessageText(const std::string& text) {
    if (m_statusBar) {
        m_statusBar->SetPaneText(0, text);
    } else if (CFrameWnd* outer = GetParentFrame()) {
        outer->SetMessageText(text);
    }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL) {
    CDocument* doc = GetActiveDocument();
    SetWindowText(doc ? doc->GetTitle() : m_strTitle);
}

CView* CFrameWnd::CreateView(CCreateContext* context) {
    if (!context || !context->m_pNewDocTemplate || !m_mainWindow) return nullptr;
    CView* view = context->m_pNewDocTemplate->CreateViewObject();
    if (!view) return nullptr;
    if (context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(view);
    const QSize size = m_mainWindow->size();
    constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
    if (!view->Create(this, CRect(0, 0, size.width(), size.height()), WS_CHILD | WS_VISIBLE,
                      AFX_IDW_PANE_FIRST)) {
        return nullptr; // the view deleted itself in PostNcDestroy
    }
    view->Widget()->setFocusPolicy(Qt::StrongFocus);
    m_mainWindow->setCentralWidget(view->Widget());
    return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
    CView* view = nullptr;
    for (CWnd* child : m_children)
        if (auto* v = dynamic_cast<CView*>(child)) view = v;
    if (view) {
        view->OnInitialUpdate();
        SetActiveView(view, FALSE);
    }
    (void)doc;
    OnUpdateFrameTitle(TRUE);
    if (makeVisible) ShowWindow(SW_SHOW);
}

BOOL CFrameWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Passes the focus on to the active view, whether the frame's widget got it or a
// WM_SETFOCUS was posted or sent to the frame.
void CFrameWnd::OnSetFocus(CWnd* old) {
    if (CView* view = GetActiveView(); view && view->Widget()) {
        view->SetFocus();
    } else {
        CWnd::OnSetFocus(old);
    }
}

void CFrameWnd::OnClose() { DestroyWindow(); }
