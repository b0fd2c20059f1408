#include "LazyStandardIcons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

#include <optional>

namespace {

// Asks the style for the icon when its first picture is wanted, with the layout direction
// of the request.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(const LazyStandardIconStyle* style, QStyle::StandardPixmap icon,
                         const QStyleOption* option, const QWidget* widget)
        : m_style(style), m_icon(icon),
          m_direction(option ? option->direction : QGuiApplication::layoutDirection()),
          m_widget(widget) {}

    QIconEngine* clone() const override { return new DeferredStandardIcon(*this); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    // The deferred icons are the style's own pictures, never empty.
    bool isNull() override { return false; }
    // Receives the size in device pixels, as the picture at ratio 1 has it: the icon's own
    // actualSize would scale it by the screen's ratio once more.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return real().pixmap(size, 1.0, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return real().availableSizes(mode, state);
    }
    // Fills rect with the picture of the device's ratio, as the style's own icons do; the
    // icon's paint would align it within rect once more.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, real().pixmap(rect.size(), ratio, mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return real().pixmap(size, 1.0, mode, state);
    }
    // Receives the size in device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return real().pixmap(size / scale, scale, mode, state);
    }
    void virtual_hook(int id, void* data) override {
        if (id == QIconEngine::ScaledPixmapHook) {
            auto* arg = static_cast<QIconEngine::ScaledPixmapArgument*>(data);
            arg->pixmap = scaledPixmap(arg->size, arg->mode, arg->state, arg->scale);
            return;
        }
        QIconEngine::virtual_hook(id, data);
    }

private:
    DeferredStandardIcon(const DeferredStandardIcon&) = default;

    const QIcon& real() {
        if (!m_real) {
            QStyleOption option;
            option.direction = m_direction;
            m_real =
                m_style ? m_style->QProxyStyle::standardIcon(m_icon, &option, m_widget) : QIcon();
        }
        return *m_real;
    }

    QPointer<const LazyStandardIconStyle> m_style;
    QStyle::StandardPixmap m_icon;
    Qt::LayoutDirection m_direction;
    QPointer<const QWidget> m_widget;
    std::optional<QIcon> m_real;
};

} // namespace

LazyStandardIconStyle::LazyStandardIconStyle(QStyle* base) : QProxyStyle(base) {}

bool LazyStandardIconStyle::IsDeferred(StandardPixmap icon) {
    switch (icon) {
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
    case SP_TitleBarMenuButton:
    case SP_TitleBarMinButton:
    case SP_TitleBarMaxButton:
    case SP_TitleBarCloseButton:
    case SP_TitleBarNormalButton:
    case SP_TitleBarShadeButton:
    case SP_TitleBarUnshadeButton:
    case SP_TitleBarContextHelpButton: return true;
    default: return false;
    }
}

QIcon LazyStandardIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                          const QWidget* widget) const {
    if (!IsDeferred(icon)) return QProxyStyle::standardIcon(icon, option, widget);
    return QIcon(new DeferredStandardIcon(this, icon, option, widget));
}

void InstallLazyStandardIcons() {
    if (dynamic_cast<LazyStandardIconStyle*>(QApplication::style())) return;
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new LazyStandardIconStyle(base));
}
