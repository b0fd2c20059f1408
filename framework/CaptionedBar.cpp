// The toolbar's captioned bar and the style that lets its caption drag it.
#include "CaptionedBar.h"

#include "DC.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionToolBar>

#include <algorithm>

CaptionDragStyle* CaptionDragStyle::Instance() {
    static QPointer<CaptionDragStyle> style;
    if (!style) {
        style = new CaptionDragStyle;
        style->setParent(qApp);
    }
    return style;
}

QRect CaptionDragStyle::subElementRect(SubElement element, const QStyleOption* option,
                                       const QWidget* widget) const {
    if (const auto* bar = dynamic_cast<const CaptionedBar*>(widget);
        element == SE_ToolBarHandle && bar && bar->isFloating())
        return bar->CaptionRect().adjusted(0, 0, -bar->CloseBoxRect().width() - 4, 0);
    return QProxyStyle::subElementRect(element, option, widget);
}

// Draws the bar's background one piece at a time, each under a clip of one rectangle and at
// most ThreadlessRows rows high. Under the clip of a region (the bar's buttons and controls cut
// holes in it) the raster engine draws lines pixel by pixel as spans, and from 96 spans in
// one call on it splits the fill across a pool of threads that the first paint then has to
// start; under a rectangle it writes the pixels directly.
void CaptionDragStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    QPaintEngine* engine = painter ? painter->paintEngine() : nullptr;
    if (element != CE_ToolBar || !engine) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QRegion area(option->rect);
    const QRegion system = engine->systemClip();
    if (!system.isEmpty()) {
        bool invertible = false;
        const QTransform toLogical = painter->deviceTransform().inverted(&invertible);
        if (!invertible || !toLogical.isAffine() || toLogical.isRotating() ||
            toLogical.isScaling()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        area &= system.translated(qRound(toLogical.dx()), qRound(toLogical.dy()));
    }
    if (painter->hasClipping()) area &= painter->clipRegion();
    for (const QRect& rect : area)
        for (int top = rect.top(); top <= rect.bottom(); top += ThreadlessRows) {
            painter->save();
            painter->setClipRect(QRect(rect.left(), top, rect.width(),
                                       std::min(ThreadlessRows, rect.bottom() + 1 - top)),
                                 Qt::IntersectClip);
            QProxyStyle::drawControl(element, option, painter, widget);
            painter->restore();
        }
}

CaptionedBar::CaptionedBar(QWidget* parent) : QToolBar(parent) {
    setStyle(CaptionDragStyle::Instance());
    connect(this, &QToolBar::topLevelChanged, this, [this](bool) { fitCaption(); });
    connect(this, &QWidget::windowTitleChanged, this, [this] { update(CaptionRect()); });
}

bool CaptionedBar::event(QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && isFloating()) {
        const auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton && CloseBoxRect().contains(me->position().toPoint())) {
            hide();
            return true;
        }
    }
    const bool result = QToolBar::event(e);
    // The bar's own margins come back with every change of style or layout.
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::LayoutRequest) fitCaption();
    return result;
}

void CaptionedBar::paintEvent(QPaintEvent* e) {
    QToolBar::paintEvent(e);
    if (!isFloating()) return;
    QPainter painter(this);
    const QRect caption = CaptionRect();
    painter.fillRect(caption, palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    const QRect text = caption.adjusted(4, 0, -CloseBoxRect().width() - 6, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(bold).elidedText(windowTitle(), Qt::ElideRight, text.width()));
    const QRect box = CloseBoxRect();
    painter.fillRect(box, palette().color(QPalette::Button));
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 2));
    painter.drawLine(box.topLeft() + QPoint(3, 3), box.bottomRight() - QPoint(3, 3));
    painter.drawLine(box.topRight() + QPoint(-3, 3), box.bottomLeft() + QPoint(3, -3));
}

void CaptionedBar::fitCaption() {
    if (!layout()) return;
    QStyleOptionToolBar option;
    initStyleOption(&option);
    const int m = style()->pixelMetric(QStyle::PM_ToolBarItemMargin, &option, this) +
                  style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, &option, this);
    const int c = CaptionHeight();
    const QMargins want = orientation() == Qt::Horizontal ? QMargins(m + c, m, m, m + c)
                                                          : QMargins(m + c, m, m - c, m + c);
    if (layout()->contentsMargins() == want) return;
    layout()->setContentsMargins(want);
    if (isFloating()) adjustSize();
    update();
}
