// The trackbar on a QSlider. Mouse and keys are handled here rather than by QSlider, so
// that every step is a request of the window system's kind (line, page, top, bottom, thumb
// track) sent to the parent after the position changed, and so that the page repeat of a
// held click runs on the slider's own window timer.
#include "SliderCtrl.h"

#include "ToolBar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The slider's own timer that repeats a page step while the button is held.
constexpr UINT PageRepeatTimer = 1;
constexpr UINT PageRepeatMs = 100;

} // namespace

struct CSliderCtrl::Impl {
    class Widget;

    CSliderCtrl* self = nullptr;
    Widget* widget = nullptr;
    int ticFreq = 1;
    int pageSize = 20;
    bool pageSizeSet = false;
    int lineSize = 1;

    // Mouse state: the thumb dragged, or page steps towards the pressed point.
    enum class Press { None, Thumb, Page };
    Press press = Press::None;
    int dragOffset = 0; // from the thumb's leading edge to the pressed point
    QPoint mouseAt;
    int pageRequest = TB_PAGEDOWN; // the direction a held click pages in

    bool vertical() const { return (self->GetStyle() & TBS_VERT) != 0; }

    // Sends WM_HSCROLL (WM_VSCROLL for a vertical slider) with the request and, for thumb
    // requests, the position.
    void scroll(int request) const;
    void notify(int code) const;
    // Moves to pos (clamped) and sends the request.
    void step(int request, int pos) const;
    // Steps one page towards p in the held click's direction, unless the thumb has reached p.
    void pageTowards(QPoint p) const;
    int valueAt(QPoint p) const; // the position that puts the dragged thumb under p
    QRect thumbRect() const;
    QRect grooveRect() const;
};

class CSliderCtrl::Impl::Widget : public QSlider {
public:
    Widget(Impl* impl, Qt::Orientation orientation, QWidget* parent)
        : QSlider(orientation, parent), m_impl(impl) {}
    ~Widget() override {
        // Deleted with the bar it lies on: the control keeps no pointer to it.
        if (m_impl && m_impl->self->m_widget == this) m_impl->self->m_widget = nullptr;
        if (m_impl) m_impl->widget = nullptr;
    }
    void detach() { m_impl = nullptr; }
    QStyleOptionSlider styleOption() const {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        return opt;
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QSlider::paintEvent(e);
        if (m_impl) m_impl->notify(NM_CUSTOMDRAW);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (!m_impl || e->button() != Qt::LeftButton || m_impl->press != Press::None) {
            e->accept();
            return;
        }
        e->accept();
        setFocus(Qt::MouseFocusReason);
        const QPoint p = e->position().toPoint();
        const QRect thumb = m_impl->thumbRect();
        m_impl->mouseAt = p;
        if (thumb.contains(p)) {
            m_impl->press = Press::Thumb;
            m_impl->dragOffset = m_impl->vertical() ? p.y() - thumb.top() : p.x() - thumb.left();
            setSliderDown(true);
            return;
        }
        m_impl->press = Press::Page;
        const bool before = m_impl->vertical() ? p.y() < thumb.top() : p.x() < thumb.left();
        m_impl->pageRequest = before ? TB_PAGEUP : TB_PAGEDOWN;
        Impl* impl = m_impl;
        impl->pageTowards(p);
        if (impl->self->m_hWnd) impl->self->SetTimer(PageRepeatTimer, PageRepeatMs);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        e->accept();
        if (!m_impl || m_impl->press == Press::None) return;
        const QPoint p = e->position().toPoint();
        m_impl->mouseAt = p;
        if (m_impl->press != Press::Thumb) return;
        const int pos = m_impl->valueAt(p);
        if (pos != value()) m_impl->step(TB_THUMBTRACK, pos);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        e->accept();
        if (!m_impl || e->button() != Qt::LeftButton || m_impl->press == Press::None) return;
        const Press was = m_impl->press;
        m_impl->press = Press::None;
        Impl* impl = m_impl;
        if (was == Press::Thumb) {
            setSliderDown(false);
            impl->scroll(TB_THUMBPOSITION);
        } else {
            impl->self->KillTimer(PageRepeatTimer);
        }
        if (!impl->widget) return;
        impl->scroll(TB_ENDTRACK);
        if (impl->widget) impl->notify(NM_RELEASEDCAPTURE);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
    void keyPressEvent(QKeyEvent* e) override {
        if (!m_impl) return QSlider::keyPressEvent(e);
        const int line = m_impl->lineSize, page = m_impl->pageSize;
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: m_impl->step(TB_LINEUP, value() - line); break;
        case Qt::Key_Right:
        case Qt::Key_Down: m_impl->step(TB_LINEDOWN, value() + line); break;
        case Qt::Key_PageUp: m_impl->step(TB_PAGEUP, value() - page); break;
        case Qt::Key_PageDown: m_impl->step(TB_PAGEDOWN, value() + page); break;
        case Qt::Key_Home: m_impl->step(TB_TOP, minimum()); break;
        case Qt::Key_End: m_impl->step(TB_BOTTOM, maximum()); break;
        default: e->ignore(); return;
        }
        e->accept();
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            e->accept();
            // A held key repeats its steps; the track ends when it is let go.
            if (m_impl && !e->isAutoRepeat()) m_impl->scroll(TB_ENDTRACK);
            return;
        default: e->ignore();
        }
    }
    void wheelEvent(QWheelEvent* e) override {
        e->accept();
        if (!m_impl) return;
        const int notches = e->angleDelta().y() / 120;
        // Turning the wheel away from the user moves towards the minimum, as Up does.
        for (int i = 0; i < std::abs(notches) && m_impl; ++i)
            m_impl->step(notches > 0 ? TB_LINEUP : TB_LINEDOWN,
                         value() + (notches > 0 ? -1 : 1) * m_impl->lineSize);
    }

private:
    Impl* m_impl;
};

void CSliderCtrl::Impl::scroll(int request) const {
    CWnd* parent = self->GetParent();
    if (!parent || !widget) return;
    const bool thumb = request == TB_THUMBTRACK || request == TB_THUMBPOSITION;
    const WORD pos = thumb ? static_cast<WORD>(widget->value()) : 0;
    parent->SendMessage(vertical() ? WM_VSCROLL : WM_HSCROLL,
                        MAKEWPARAM(static_cast<WORD>(request), pos),
                        static_cast<LPARAM>(self->m_hWnd));
}

void CSliderCtrl::Impl::notify(int code) const {
    CWnd* parent = self->GetParent();
    if (!parent || !self->m_hWnd) return;
    NMCUSTOMDRAW draw;
    draw.hdr.hwndFrom = self;
    draw.hdr.idFrom = self->GetDlgCtrlID();
    draw.hdr.code = code;
    draw.dwDrawStage = code == NM_CUSTOMDRAW ? CDDS_PREPAINT : 0;
    parent->SendMessage(WM_NOTIFY, self->GetDlgCtrlID(), reinterpret_cast<LPARAM>(&draw));
}

void CSliderCtrl::Impl::step(int request, int pos) const {
    if (!widget) return;
    widget->setValue(std::clamp(pos, widget->minimum(), widget->maximum()));
    scroll(request);
}

QRect CSliderCtrl::Impl::thumbRect() const {
    const QStyleOptionSlider opt = widget->styleOption();
    return widget->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle,
                                           widget);
}

QRect CSliderCtrl::Impl::grooveRect() const {
    const QStyleOptionSlider opt = widget->styleOption();
    return widget->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove,
                                           widget);
}

int CSliderCtrl::Impl::valueAt(QPoint p) const {
    const QRect groove = grooveRect(), thumb = thumbRect();
    const bool vert = vertical();
    const int first = vert ? groove.top() : groove.left();
    const int span = vert ? groove.height() - thumb.height() : groove.width() - thumb.width();
    const int at = (vert ? p.y() : p.x()) - dragOffset - first;
    return QStyle::sliderValueFromPosition(widget->minimum(), widget->maximum(), at,
                                           std::max(span, 1), false);
}

void CSliderCtrl::Impl::pageTowards(QPoint p) const {
    if (!widget) return;
    const QRect thumb = thumbRect();
    const bool up = pageRequest == TB_PAGEUP;
    const bool beyond = vertical() ? (up ? p.y() < thumb.top() : p.y() > thumb.bottom())
                                   : (up ? p.x() < thumb.left() : p.x() > thumb.right());
    if (!beyond) return;
    step(pageRequest, widget->value() + (up ? -pageSize : pageSize));
}

CSliderCtrl::CSliderCtrl() : m(std::make_unique<Impl>()) { m->self = this; }

CSliderCtrl::~CSliderCtrl() {
    if (m->widget) m->widget->detach();
}

BOOL CSliderCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    if (m_hWnd || !parent || !parent->Widget()) return FALSE;
    // A widget of an earlier window that still waits for deletion is no longer ours.
    if (m->widget) {
        m->widget->detach();
        m->widget = nullptr;
    }
    m_style = style;
    const Qt::Orientation orientation = (style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal;
    auto* widget = new Impl::Widget(m.get(), orientation, parent->Widget());
    m->widget = widget;
    widget->setFocusPolicy(Qt::StrongFocus);
    // The control paints its whole rectangle, so the bar's items under it do not show.
    widget->setBackgroundRole(QPalette::Button);
    widget->setAutoFillBackground(true);
    widget->setSingleStep(m->lineSize);
    widget->setTickPosition((style & TBS_NOTICKS) ? QSlider::NoTicks : QSlider::TicksBelow);
    AttachWidget(widget, parent, id);
    m_style = style;
    SetRange(0, 100);
    SetTicFreq(m->ticFreq);
    if (auto* bar = dynamic_cast<CToolBar*>(parent)) {
        bar->PlaceControl(this, rect);
    } else {
        widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
        widget->setVisible((style & WS_VISIBLE) != 0);
    }
    return TRUE;
}

void CSliderCtrl::SetRange(int minPos, int maxPos, BOOL redraw) {
    if (!m->widget) return;
    m->widget->setRange(minPos, maxPos);
    if (!m->pageSizeSet) {
        m->pageSize = std::max(1, (maxPos - minPos) / 5);
        m->widget->setPageStep(m->pageSize);
    }
    // Without automatic ticks the slider marks only its two ends.
    if (!(m_style & TBS_AUTOTICKS)) m->widget->setTickInterval(std::max(1, maxPos - minPos));
    if (redraw) m->widget->update();
}

void CSliderCtrl::GetRange(int& minPos, int& maxPos) const {
    minPos = m->widget ? m->widget->minimum() : 0;
    maxPos = m->widget ? m->widget->maximum() : 0;
}

int CSliderCtrl::GetPos() const { return m->widget ? m->widget->value() : 0; }

void CSliderCtrl::SetPos(int pos) {
    if (m->widget) m->widget->setValue(std::clamp(pos, m->widget->minimum(), m->widget->maximum()));
}

void CSliderCtrl::SetTicFreq(int freq) {
    if (!m->widget || !(m_style & TBS_AUTOTICKS)) return;
    m->ticFreq = std::max(freq, 1);
    m->widget->setTickInterval(m->ticFreq);
}

int CSliderCtrl::GetTicFreq() const { return m->ticFreq; }

void CSliderCtrl::SetPageSize(int size) {
    m->pageSize = std::max(size, 1);
    m->pageSizeSet = true;
    if (m->widget) m->widget->setPageStep(m->pageSize);
}

int CSliderCtrl::GetPageSize() const { return m->pageSize; }

void CSliderCtrl::SetLineSize(int size) {
    m->lineSize = std::max(size, 1);
    if (m->widget) m->widget->setSingleStep(m->lineSize);
}

int CSliderCtrl::GetLineSize() const { return m->lineSize; }

QSlider* CSliderCtrl::Slider() const { return m->widget; }

LRESULT CSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == PageRepeatTimer) {
        if (m->press == Impl::Press::Page)
            m->pageTowards(m->mouseAt);
        else
            KillTimer(PageRepeatTimer);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
