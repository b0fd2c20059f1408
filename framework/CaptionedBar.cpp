// The toolbar's captioned bar and the style that lets its caption drag it.
#include "CaptionedBar.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionToolBar>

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
