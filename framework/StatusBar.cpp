// The status bar: a stretching message pane and indicator panes on the frame's QStatusBar,
// and the prompts that menus and toolbars show in it.
#include "StatusBar.h"

#include "Accelerators.h"
#include "FrameWnd.h"
#include "WinApp.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

namespace {

// Id 0 or a missing application object gives "", so callers need no check of their own.
std::string stringOf(UINT id) {
    const CWinApp* app = AfxGetApp();
    return app && id != 0 ? app->LoadString(id) : std::string();
}

// Returns the lock state that an indicator shows when no update handler decides.
bool defaultIndicatorState(UINT id) {
    const LockKeyState locks = CurrentLockKeys();
    switch (id) {
    case ID_INDICATOR_CAPS: return locks.caps;
    case ID_INDICATOR_NUM: return locks.num;
    case ID_INDICATOR_SCRL: return locks.scroll;
    default: return false;
    }
}

// Receives the state an update handler gives an indicator pane.
class PaneCmdUI : public CCmdUI {
public:
    using CCmdUI::CCmdUI;
    // A check from a handler is dropped; only the enabled state decides whether the pane shows its
    // text.
    void SetCheck(int) override {}
};

} // namespace

// For "Open a file\nOpen" this gives "Open a file". Without a '\n', find returns npos and substr
// keeps the whole text.
std::string CommandPrompt(UINT id) {
    const std::string text = stringOf(id);
    return text.substr(0, text.find('\n'));
}

std::string CommandTooltip(UINT id) {
    const std::string text = stringOf(id);
    const auto lf = text.find('\n');
    // Skips the '\n' itself, so "Open a file\nOpen" gives "Open"; a text without one is all prompt
    // and has no tooltip.
    return lf == std::string::npos ? std::string() : text.substr(lf + 1);
}

void ShowStatusText(CWnd* from, const std::string& text) {
    if (!from) return;
    CFrameWnd* first = dynamic_cast<CFrameWnd*>(from);
    if (!first) first = from->GetParentFrame();
    CFrameWnd* frame = first;
    while (frame && !frame->GetMessageBar())
        frame = frame->GetParentFrame();
    // When no frame up the chain has a message bar, the text still goes to the frame where the
    // search began.
    if (!frame) frame = first;
    if (frame) frame->SetMessageText(text);
}

void ShowIdleMessage(CWnd* from) { ShowStatusText(from, stringOf(AFX_IDS_IDLEMESSAGE)); }

struct CStatusBar::Impl {
    struct Pane {
        UINT id = 0;
        std::string text;
        bool on = true;
        QPointer<QLabel> label;
    };
    // The main window owns the bar widget, so this turns null by itself when Qt deletes it.
    QPointer<QStatusBar> bar;
    CFrameWnd* frame = nullptr;
    // Kept beside the pointer so that detach can tell whether the frame still exists without
    // touching it.
    HWND frameHandle = 0;
    std::vector<Pane> panes;

    bool valid(int index) const { return index >= 0 && index < static_cast<int>(panes.size()); }
    Pane& at(int index) { return panes[static_cast<std::size_t>(index)]; }
    const Pane& at(int index) const { return panes[static_cast<std::size_t>(index)]; }

    void show(Pane& pane) {
        if (!pane.label) return;
        const bool message = pane.id == ID_SEPARATOR;
        // A message pane ignores the on flag; an indicator that is off shows an empty label but
        // keeps its text in the pane.
        pane.label->setText(QString::fromStdString(message || pane.on ? pane.text : std::string()));
        if (!message) {
            // The pane keeps the width of its text while the text is hidden.
            const QFontMetrics metrics(pane.label->font());
            const int width = metrics.horizontalAdvance(QString::fromStdString(pane.text));
            // With a text 24 pixels wide and a frame width of 1, the minimum is 24 + 2 + 8 = 34
            // pixels.
            pane.label->setMinimumWidth(width + 2 * pane.label->frameWidth() + 8);
        }
    }

    void detach(CStatusBar* self) {
        // The handle lookup must come before any use of frame, which may already be destroyed.
        // Clearing frame at the end makes a second call, from OnDestroy and then the destructor,
        // do nothing.
        if (!frame || CWnd::FromHandle(frameHandle) != frame) return;
        // Another status bar may have taken over the frame since, and it must stay registered.
        if (frame->GetMessageBar() == self) frame->SetStatusBar(nullptr);
        frame->RemoveControlBar(self);
        frame = nullptr;
    }
};

CStatusBar::CStatusBar() : m(std::make_unique<Impl>()) {}

CStatusBar::~CStatusBar() {
    if (m_hWnd) m->detach(this);
}

BOOL CStatusBar::Create(CFrameWnd* parent, DWORD style, UINT id) {
    if (!parent || !parent->MainWindow() || m->bar) return FALSE;
    // QMainWindow makes its status bar on the first call, so this also works for a window that had
    // none.
    QStatusBar* bar = parent->MainWindow()->statusBar();
    AttachWidget(bar, parent, id);
    m_style = style;
    m_barStyle = style & ~(WS_CHILD | WS_VISIBLE);
    m->bar = bar;
    m->frame = parent;
    m->frameHandle = parent->m_hWnd;
    parent->SetStatusBar(this);
    parent->AddControlBar(this);
    bar->setVisible((style & WS_VISIBLE) != 0);
    return TRUE;
}

void CStatusBar::OnDestroy() { m->detach(this); }

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    // A count of 0 is valid even with null ids: it removes the existing panes and returns TRUE.
    if (!m->bar || (count > 0 && !ids)) return FALSE;
    for (Impl::Pane& pane : m->panes)
        delete pane.label.data();
    m->panes.clear();
    BOOL result = TRUE;
    for (int i = 0; i < count; ++i) {
        Impl::Pane pane;
        pane.id = ids[i];
        auto* label = new QLabel(m->bar);
        pane.label = label;
        if (pane.id == ID_SEPARATOR) {
            pane.text = stringOf(AFX_IDS_IDLEMESSAGE);
            m->bar->addWidget(label, 1);
        } else {
            // An indicator without a string still gets its pane, as the window system does.
            pane.text = stringOf(pane.id);
            // The loop goes on after a missing string, so FALSE can come back with all panes in
            // place.
            if (pane.text.empty()) result = FALSE;
            pane.on = defaultIndicatorState(pane.id);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            m->bar->addPermanentWidget(label);
        }
        m->panes.push_back(pane);
        m->show(m->panes.back());
    }
    return result;
}

int CStatusBar::GetCount() const { return static_cast<int>(m->panes.size()); }

UINT CStatusBar::GetItemID(int index) const { return m->valid(index) ? m->at(index).id : 0; }

std::string CStatusBar::GetPaneText(int index) const {
    return m->valid(index) ? m->at(index).text : std::string();
}

void CStatusBar::SetPaneText(int index, const std::string& text) {
    if (!m->valid(index)) return;
    // The text is stored even while an indicator is off, and appears once its state turns on.
    m->at(index).text = text;
    m->show(m->at(index));
}

// The second argument is ignored: DoUpdate gets false, and a pane whose enabled state no handler
// set falls back to the lock keys.
void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
    for (Impl::Pane& pane : m->panes) {
        if (pane.id == ID_SEPARATOR) continue;
        // Indicators follow the lock keys unless an update handler on the route decides.
        PaneCmdUI ui(pane.id);
        ui.DoUpdate(target, false);
        const bool on = ui.m_bEnableChanged ? ui.Enabled() : defaultIndicatorState(pane.id);
        // The label is touched only when the state flips, which spares repeated updates the text
        // and width work.
        if (on != pane.on) {
            pane.on = on;
            m->show(pane);
        }
    }
}

QStatusBar* CStatusBar::Bar() const { return m->bar; }

QLabel* CStatusBar::PaneLabel(int index) const {
    return m->valid(index) ? m->at(index).label.data() : nullptr;
}

bool CStatusBar::IsPaneOn(int index) const { return m->valid(index) && m->at(index).on; }
