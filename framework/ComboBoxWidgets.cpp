// The combobox's widgets hand their events to the box's state; the drop filter sees the
// application's keys and presses while a list is dropped.
#include "ComboBoxWidgets.h"

#include "Accelerators.h"
#include "WinApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>
#include <QWindow>

namespace combobox {

void ComboFrame::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (m && e->type() == QEvent::WindowTitleChange) m->titleChanged();
    if (m && e->type() == QEvent::FontChange) m->layOut();
}

void ComboFrame::hideEvent(QHideEvent*) {
    if (m) m->close(CBN_SELENDCANCEL);
}

void ComboFrame::resizeEvent(QResizeEvent*) {
    if (m) m->layOut();
}

QSize ComboFrame::sizeHint() const { return {width(), m ? m->closedHeight() : height()}; }
QSize ComboFrame::minimumSizeHint() const { return sizeHint(); }

void ComboEdit::keyPressEvent(QKeyEvent* e) {
    if (!m || !m->key(e)) QLineEdit::keyPressEvent(e);
}

void ComboEdit::wheelEvent(QWheelEvent* e) {
    if (m) m->wheel(e);
}

void ComboDisplay::paintEvent(QPaintEvent*) {
    if (!m) return;
    QPainter p(this);
    QStyleOptionFrame opt;
    opt.initFrom(this);
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    const QRect r = rect().adjusted(3, 3, -3, -3);
    const bool focused = hasFocus() && !m->dropped;
    if (focused) p.fillRect(r, palette().color(QPalette::Highlight));
    p.setPen(palette().color(focused ? QPalette::HighlightedText : QPalette::Text));
    p.drawText(r.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m->text());
}

void ComboDisplay::keyPressEvent(QKeyEvent* e) {
    if (!m || !m->key(e)) QWidget::keyPressEvent(e);
}

void ComboDisplay::mousePressEvent(QMouseEvent* e) {
    if (m && e->button() == Qt::LeftButton) m->toggle();
}

void ComboDisplay::wheelEvent(QWheelEvent* e) {
    if (m) m->wheel(e);
}

QValidator::State ComboValidator::validate(QString& input, int&) const {
    return !m || m->fits(input) ? Acceptable : Invalid;
}

void ComboList::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
    if (!m || e->button() != Qt::LeftButton) return;
    const QModelIndex index = indexAt(e->position().toPoint());
    if (!index.isValid()) return;
    // Each click on an item selects it, even the selected one. A handler that closed the
    // list has cut this window loose already.
    CComboBox::Impl* box = m;
    box->setSel(index.row());
    if (box->notify(CBN_SELCHANGE) && m) box->close(CBN_SELENDOK);
}

bool DropFilter::eventFilter(QObject* obj, QEvent* ev) {
    switch (ev->type()) {
    case QEvent::KeyPress: return keyPress(obj, static_cast<QKeyEvent*>(ev));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: return press(obj, static_cast<QMouseEvent*>(ev));
    case QEvent::MouseButtonRelease:
        if (!swallowRelease || !(obj->isWidgetType() || obj->isWindowType())) return false;
        swallowRelease = false;
        return true;
    default: return false;
    }
}

bool DropFilter::keyPress(QObject* obj, QKeyEvent* e) {
    CComboBox::Impl* box = CComboBox::Impl::droppedBox();
    QWidget* focus = QApplication::focusWidget();
    if (!box || obj != focus || !inside(focus, box->frame)) return false;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    // An accelerator on one of these keys runs first, as it would in the window system.
    const CWinApp* app = AfxGetApp();
    if (app && app->Accelerators() && MatchAccelerator(*app->Accelerators(), TranslateKey(e)))
        return false;
    return box->listKey(e);
}

QWidget* DropFilter::widgetAt(const QWindow* window, QPoint p) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) {
            QWidget* child = top->childAt(p);
            return child ? child : top;
        }
    return nullptr;
}

bool DropFilter::press(QObject* obj, const QMouseEvent* e) {
    // A release that never came (the window lost the mouse) is not waited for.
    if (obj->isWindowType()) swallowRelease = false;
    CComboBox::Impl* box = CComboBox::Impl::droppedBox();
    // A popup menu opened over the list takes its own clicks.
    if (!box || QApplication::activePopupWidget()) return false;
    QWidget* w = nullptr;
    if (obj->isWidgetType())
        w = static_cast<QWidget*>(obj);
    else if (obj->isWindowType())
        w = widgetAt(static_cast<QWindow*>(obj), e->position().toPoint());
    if (!w || inside(w, box->list)) return false;
    if (inside(w, box->frame)) {
        // A press in the edit field closes the list and reaches the edit.
        if (w == box->edit) box->close(CBN_SELENDCANCEL);
        return false;
    }
    box->close(CBN_SELENDCANCEL);
    swallowRelease = true;
    return true;
}

} // namespace combobox
