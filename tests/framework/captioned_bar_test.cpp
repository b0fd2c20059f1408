// The docked bar's background: the same pixels as the base style draws, under clips of
// regions with holes, and no worker thread started to draw them.
#include "framework/CaptionedBar.h"

#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QStyleOptionToolBar>

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

int threadCount() { return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).count()) - 2; }

struct Case {
    const char* name;
    Qt::Orientation orientation;
    Qt::ToolBarArea area;
    QSize size;
    QRegion clip; // empty: none
};

// Paints the bar's background as the style does for a bar docked in a main window, over a
// background of stripes so that the style's translucent lines show what they blend with.
QImage paintBar(const QStyle* style, const Case& c, const QWidget* bar) {
    QImage image(c.size + QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    QPainter painter(&image);
    painter.translate(10, 10);
    if (!c.clip.isEmpty()) painter.setClipRegion(c.clip);
    QStyleOptionToolBar option;
    option.rect = QRect(QPoint(0, 0), c.size);
    option.state = QStyle::State_Enabled;
    if (c.orientation == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    option.toolBarArea = c.area;
    option.positionOfLine = QStyleOptionToolBar::OnlyOne;
    option.positionWithinLine = QStyleOptionToolBar::OnlyOne;
    style->drawControl(QStyle::CE_ToolBar, &option, &painter, bar);
    return image;
}

TEST(CaptionedBar, BackgroundMatchesTheBaseStyleWithoutWorkerThreads) {
    QMainWindow window;
    auto* bar = new CaptionedBar(&window);
    window.addToolBar(Qt::LeftToolBarArea, bar);
    CaptionDragStyle* style = CaptionDragStyle::Instance();
    // Holes where the bar's controls paint themselves, as the paint of a bar gets its clip.
    const QRegion holes = QRegion(0, 0, 32, 411) - QRegion(4, 40, 24, 22) - QRegion(4, 200, 24, 90);
    const QRegion wide =
        QRegion(0, 0, 700, 30) - QRegion(100, 3, 150, 24) - QRegion(400, 0, 20, 30);
    const Case cases[] = {
        {"tall bar, clip with holes", Qt::Vertical, Qt::LeftToolBarArea, {32, 411}, holes},
        {"tall bar, no clip", Qt::Vertical, Qt::LeftToolBarArea, {32, 411}, {}},
        {"tall bar, one rectangle",
         Qt::Vertical,
         Qt::RightToolBarArea,
         {32, 411},
         QRegion(0, 5, 30, 300)},
        {"wide bar, clip with holes", Qt::Horizontal, Qt::TopToolBarArea, {700, 30}, wide},
        {"wide bar at the bottom", Qt::Horizontal, Qt::BottomToolBarArea, {700, 30}, wide},
        {"clip beside the bar",
         Qt::Vertical,
         Qt::LeftToolBarArea,
         {32, 411},
         QRegion(50, 0, 10, 10)},
    };
    // The base style's own drawing may start the raster engine's threads, so it comes after.
    const int threads = threadCount();
    std::vector<QImage> drawn;
    for (const Case& c : cases)
        drawn.push_back(paintBar(style, c, bar));
    EXPECT_EQ(threadCount(), threads);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(drawn[i], paintBar(style->baseStyle(), cases[i], bar));
    }
}

} // namespace
