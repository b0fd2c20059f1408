// The style's standard icons made late: the base style is asked only when a picture is
// wanted, and every picture equals the base style's own at every size, ratio, mode and
// direction.
#include "framework/LazyStandardIcons.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts the standard icons the lazy style asks its base for.
class CountingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        ++asked;
        return QProxyStyle::standardIcon(icon, option, widget);
    }
    mutable int asked = 0;
};

QImage argb(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Paints the icon into a rectangle three pixels larger than size on an image of the ratio.
QImage painted(const QIcon& icon, const QSize& size, qreal ratio, QIcon::Mode mode) {
    const QSize logical = size + QSize(3, 3);
    QImage image(logical * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), logical), Qt::AlignCenter, mode);
    return image;
}

TEST(LazyStandardIcons, AskTheBaseOnlyForAPictureAndDrawWhatItDraws) {
    auto* counting = new CountingStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    LazyStandardIconStyle lazy(counting);
    std::unique_ptr<QStyle> reference(QStyleFactory::create(QStringLiteral("Fusion")));
    int deferred = 0;
    for (int i = 0; i <= static_cast<int>(QStyle::SP_LineEditClearButton); ++i) {
        const auto sp = static_cast<QStyle::StandardPixmap>(i);
        if (!LazyStandardIconStyle::IsDeferred(sp)) continue;
        ++deferred;
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE("icon " + std::to_string(i) + " direction " + std::to_string(direction));
            QStyleOption option;
            option.direction = direction;
            const int before = counting->asked;
            const QIcon icon = lazy.standardIcon(sp, &option);
            EXPECT_EQ(counting->asked, before);
            const QIcon want = reference->standardIcon(sp, &option);
            EXPECT_EQ(icon.isNull(), want.isNull());
            for (const int side : {10, 16, 20, 32, 64})
                for (const qreal ratio : {1.0, 2.0})
                    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                        const QSize size(side, side);
                        EXPECT_EQ(icon.actualSize(size, mode), want.actualSize(size, mode));
                        EXPECT_EQ(argb(icon.pixmap(size, ratio, mode)),
                                  argb(want.pixmap(size, ratio, mode)))
                            << "size " << side << " ratio " << ratio << " mode " << mode;
                        EXPECT_EQ(painted(icon, size, ratio, mode),
                                  painted(want, size, ratio, mode))
                            << "painted, size " << side << " ratio " << ratio;
                    }
            EXPECT_EQ(counting->asked, before + 1);
        }
    }
    EXPECT_GT(deferred, 0);
    // The others come from the base at once.
    const int before = counting->asked;
    lazy.standardIcon(QStyle::SP_DialogOkButton);
    EXPECT_EQ(counting->asked, before + 1);
}

} // namespace
