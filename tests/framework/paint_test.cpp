/*
 * Checks which areas of a window are due for painting and which pixels the drawing calls leave
 * behind. The window tests invalidate parts of a 200 by 100 window, read the pending region, then
 * run the event loop and see what the paint covered. The drawing tests wrap a QPainter on an
 * in-memory image in a CDC and compare pixels after the painter has finished. The last test looks
 * at how a requested face, height and weight turn into a Qt font.
 */
#include "framework/DC.h"
#include "framework/Wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <random>
#include <vector>

namespace {

TEST(Invalidation, PendingRegionIsTheUnionUntilThePaint) {
    CWnd w;
    ASSERT_TRUE(w.Create(nullptr, CRect(0, 0, 200, 100), WS_VISIBLE, 1));
    // Clears whatever creating the window left pending, so that the union below holds only the two
    // rectangles.
    w.ValidateAll();
    const CRect a(10, 10, 20, 20), b(50, 0, 60, 5);
    w.InvalidateRect(&a);
    w.InvalidateRect(&b);
    // CRect takes left, top, right, bottom while QRegion takes x, y, width, height, so (50,0,60,5)
    // becomes (50,0,10,5).
    EXPECT_EQ(w.PendingInvalidRegion(), QRegion(10, 10, 10, 10) + QRegion(50, 0, 10, 5));
    QApplication::processEvents(); // the first expose paints the pending region
    EXPECT_TRUE(w.PendingInvalidRegion().isEmpty());
    w.Invalidate();
    EXPECT_EQ(w.PendingInvalidRegion(), QRegion(0, 0, 200, 100));
    w.DestroyWindow();
}

// Keeps the region of each paint event of a widget.
class PaintRegions : public QObject {
public:
    // The filter is not owned by the widget. Qt drops a filter object that is destroyed first, as
    // happens in the test below, where it is declared after the window.
    explicit PaintRegions(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        // One paint event carries the whole region of its pass, so the number of entries is the
        // number of passes.
        if (e->type() == QEvent::Paint) m_regions.push_back(static_cast<QPaintEvent*>(e)->region());
        // Returning false lets the event go on to the widget; otherwise the window would never
        // paint and its region would stay pending.
        return false;
    }
    std::vector<QRegion> m_regions;
};

// A region invalidated at once is pending whole, and the screen paints, in one pass, only
// what of it may change; where nothing of it may change, no paint comes and UpdateWindow
// settles it.
TEST(Invalidation, ARegionIsPendingWholeAndOnlyWhatMayChangeIsPainted) {
    CWnd w;
    ASSERT_TRUE(w.Create(nullptr, CRect(0, 0, 200, 100), WS_VISIBLE, 1));
    // Gets the first paint of the new window out of the way before the filter is installed, so
    // only the paints of the cases are recorded.
    QApplication::processEvents();
    w.ValidateAll();
    PaintRegions paints(w.Widget());
    const QRegion cells = QRegion(10, 10, 20, 20) + QRegion(150, 60, 20, 20);
    const QRegion areas = QRegion(0, 0, 200, 8) + QRegion(0, 90, 200, 10);
    // Only the overlap with the strips above may be painted. (30,0,12,30) meets the top strip in
    // (30,0,12,8), and (120,88,5,12) meets the bottom one in (120,90,5,10). In the second case the
    // band at rows 40 to 49 touches neither strip, so the screen region is empty.
    const QRegion stretches = QRegion(30, 0, 12, 30) + QRegion(120, 88, 5, 12);
    const struct {
        const char* what;
        QRegion region, mayChange, screen;
    } cases[] = {
        {"cells and changed stretches", cells + areas, cells + stretches,
         cells + (stretches & areas)},
        {"nothing may change", areas, QRegion(0, 40, 200, 10), QRegion()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        paints.m_regions.clear();
        w.InvalidateRegion(c.region, c.mayChange);
        EXPECT_EQ(w.PendingInvalidRegion(), c.region);
        EXPECT_EQ(w.PendingScreenRegion(), c.screen);
        QApplication::processEvents();
        if (c.screen.isEmpty()) {
            EXPECT_TRUE(paints.m_regions.empty());
            w.UpdateWindow();
        } else {
            // An assertion rather than an expectation, because the next line reads the first
            // entry.
            ASSERT_EQ(paints.m_regions.size(), 1u) << "one paint pass";
            EXPECT_EQ(paints.m_regions[0], c.screen);
        }
        EXPECT_TRUE(w.PendingInvalidRegion().isEmpty());
    }
    w.DestroyWindow();
}

QImage blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(DC, EllipseCoversLeftToRightMinusOne) {
    QImage image = blank(40, 40);
    {
        QPainter p(&image);
        CDC dc(&p);
        CBrush brush(RGB(255, 0, 0));
        dc.SelectObject(&brush);
        dc.Ellipse(CRect(5, 7, 25, 27));
    }
    // The starting values lie outside the 40 by 40 image, so the first drawn pixel replaces them,
    // and an empty drawing fails the checks below.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_EQ(minX, 5);
    // The right edge is exclusive: from 5 to 25 the ellipse covers columns 5 to 24, and likewise
    // rows 7 to 26.
    EXPECT_EQ(maxX, 24);
    EXPECT_EQ(minY, 7);
    EXPECT_EQ(maxY, 26);
    EXPECT_EQ(image.pixel(15, 17), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 17), qRgb(0, 0, 0)) << "the outline is the black pen";
}

TEST(DC, FocusRectInvertsAndASecondDrawRestores) {
    QImage image = blank(30, 30);
    QPainter p(&image);
    CDC dc(&p);
    dc.FillSolidRect(CRect(0, 0, 30, 30), RGB(127, 127, 127));
    const QImage before = image.copy();
    dc.DrawFocusRect(CRect(4, 4, 20, 16));
    p.end();
    // Half the range: mid-grey 127 turns white, where a full inversion gave an unseen 128.
    EXPECT_EQ(image.pixel(4, 4), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(5, 4), qRgb(127, 127, 127)) << "dotted: every other pixel";
    EXPECT_EQ(image.pixel(10, 10), qRgb(127, 127, 127)) << "the inside stays";
    QPainter p2(&image);
    CDC dc2(&p2);
    dc2.DrawFocusRect(CRect(4, 4, 20, 16));
    p2.end();
    // Moving a channel by 128 twice within 256 values restores it: 127 becomes 255, and 255
    // becomes 127 again.
    EXPECT_EQ(image, before);
}

TEST(DC, OpaqueTextFillsItsBoxAndTransparentTextDoesNot) {
    CFont font;
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfFaceName = "Courier New";
    lf.lfPitchAndFamily = FIXED_PITCH;
    font.CreateFontIndirect(&lf);
    for (const int mode : {OPAQUE, TRANSPARENT}) {
        QImage image = blank(200, 40);
        QPainter p(&image);
        CDC dc(&p);
        dc.FillSolidRect(CRect(0, 0, 200, 40), RGB(0, 0, 255));
        dc.SelectObject(&font);
        dc.SetBkMode(mode);
        dc.SetBkColor(RGB(255, 255, 255));
        // Full stops have ink only near the baseline, so the top-left pixel of the box shows the
        // background and not a glyph.
        dc.TextOut(10, 5, "...");
        const CSize extent = dc.GetTextExtent("...");
        p.end();
        SCOPED_TRACE(mode);
        // Top-left of the text box: white background when opaque, untouched when not.
        EXPECT_EQ(image.pixel(10, 5), mode == OPAQUE ? qRgb(255, 255, 255) : qRgb(0, 0, 255));
        // The box starts at 10 and is extent.cx wide, so this is the first column beyond it and
        // must stay blue in both modes.
        EXPECT_EQ(image.pixel(10 + extent.cx, 5), qRgb(0, 0, 255)) << "nothing past the advance";
    }
}

// Under a clip of many rectangles each drawing leaves, inside the clip, the pixels it leaves
// unclipped and nothing outside: fills, copies, text and focus rectangles across the clip's
// edges, discs inside its rectangles (a clip edge through an outline moves its pixels in Qt
// itself), into both pixel formats a screen paints into.
TEST(DC, DrawingsUnderAClipOfManyRectanglesLeaveTheUnclippedPixelsInsideIt) {
    CFont font;
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfFaceName = "Courier New";
    lf.lfPitchAndFamily = FIXED_PITCH;
    font.CreateFontIndirect(&lf);
    QImage picture(37, 29, QImage::Format_RGB32);
    // No two pixels share a colour, so a copy that is off by one pixel shows up. The largest
    // products, 7 * 36 and 9 * 28, are both 252 and do not overflow a channel.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(7 * x, 9 * y, 255 - 3 * x));
    // A fixed seed gives the same clips on each run, so a failing round can be repeated.
    std::mt19937 rng(0xC11B);
    const auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        // One rectangle per tile of a 4 x 3 grid of 60 x 50 pixels, some left out.
        QRegion clip;
        std::vector<QRect> tiles;
        for (int ty = 0; ty < 3; ++ty)
            for (int tx = 0; tx < 4; ++tx) {
                if (below(4) == 0) continue;
                const int w = 20 + below(40), h = 20 + below(30);
                // The offset keeps the rectangle inside its own cell, so tiles never overlap. With
                // w = 59 it can only be 0 or 1, and the right edge reaches at most 60.
                tiles.emplace_back(tx * 60 + below(60 - w + 1), ty * 50 + below(50 - h + 1), w, h);
                clip += tiles.back();
            }
        if (tiles.empty()) continue;
        const auto format = round % 2 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        const auto draw = [&](bool clipped) {
            QImage image(240, 150, format);
            image.fill(qRgb(127, 127, 127));
            QPainter painter(&image);
            if (clipped) painter.setClipRegion(clip);
            CDC dc(&painter);
            dc.SelectObject(&font);
            // Seeded afresh on each call, so the clipped and unclipped drawings make identical
            // choices. Drawing from rng instead would give two different pictures.
            std::mt19937 steps(static_cast<unsigned>(round));
            const auto at = [&](int n) {
                return static_cast<int>(steps() % static_cast<unsigned>(n));
            };
            for (int k = 0; k < 12; ++k) {
                // Positions start at -20, so shapes also run over the left and top edges of the
                // image. Sizes can come out as 0, which covers empty rectangles.
                const int x = at(240) - 20, y = at(150) - 20;
                switch (k % 4) {
                case 0:
                    dc.FillSolidRect(CRect(x, y, x + at(90), y + at(70)), RGB(at(256), 40, 90));
                    break;
                case 1: dc.DrawImage(x, y, picture); break;
                case 2:
                    dc.SetBkMode(at(2) ? OPAQUE : TRANSPARENT);
                    dc.TextOut(x, y, "0x3F oneBits: 17");
                    break;
                default: dc.DrawFocusRect(CRect(x, y, x + at(80), y + at(60))); break;
                }
                const QRect tile =
                    tiles[static_cast<std::size_t>(at(static_cast<int>(tiles.size())))];
                CBrush brush(RGB(at(256), at(256), 200));
                dc.SelectObject(&brush);
                // QRect::right() is the last column inside, while the ellipse's right is
                // exclusive. For a tile 20 wide at 0 the disc runs from column 2 to between 10 and
                // 17, clear of the clip's edges.
                dc.Ellipse(CRect(tile.left() + 2, tile.top() + 2, tile.right() - 1 - at(8),
                                 tile.bottom() - 1 - at(8)));
                // The brush goes out of scope at the end of this pass, so it is deselected first.
                // The cast picks the brush overload for the null pointer.
                dc.SelectObject(static_cast<CBrush*>(nullptr));
            }
            painter.end();
            return image;
        };
        const QImage unclipped = draw(false), clipped = draw(true);
        // Outside the clip the grey the image was filled with must remain.
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 240; ++x)
                ASSERT_EQ(clipped.pixel(x, y),
                          clip.contains(QPoint(x, y)) ? unclipped.pixel(x, y) : qRgb(127, 127, 127))
                    << x << ", " << y;
    }
}

TEST(Font, FixedPitchFacesResolveToAFixedPitchFamilyAndCellHeightMapsToEm) {
    CFont font;
    LOGFONT lf;
    lf.lfHeight = 18;
    lf.lfWeight = 480;
    lf.lfPitchAndFamily = FIXED_PITCH;
    lf.lfFaceName = "Courier New";
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    EXPECT_TRUE(QFontInfo(font.Font()).fixedPitch()) << font.Font().family().toStdString();
    // The cell (ascent + descent) is 18 pixels give or take the rounding of the em.
    const QFontMetrics fm(font.Font());
    EXPECT_NEAR(fm.ascent() + fm.descent(), 18, 1);
    // The height asked for is that of the whole cell, so the em size handed to Qt has to be
    // smaller.
    EXPECT_LT(font.PixelSize(), 18);
    LOGFONT huge = lf;
    // This comes to 2300, beyond the 1000 at which Qt's weights end, so it has to be limited.
    huge.lfWeight = 10 * 200 + 300;
    ASSERT_TRUE(font.CreateFontIndirect(&huge));
    EXPECT_LE(font.Font().weight(), 1000);
}

} // namespace
