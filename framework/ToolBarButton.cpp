/*
 * Fills one style option from the button's current state and hands it to the style, which then
 * paints the button, measures its arrow and finds the part under the mouse. Painting, arrow tests
 * and hover tracking share initStyleOption, so what is drawn and what is hit follow from the same
 * state. Hover events store the part under the mouse, and the next paint reads it back. A press
 * goes either to the drop-down callback or to the normal click handling, which ends in
 * nextCheckState and the click callback.
 */
#include "ToolBarButton.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolBar>

ToolBarButton::ToolBarButton(QWidget* parent) : QAbstractButton(parent) {
    // As a tool button starts.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum, QSizePolicy::ToolButton));
}

void ToolBarButton::SetButtonSize(QSize size) {
    // Set before the early return, so the policy becomes fixed even when the size is unchanged. A
    // fixed policy makes the layout take sizeHint() as the only size, and sizeHint() answers with
    // m_size.
    setSizePolicy(QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed, QSizePolicy::ToolButton));
    if (m_size == size) return;
    m_size = size;
    resize(size);
    // m_size must already hold the new size here, since the layout asks for the hints again after
    // this.
    updateGeometry();
}

QSize ToolBarButton::sizeHint() const {
    return m_size.isValid() ? m_size : QAbstractButton::sizeHint();
}

QSize ToolBarButton::minimumSizeHint() const {
    return m_size.isValid() ? m_size : QAbstractButton::minimumSizeHint();
}

void ToolBarButton::SetSeparateArrow(bool on) {
    if (m_separateArrow == on) return;
    m_separateArrow = on;
    update();
}

void ToolBarButton::setAutoRaise(bool on) {
    if (m_autoRaise == on) return;
    m_autoRaise = on;
    update();
}

void ToolBarButton::initStyleOption(QStyleOptionToolButton* opt) const {
    opt->initFrom(this);
    opt->iconSize = iconSize();
    // Only a direct parent that is a QToolBar sets the icon size; anywhere else the button's own
    // icon size stands.
    if (const auto* bar = qobject_cast<const QToolBar*>(parentWidget()))
        opt->iconSize = bar->iconSize();
    opt->text = text();
    opt->icon = icon();
    opt->arrowType = Qt::NoArrow;
    const bool down = isDown(), checked = isChecked();
    if (down) opt->state |= QStyle::State_Sunken;
    if (checked) opt->state |= QStyle::State_On;
    if (m_autoRaise) opt->state |= QStyle::State_AutoRaise;
    if (!checked && !down) opt->state |= QStyle::State_Raised;
    opt->subControls = QStyle::SC_ToolButton;
    opt->activeSubControls = QStyle::SC_None;
    opt->features = QStyleOptionToolButton::None;
    if (m_separateArrow) {
        opt->subControls |= QStyle::SC_ToolButtonMenu;
        opt->features |= QStyleOptionToolButton::MenuButtonPopup;
    } else {
        opt->features |= QStyleOptionToolButton::PopupDelay;
    }
    // m_hoverControl counts only while the mouse is over the button, so a stored value cannot
    // highlight a part at other times.
    if (opt->state & QStyle::State_MouseOver)
        opt->activeSubControls = static_cast<QStyle::SubControl>(m_hoverControl);
    // A pressed button has its main part active wherever the mouse is, in addition to a hovered
    // arrow.
    if (down) opt->activeSubControls |= QStyle::SC_ToolButton;
    opt->toolButtonStyle = Qt::ToolButtonIconOnly;
    opt->pos = pos();
    opt->font = font();
}

bool ToolBarButton::ArrowContains(QPoint p) const {
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    return style()
        ->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, this)
        .contains(p);
}

int ToolBarButton::ArrowWidth() const {
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    return style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, this);
}

void ToolBarButton::updateHover(QPoint p) {
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    // The hit test may find any part, not just those the option asks to draw.
    opt.subControls = QStyle::SC_All;
    // The old area is kept before it is overwritten, because both the part left and the part
    // entered need a repaint. Moves within one part repaint nothing.
    const QRect lastRect = m_hoverRect;
    const int last = m_hoverControl;
    m_hoverControl = style()->hitTestComplexControl(QStyle::CC_ToolButton, &opt, p, this);
    m_hoverRect =
        m_hoverControl == QStyle::SC_None
            ? QRect()
            : style()->subControlRect(QStyle::CC_ToolButton, &opt,
                                      static_cast<QStyle::SubControl>(m_hoverControl), this);
    if (last != m_hoverControl) {
        update(lastRect);
        update(m_hoverRect);
    }
}

bool ToolBarButton::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        updateHover(static_cast<const QHoverEvent*>(e)->position().toPoint());
        break;
    default: break;
    }
    return QAbstractButton::event(e);
}

void ToolBarButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ToolButton, opt);
}

void ToolBarButton::nextCheckState() {
    // Without autoCheck a click leaves the check state to others. With it, a checkable button
    // toggles first, so onClick sees the new state: a checked button is already unchecked when
    // onClick runs.
    if (autoCheck) QAbstractButton::nextCheckState();
    if (onClick) onClick();
}

void ToolBarButton::mousePressEvent(QMouseEvent* e) {
    const bool arrow = dropDown == DropDown::Whole ||
                       (dropDown == DropDown::Arrow && ArrowContains(e->position().toPoint()));
    // A drop-down press skips the base class, so the button does not go down and the release makes
    // no click. Other mouse buttons go to the base class even over the arrow.
    if (e->button() == Qt::LeftButton && arrow) {
        e->accept();
        if (onDropDown) onDropDown();
        return;
    }
    QAbstractButton::mousePressEvent(e);
}

void ToolBarButton::enterEvent(QEnterEvent* e) {
    // An auto-raise button looks different under the mouse, so entering and leaving both need a
    // repaint.
    if (m_autoRaise) update();
    QAbstractButton::enterEvent(e);
    if (onHover) onHover(true);
}

void ToolBarButton::leaveEvent(QEvent* e) {
    if (m_autoRaise) update();
    QAbstractButton::leaveEvent(e);
    if (onHover) onHover(false);
}
