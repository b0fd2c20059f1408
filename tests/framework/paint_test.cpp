#include "framework/DC.h"
#include "framework/Wnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {

TEST(Invalidation, PendingRegionIsTheUnionUntilThePaint) {
    CWnd w;
    ASSERT_TRUE(w.Create(nullptr, CRect(0, 0, 200, 100), WS_VISIBLE, 1));
    w.ValidateAll();
    const CRect a(10, 10, 20, 20), b(50, 0, 60, 5);
    w.InvalidateRect(&a);
    w.InvalidateRect(&b);
    EXPECT_EQ(w.PendingInvalidRegion(), QRegion(10, 10, 10, 10) + QRegion(50, 0, 10, 5));
    QApplication::processEvents(); // the first expose paints the pending region
    EXPECT_TRUE(w.PendingInvalidRegion().isEmpty());
    w.Invalidate();
    EXPECT_EQ(w.PendingInvalidRegion(), QRegion(0, 0, 200, 100));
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
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_EQ(minX, 5);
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
        dc.TextOut(10, 5, "...");
        const CSize extent = dc.GetTextExtent("...");
        p.end();
        SCOPED_TRACE(mode);
        // Top-left of the text box: white background when opaque, untouched when not.
        EXPECT_EQ(image.pixel(10, 5), mode == OPAQUE ? qRgb(255, 255, 255) : qRgb(0, 0, 255));
        EXPECT_EQ(image.pixel(10 + extent.cx, 5), qRgb(0, 0, 255)) << "nothing past the advance";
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
    EXPECT_LT(font.PixelSize(), 18);
    LOGFONT huge = lf;
    huge.lfWeight = 10 * 200 + 300;
    ASSERT_TRUE(font.CreateFontIndirect(&huge));
    EXPECT_LE(font.Font().weight(), 1000);
}

} // namespace
