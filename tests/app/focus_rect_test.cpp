// The focus rectangle shows on every square: dark and light cells, discs of every data type,
// on screen and on a printed page. It is drawn by inverting half the colour range, so every
// dot differs from what lies under it by 128 in each channel.
#include "app_fixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

namespace {

struct Case {
    const char* name;
    DataType type;
    int square;
    bool set;
};

// Dark and light cells, clear and with a disc, and a disc under every data type.
constexpr Case Cases[] = {
    {"dark clear cell", DT_INT64, 0, false},     {"light clear cell", DT_INT64, 1, false},
    {"int64 disc on dark", DT_INT64, 9, true},   {"int64 disc on light", DT_INT64, 10, true},
    {"float sign disc", DT_FLOAT, 63, true},     {"float exponent disc", DT_FLOAT, 52, true},
    {"float mantissa disc", DT_FLOAT, 20, true}, {"simd32 disc", DT_SIMD32, 35, true},
    {"simd16 disc", DT_SIMD16, 44, true},        {"simd8 disc", DT_SIMD8, 7, true},
};

using Dot = std::pair<int, int>;

// The dots of the focus rectangle on square s: every other pixel of the outline of the disc
// rectangle widened by one pixel each side.
std::set<Dot> focusDots(const CTavikView* view, int s) {
    CRect r;
    view->GetSquareRect(s, &r);
    const int inset = r.Height() / 16;
    r.DeflateRect(inset, inset);
    r.left -= 1;
    r.right += 1;
    std::set<Dot> dots;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const bool outline = x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1;
            if (outline && ((x + y) & 1) == 0) dots.insert({x, y});
        }
    return dots;
}

// A focus square that no square has: the board as it looks without the rectangle.
constexpr int NoFocus = -1;

int channelDistance(QRgb a, QRgb b, int shift) {
    return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
}

class FocusRectTest : public AppTest {
protected:
    void prepare(const Case& c) {
        view()->Widget()->resize(500, 420);
        activeChild()->m_dataType = c.type;
        view()->GetDocument()->m_bitboard = c.set ? Bitboard{1} << c.square : 0;
    }
    CTavikView* view() { return activeView(); }
};

TEST_F(FocusRectTest, EveryDotDiffersByHalfTheRangeOnScreen) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        prepare(c);
        view()->m_nFocusSquare = NoFocus;
        const QImage base = view()->RenderClient();
        view()->m_nFocusSquare = c.square;
        const QImage focused = view()->RenderClient();
        const std::set<Dot> dots = focusDots(view(), c.square);
        ASSERT_GT(dots.size(), 40u);
        int changed = 0;
        for (int y = 0; y < base.height(); ++y)
            for (int x = 0; x < base.width(); ++x) {
                const QRgb before = base.pixel(x, y) & 0xFFFFFF,
                           after = focused.pixel(x, y) & 0xFFFFFF;
                if (!dots.count({x, y})) {
                    if (before != after)
                        ADD_FAILURE()
                            << "pixel " << x << "," << y << " off the focus rectangle changed";
                    continue;
                }
                ++changed;
                EXPECT_EQ(after, before ^ 0x808080u) << x << "," << y;
                for (const int shift : {0, 8, 16})
                    EXPECT_EQ(channelDistance(before, after, shift), 128);
            }
        EXPECT_EQ(changed, static_cast<int>(dots.size()));
        // Drawn a second time, the rectangle takes itself away again.
        QImage twice = focused.copy();
        {
            QPainter painter(&twice);
            CDC dc(&painter);
            CRect r;
            view()->GetSquareRect(c.square, &r);
            const int inset = r.Height() / 16;
            r.DeflateRect(inset, inset);
            r.left -= 1;
            r.right += 1;
            dc.DrawFocusRect(r);
        }
        EXPECT_EQ(twice, base);
    }
}

// Counts the dots that differ from the page beneath by half the range in every channel, and
// fails for any that differs by less than a quarter in some channel.
template <typename PixelAt>
int countExactDots(const std::set<Dot>& dots, PixelAt before, PixelAt after) {
    int exact = 0;
    for (const auto& [x, y] : dots) {
        const QRgb b = before(x, y), a = after(x, y);
        int nearest = 255, farthest = 0;
        for (const int shift : {0, 8, 16}) {
            nearest = std::min(nearest, channelDistance(b, a, shift));
            farthest = std::max(farthest, channelDistance(b, a, shift));
        }
        EXPECT_GE(nearest, 64) << "dot " << x << "," << y << ": " << std::hex << b << " -> " << a;
        exact += nearest >= 120 && farthest <= 136;
    }
    return exact;
}

// A device that cannot invert (the print preview records the page as a picture) still
// shows every dot: played back, the page holds the inverted colours.
TEST_F(FocusRectTest, EveryDotShowsOnADeviceThatCannotInvert) {
    const auto record = [&](int focus) {
        view()->m_nFocusSquare = focus;
        QPicture picture;
        {
            QPainter painter(&picture);
            CDC dc(&painter, true);
            CPrintInfo info;
            view()->OnPrint(&dc, &info);
        }
        QImage page(500, 420, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter player(&page);
        player.drawPicture(0, 0, picture);
        return page;
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        prepare(c);
        const QImage base = record(NoFocus);
        const QImage focused = record(c.square);
        const std::set<Dot> dots = focusDots(view(), c.square);
        const auto at = [](const QImage& image) {
            return [&image](int x, int y) { return image.pixel(x, y) & 0xFFFFFF; };
        };
        EXPECT_GE(countExactDots(dots, at(base), at(focused)) * 100,
                  static_cast<int>(dots.size()) * 95);
    }
}

// Renders page 1 of a PDF at 192 dots per inch with ghostscript.
QImage rasterise(const QString& pdf, const QString& png) {
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    QProcess process;
    process.start(gs, {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                       QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=png16m"),
                       QStringLiteral("-r192"), QStringLiteral("-dFirstPage=1"),
                       QStringLiteral("-dLastPage=1"), QStringLiteral("-sOutputFile=") + png, pdf});
    process.waitForFinished(60000);
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// On paper the dots are one screen pixel large and their colour is the inverse, by half the
// range, of what the page shows there without them: no white dots on white paper.
TEST_F(FocusRectTest, EveryDotShowsOnAPrintedPage) {
    if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        GTEST_SKIP() << "no ghostscript to read the PDF";
    QTemporaryDir dir;
    QPrinter reference(QPrinter::HighResolution);
    reference.setOutputFormat(QPrinter::PdfFormat);
    const QPointF origin = reference.pageLayout().paintRectPoints().topLeft();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double screenDpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // The centre of a screen pixel on the 192-dpi raster of the page.
    const auto at = [&](const QImage& page, int x, int y) {
        return page.pixel(static_cast<int>(origin.x() * 192 / 72 + (x + 0.5) * 192 / screenDpi),
                          static_cast<int>(origin.y() * 192 / 72 + (y + 0.5) * 192 / screenDpi)) &
               0xFFFFFF;
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        prepare(c);
        const QString stem = dir.filePath(QString::fromLatin1(c.name).replace(' ', '-'));
        view()->m_nFocusSquare = NoFocus;
        ASSERT_TRUE(view()->PrintToFile((stem + "-base.pdf").toStdString()));
        view()->m_nFocusSquare = c.square;
        ASSERT_TRUE(view()->PrintToFile((stem + ".pdf").toStdString()));
        const QImage base = rasterise(stem + "-base.pdf", stem + "-base.png");
        const QImage focused = rasterise(stem + ".pdf", stem + ".png");
        ASSERT_FALSE(base.isNull());
        ASSERT_EQ(base.size(), focused.size());
        CRect cell;
        view()->GetSquareRect(c.square, &cell);
        // The cell is where the screen has it: its centre shows its fill or its disc.
        EXPECT_NE(at(base, cell.left + 1, cell.top + 1), 0xFFFFFFu);
        // Every dot stands out from the page under it; nearly all by half the range exactly.
        // The few others lie where the paper's outline of a disc reaches a pixel further
        // than the screen's, so their colour was taken from the cell beside the outline.
        const std::set<Dot> dots = focusDots(view(), c.square);
        const auto pageAt = [&](const QImage& page) {
            return [&, page](int x, int y) { return at(page, x, y); };
        };
        EXPECT_GE(countExactDots(dots, pageAt(base), pageAt(focused)) * 100,
                  static_cast<int>(dots.size()) * 95);
    }
}

} // namespace
