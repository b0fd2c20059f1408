/*
 * Turns Qt widget events into window messages and hands those messages to virtual handlers. Create
 * and AttachWidget tie a window to its widget through registerWidget, which also obtains the
 * handle; from then on a WndWidget calls SendMessage or the Handle functions, and WindowProc picks
 * the handler. Posted messages and timers go through MessageQueue by handle instead of by pointer.
 * Invalidation gathers two regions, all that is pending and the part the screen must redraw, and a
 * paint clears both. DestroyWindow undoes the ties in a fixed order and calls PostNcDestroy last,
 * since the object may delete itself there.
 */
#include "Wnd.h"

#include "DC.h"
#include "FrameWnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <unordered_map>

namespace {

// Maps each widget to the window that wraps it. The command route asks for the active child
// window on every lookup, many times a second; a dynamic property costs a search of the
// widget's whole property table each time. A widget leaves the map as it is destroyed.
std::unordered_map<const QWidget*, CWnd*>& windowsByWidget() {
    // The map is allocated and never freed, so a widget destroyed late in program exit can still
    // erase its entry.
    static auto* windows = new std::unordered_map<const QWidget*, CWnd*>;
    return *windows;
}

// The second member is true only for a new key, so binding a widget again while it is in the map
// replaces its window without another connection. The lambda uses w as a key and must not
// dereference it: when destroyed is emitted, the QWidget part is already gone.
void bindWidget(QWidget* w, CWnd* wnd) {
    if (windowsByWidget().insert_or_assign(w, wnd).second)
        QObject::connect(w, &QObject::destroyed, [w] { windowsByWidget().erase(w); });
}

void unbindWidget(const QWidget* w) { windowsByWidget().erase(w); }

// buttons() is the state after the event, so the flags of a release no longer contain the button
// that was let go.
UINT mouseFlags(const QMouseEvent* e) {
    UINT flags = 0;
    if (e->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (e->buttons() & Qt::RightButton) flags |= MK_RBUTTON;
    if (e->buttons() & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

// The widget of a window of our own: hands paint, size, mouse, focus and close events to
// the window's procedure.
class WndWidget : public QWidget {
public:
    WndWidget(CWnd* wnd, QWidget* parent) : QWidget(parent), m_wnd(wnd) {
        // Qt does not clear the background of an opaque widget before paintEvent, so the erase in
        // PaintClipped has to cover the whole clip.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::ClickFocus);
        // Without tracking, WM_MOUSEMOVE is sent only while a button is held down.
        setMouseTracking(false);
    }
    // The widget can outlive its window until its deferred deletion runs; with the pointer cleared
    // its event handlers send nothing more.
    void detach() { m_wnd = nullptr; }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (m_wnd) m_wnd->HandlePaint(e->region());
    }
    void resizeEvent(QResizeEvent*) override {
        if (m_wnd) m_wnd->HandleResize();
    }
    // Qt delivers a double-click as press, release, double-click, release, the order of
    // the window system's button messages; other buttons than these three send nothing.
    void mousePressEvent(QMouseEvent* e) override {
        button(e, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        button(e, WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        button(e, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK);
    }
    void mouseMoveEvent(QMouseEvent* e) override { mouse(e, WM_MOUSEMOVE); }
    // A menu or a tooltip that opens, or the application losing the active window, takes
    // the focus only in Qt's terms: the window keeps it (a pending command survives), and
    // its return is no new focus either. Only a real move to another widget counts.
    void focusInEvent(QFocusEvent* e) override {
        // A transient reason is skipped only if the window already knows it has the focus. The
        // first focus may well arrive with window activation, and then m_focused is still false
        // and WM_SETFOCUS goes out.
        if (!m_wnd || (m_focused && transient(e->reason()))) return;
        m_focused = true;
        m_wnd->SendMessage(WM_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* e) override {
        if (!m_wnd || !m_focused) return;
        // If a menu opens, the focus widget is none, this one or the menu itself, so m_focused
        // stays true and the matching focusInEvent is swallowed too. If another widget has taken
        // the focus meanwhile, the loss is reported in spite of the reason.
        if (transient(e->reason()) && !focusMovedAway()) return;
        m_focused = false;
        m_wnd->SendMessage(WM_KILLFOCUS);
    }
    // Ignoring the event keeps Qt from closing the widget itself; OnClose decides. Its default
    // destroys the window, which is possible from inside this handler because DestroyWindow only
    // schedules the widget's deletion.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        if (m_wnd) m_wnd->SendMessage(WM_CLOSE);
    }

private:
    void button(QMouseEvent* e, UINT left, UINT right, UINT middle) {
        switch (e->button()) {
        case Qt::LeftButton: mouse(e, left); break;
        case Qt::RightButton: mouse(e, right); break;
        case Qt::MiddleButton: mouse(e, middle); break;
        default: break;
        }
    }
    static bool transient(Qt::FocusReason reason) {
        return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
               reason == Qt::MenuBarFocusReason;
    }
    bool focusMovedAway() const {
        const QWidget* now = QApplication::focusWidget();
        return now && now != this && !qobject_cast<const QMenu*>(now) &&
               !qobject_cast<const QMenuBar*>(now);
    }
    // A drag can leave the widget, so coordinates may be negative. The point (-3, 10) is packed as
    // 0x000AFFFD, and PointFromParam sign-extends the halves back to -3 and 10.
    void mouse(QMouseEvent* e, UINT message) {
        if (!m_wnd) return;
        const QPoint p = e->position().toPoint();
        m_wnd->SendMessage(message, mouseFlags(e), MakePointParam({p.x(), p.y()}));
    }
    CWnd* m_wnd;
    bool m_focused = false; // the window was told it has the focus (WM_SETFOCUS)
};

} // namespace

CWnd::CWnd() = default;

// After DestroyWindow the handle, parent and widget are already null and those blocks are skipped.
// Otherwise this cleans up without sending WM_DESTROY or calling PostNcDestroy.
CWnd::~CWnd() {
    if (m_hWnd) {
        // A window deleted without DestroyWindow: keep the queue and widget from using it.
        MessageQueue::Instance().Unregister(m_hWnd);
        m_hWnd = 0;
    }
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children are not destroyed here. Without this reset their own destructors would reach into
    // the m_children of a dead parent.
    for (CWnd* child : m_children)
        child->m_parent = nullptr;
    if (m_widget) {
        unbindWidget(m_widget);
        // The cast yields null for a widget of another class given to AttachWidget, which has no
        // pointer back to clear.
        if (auto* own = dynamic_cast<WndWidget*>(m_widget)) own->detach();
        if (m_ownsWidget) delete m_widget;
    }
}

// Callers set m_parent and m_nID first, because OnChildCreated may read them. It comes last so
// that the parent finds the widget and the handle in place.
void CWnd::registerWidget(QWidget* w) {
    m_widget = w;
    bindWidget(w, this);
    m_hWnd = MessageQueue::Instance().Register(this);
    if (m_parent) {
        m_parent->m_children.push_back(this);
        m_parent->OnChildCreated(this);
    }
}

BOOL CWnd::Create(CWnd* parent, const CRect& rect, DWORD style, UINT id) {
    m_parent = parent;
    m_nID = id;
    m_style = style;
    auto* w = new WndWidget(this, parent ? parent->Widget() : nullptr);
    m_ownsWidget = true;
    w->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    registerWidget(w);
    // WM_CREATE must follow registerWidget, since SendMessage returns 0 without a handle. The
    // parent has therefore had OnChildCreated before OnCreate runs. After a failure DestroyWindow
    // may have deleted this object through PostNcDestroy, so no member is touched before the
    // return.
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    if (style & WS_VISIBLE) w->show();
    return TRUE;
}

// Takes over the widget: it is deleted with the window from now on. Unlike Create, it sends no
// WM_CREATE and leaves geometry, visibility and m_style as they are.
void CWnd::AttachWidget(QWidget* widget, CWnd* parent, UINT id) {
    m_parent = parent;
    m_nID = id;
    m_ownsWidget = true;
    registerWidget(widget);
}

// Climbs from w to its ancestors, so an inner widget of a control resolves to the control's
// window. A null w gives null, which is what GetFocus returns when no widget has the focus.
CWnd* CWnd::FromWidget(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto it = windowsByWidget().find(w); it != windowsByWidget().end()) return it->second;
    }
    return nullptr;
}

BOOL CWnd::DestroyWindow() {
    // The flag stops a second pass when a WM_DESTROY handler calls DestroyWindow again; that inner
    // call returns FALSE.
    if (m_destroying || !m_hWnd) return FALSE;
    m_destroying = true;
    SendMessage(WM_DESTROY);
    // Children go after their parent's WM_DESTROY, as the window system does.
    const std::vector<CWnd*> children = m_children;
    // The loop runs over a copy because each child erases itself from m_children while it is
    // destroyed.
    for (CWnd* child : children)
        child->DestroyWindow();
    MessageQueue::Instance().Unregister(m_hWnd);
    m_hWnd = 0;
    if (m_widget) {
        QWidget* w = m_widget;
        m_widget = nullptr;
        // The widget lives on until the event loop deletes it, so FromWidget must stop finding
        // this window now. Detaching before hide() also keeps focus events caused by hiding from
        // reaching the window.
        unbindWidget(w);
        if (auto* own = dynamic_cast<WndWidget*>(w)) own->detach();
        w->hide();
        // Deletion is deferred because this call may come from one of the widget's own event
        // handlers, closeEvent for one.
        if (m_ownsWidget) w->deleteLater();
    }
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_parent = nullptr;
    }
    // An override may delete the object, so no member may be used after this call.
    PostNcDestroy();
    return TRUE;
}

CFrameWnd* CWnd::GetParentFrame() const {
    // The search starts at the parent, so a frame does not get itself as the answer.
    for (CWnd* w = m_parent; w; w = w->m_parent)
        if (auto* frame = dynamic_cast<CFrameWnd*>(w)) return frame;
    return nullptr;
}

void CWnd::GetClientRect(CRect* rect) const {
    if (!m_widget) {
        *rect = CRect();
        return;
    }
    *rect = CRect(0, 0, m_widget->width(), m_widget->height());
}

void CWnd::GetWindowRect(CRect* rect) const {
    if (!m_widget) {
        *rect = CRect();
        return;
    }
    // The rectangle is the client area moved to the screen: a widget of 200 by 100 whose corner
    // maps to (30, 40) gives (30, 40, 230, 140).
    const QPoint tl = m_widget->mapToGlobal(QPoint(0, 0));
    *rect = CRect(tl.x(), tl.y(), tl.x() + m_widget->width(), tl.y() + m_widget->height());
}

void CWnd::ClientToScreen(CRect* rect) const {
    if (!m_widget) return;
    const QPoint tl = m_widget->mapToGlobal(QPoint(0, 0));
    rect->OffsetRect(tl.x(), tl.y());
}

void CWnd::ClientToScreen(CPoint* point) const {
    if (!m_widget) return;
    const QPoint g = m_widget->mapToGlobal(QPoint(point->x, point->y));
    *point = {g.x(), g.y()};
}

void CWnd::MoveWindow(const CRect& rect, BOOL repaint) {
    if (!m_widget) return;
    // The rectangle is in the parent widget's coordinates. A change of size comes back as WM_SIZE
    // through the resize event.
    m_widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    if (repaint) Invalidate();
}

BOOL CWnd::ShowWindow(int cmd) {
    if (!m_widget) return FALSE;
    // The result tells whether the window was visible before the call, not whether the command
    // worked.
    const bool was = m_widget->isVisible();
    switch (cmd) {
    case SW_HIDE: m_widget->hide(); break;
    case SW_SHOWMAXIMIZED: m_widget->showMaximized(); break;
    default: m_widget->show(); break;
    }
    return was ? TRUE : FALSE;
}

BOOL CWnd::IsWindowVisible() const { return m_widget && m_widget->isVisible(); }

void CWnd::SetWindowText(const std::string& text) {
    if (m_widget) m_widget->setWindowTitle(QString::fromStdString(text));
}

std::string CWnd::GetWindowText() const {
    return m_widget ? m_widget->windowTitle().toStdString() : std::string();
}

// Keeps the pointer, so the font must live as long as GetFont may be asked for it. A null or empty
// font is recorded too, but the widget goes on with the font it had.
void CWnd::SetFont(CFont* font, BOOL redraw) {
    m_pFont = font;
    if (m_widget && font && !font->IsEmpty()) m_widget->setFont(font->Font());
    if (redraw) Invalidate();
}

CWnd* CWnd::SetFocus() {
    CWnd* old = GetFocus();
    // This reason is not one of the transient ones, so the window losing the focus is told at
    // once.
    if (m_widget) m_widget->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd* CWnd::GetFocus() { return FromWidget(QApplication::focusWidget()); }

void CWnd::InvalidateRect(const CRect* rect, BOOL erase) {
    if (!m_widget) return;
    CRect r;
    if (rect) {
        r = *rect;
    } else {
        GetClientRect(&r);
    }
    // An empty rectangle returns before the erase flag is touched. Otherwise erase is sticky: a
    // later call with FALSE does not cancel an earlier TRUE.
    if (r.IsRectEmpty()) return;
    const QRect q(r.left, r.top, r.Width(), r.Height());
    m_invalid += q;
    m_screenInvalid += q;
    m_erase = m_erase || erase;
    m_widget->update(q);
}

void CWnd::InvalidateRect(const CRect& rect, const QRegion& mayChange, BOOL erase) {
    if (rect.IsRectEmpty()) return;
    InvalidateRegion(QRegion(rect.left, rect.top, rect.Width(), rect.Height()), mayChange, erase);
}

void CWnd::InvalidateRegion(const QRegion& region, const QRegion& mayChange, BOOL erase) {
    if (!m_widget || region.isEmpty()) return;
    m_invalid += region;
    m_erase = m_erase || erase;
    // With a region of 300 by 100 and a mayChange covering its top 20 rows, m_invalid grows by all
    // 100 rows but the screen is asked for 20. If the two do not meet, no repaint is requested,
    // though the region still counts as pending.
    const QRegion q = mayChange & region;
    if (q.isEmpty()) return;
    m_screenInvalid += q;
    m_widget->update(q);
}

void CWnd::UpdateWindow() {
    // The screen repaints what the next paint pass would: the part that may change.
    if (!m_widget || m_invalid.isEmpty()) return;
    // Something is pending but none of it would look different, so it is marked as done without a
    // paint.
    if (m_screenInvalid.isEmpty()) {
        ValidateAll();
    } else {
        m_widget->repaint(m_screenInvalid);
    }
}

void CWnd::HandlePaint(const QRegion& region) {
    QPainter painter(m_widget);
    // Qt's region can exceed the pending one, for instance after the window was uncovered. The
    // clip set here is what OnEraseBkgnd reads back as the area to fill.
    painter.setClipRegion(region);
    CDC dc(&painter);
    PaintClipped(&dc);
    // Ends the painter first, so that the device context hands no clip back to it.
    painter.end();
    ValidateAll();
}

// Erases before drawing, as a paint message with a pending erase does.
void CWnd::PaintClipped(CDC* dc) {
    // The result is not looked at: OnPaint runs whatever the erase returns.
    OnEraseBkgnd(dc);
    OnPaint(dc);
}

BOOL CWnd::OnEraseBkgnd(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    const QRegion area = dc->ClipRegion().value_or(
        QRegion(client.left, client.top, client.Width(), client.Height()));
    dc->FillRegion(area, m_bkColor);
    return TRUE;
}

QImage CWnd::RenderClient() {
    CRect client;
    GetClientRect(&client);
    // A size of at least 1 by 1 keeps the image valid for a painter when the client area is empty
    // or there is no widget.
    QImage image(std::max(client.Width(), 1), std::max(client.Height(), 1), QImage::Format_RGB32);
    image.fill(ToQColor(m_bkColor));
    QPainter painter(&image);
    CDC dc(&painter);
    OnPaint(&dc);
    return image;
}

void CWnd::HandleResize() {
    if (!m_widget) return;
    // Drops pending parts that now lie outside: with 400 columns pending and a new width of 200,
    // columns 200 to 399 go.
    m_invalid &= QRegion(0, 0, m_widget->width(), m_widget->height());
    SendMessage(WM_SIZE, 0, MakePointParam({m_widget->width(), m_widget->height()}));
}

void CWnd::OnPaint(CDC*) {}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A window without a handle answers 0, which Create would not take for the -1 of a failure.
    // WM_DESTROY alone gets through without one.
    if (!m_hWnd && message != WM_DESTROY) return 0;
    return WindowProc(message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_hWnd) return FALSE;
    MessageQueue::Instance().Post(m_hWnd, message, wParam, lParam);
    return TRUE;
}

// Returns the given id on success and 0 without a handle, so a timer numbered 0 cannot be told
// from a failure.
UINT CWnd::SetTimer(UINT id, UINT elapseMs) {
    if (!m_hWnd) return 0;
    MessageQueue::Instance().SetTimer(m_hWnd, id, elapseMs);
    return id;
}

BOOL CWnd::KillTimer(UINT id) {
    return MessageQueue::Instance().KillTimer(m_hWnd, id) ? TRUE : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Menus and accelerators (code 0 or 1) send no control window: both are commands.
    const int code = lParam == 0 ? CN_COMMAND : static_cast<std::int16_t>(HIWORD(wParam));
    if (code == CN_COMMAND) {
        // A disabled command does not run, whichever way it arrives.
        CCmdUI state(id);
        state.DoUpdate(this, true);
        // The caller gets the same FALSE as for a command that nobody handles.
        if (!state.Enabled()) return FALSE;
    }
    return OnCmdMsg(id, code, nullptr) ? TRUE : FALSE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    CmdMsgExtra extra;
    extra.notify = hdr;
    // The handler's answer travels back through this pointer, while the return value only says
    // whether a handler was found.
    extra.result = result;
    return OnCmdMsg(hdr->idFrom, hdr->code, &extra) ? TRUE : FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // The value goes back to Create, where -1 cancels the window.
    case WM_CREATE: return OnCreate();
    case WM_DESTROY: OnDestroy(); return 0;
    case WM_SIZE: {
        const CPoint size = PointFromParam(lParam);
        OnSize(static_cast<UINT>(wParam), size.x, size.y);
        return 0;
    }
    // The default OnClose destroys the window and the object may be gone afterwards, so the case
    // returns without using a member.
    case WM_CLOSE: OnClose(); return 0;
    case WM_TIMER: OnTimer(static_cast<UINT>(wParam)); return 0;
    case WM_SETFOCUS: OnSetFocus(FromHandle(static_cast<HWND>(wParam))); return 0;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(static_cast<HWND>(wParam))); return 0;
    // The repeat count is fixed at 1, so handlers see each key message as a single press.
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), 1, static_cast<UINT>(lParam)); return 0;
    case WM_CHAR: OnChar(static_cast<UINT>(wParam), 1, static_cast<UINT>(lParam)); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(static_cast<UINT>(wParam), PointFromParam(lParam)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(static_cast<UINT>(wParam), PointFromParam(lParam)); return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDblClk(static_cast<UINT>(wParam), PointFromParam(lParam));
        return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(static_cast<UINT>(wParam), PointFromParam(lParam)); return 0;
    case WM_RBUTTONUP: OnRButtonUp(static_cast<UINT>(wParam), PointFromParam(lParam)); return 0;
    case WM_RBUTTONDBLCLK:
        OnRButtonDblClk(static_cast<UINT>(wParam), PointFromParam(lParam));
        return 0;
    case WM_MBUTTONDOWN: OnMButtonDown(static_cast<UINT>(wParam), PointFromParam(lParam)); return 0;
    case WM_MBUTTONUP: OnMButtonUp(static_cast<UINT>(wParam), PointFromParam(lParam)); return 0;
    case WM_MBUTTONDBLCLK:
        OnMButtonDblClk(static_cast<UINT>(wParam), PointFromParam(lParam));
        return 0;
    case WM_MOUSEMOVE: OnMouseMove(static_cast<UINT>(wParam), PointFromParam(lParam)); return 0;
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_NOTIFY: {
        // Starts at 0 so that a notification without a handler is answered with 0; the BOOL of
        // OnNotify is dropped here.
        LRESULT result = 0;
        OnNotify(wParam, lParam, &result);
        return result;
    }
    default: return 0;
    }
}
