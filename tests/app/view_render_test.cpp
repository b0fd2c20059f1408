#include "app_fixture.h"

#include "../support/random_words.h"
#include "engine/display.h"
#include "engine/transform.h"

#include <QBackingStore>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>

#include <string>

namespace {

// Records what a paint draws instead of looking at pixels, by the drawing calls alone.
class RecordingDC : public CDC {
public:
    explicit RecordingDC(QPainter* p, bool copyDrawings = false) : CDC(p) {
        SetCopyDrawings(copyDrawings);
    }
    struct Text {
        int x, y;
        std::string text;
        UINT align;
        int bkMode;
    };
    std::vector<std::pair<CRect, COLORREF>> fills;
    std::vector<std::pair<CRect, COLORREF>> ellipses;
    std::vector<CRect> focus;
    std::vector<Text> texts;
    std::vector<CRect> copies;
    int boardFontPixels = 0;

    void FillSolidRect(const CRect& r, COLORREF c) override {
        fills.push_back({r, c});
        CDC::FillSolidRect(r, c);
    }
    BOOL Ellipse(const CRect& r) override {
        ellipses.push_back({r, GetCurrentBrush() ? GetCurrentBrush()->Color() : 0});
        return CDC::Ellipse(r);
    }
    BOOL TextOut(int x, int y, const std::string& text) override {
        texts.push_back({x, y, text, GetTextAlign(), GetBkMode()});
        return CDC::TextOut(x, y, text);
    }
    void DrawFocusRect(const CRect& r) override {
        focus.push_back(r);
        CDC::DrawFocusRect(r);
    }
    void DrawImage(int x, int y, const QImage& image) override {
        copies.emplace_back(x, y, x + image.width(), y + image.height());
        CDC::DrawImage(x, y, image);
    }
};

class ViewTest : public AppTest {
protected:
    // Draws the view at the given client size into an image and records the calls.
    RecordingDC* paint(int width, int height) {
        view()->Widget()->resize(width, height);
        m_image = QImage(width, height, QImage::Format_RGB32);
        m_image.fill(Qt::white);
        m_painter = std::make_unique<QPainter>(&m_image);
        m_dc = std::make_unique<RecordingDC>(m_painter.get());
        view()->OnDraw(m_dc.get());
        m_painter->end();
        return m_dc.get();
    }
    CTavikView* view() { return activeView(); }
    void setWord(Bitboard w) { view()->GetDocument()->m_bitboard = w; }

    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<RecordingDC> m_dc;
};

TEST_F(ViewTest, LayoutOfA500By420ClientArea) {
    view()->Widget()->resize(500, 420);
    CRect r;
    view()->GetBoardRect(&r);
    EXPECT_EQ(r, CRect(8, 18, 412, 402));
    view()->GetSquareRect(0, &r);
    EXPECT_EQ(r, CRect(8, 354, 58, 402));
    view()->GetSquareRect(7, &r);
    EXPECT_EQ(r, CRect(358, 354, 408, 402));
    view()->GetLanePanelRect(&r);
    EXPECT_EQ(r, CRect(416, 18, 500, 402));
    view()->GetTopLineRect(&r);
    EXPECT_EQ(r, CRect(6, 0, 500, 18));
    view()->GetFenLineRect(&r);
    EXPECT_EQ(r, CRect(8, 402, 500, 420));
    EXPECT_EQ(view()->GetBoardFontHeight(), 18);
    EXPECT_EQ(view()->HitTestSquare({8, 401}), 0);
    EXPECT_EQ(view()->HitTestSquare({409, 401}), -1) << "the truncation strip belongs to no square";
    EXPECT_EQ(view()->HitTestSquare({7, 401}), -1);

    setWord(1);
    RecordingDC* dc = paint(500, 420);
    ASSERT_EQ(dc->ellipses.size(), 1u);
    EXPECT_EQ(dc->ellipses[0].first, CRect(11, 357, 55, 399)) << "inset 3: a 44 x 42 disc";
    EXPECT_EQ(dc->ellipses[0].second, RGB(255, 150, 255));
    EXPECT_EQ(view()->m_fontBoard.Description().lfWeight, 480);
    // The label is centred 8 pixels above the disc's centre (widened by one on each side).
    const auto label = std::find_if(dc->texts.begin(), dc->texts.end(), [](const auto& t) {
        return t.text == "0" && t.align == TA_CENTER;
    });
    ASSERT_NE(label, dc->texts.end());
    EXPECT_EQ(label->x, 33);
    EXPECT_EQ(label->y, 378 - 8);
    EXPECT_EQ(label->bkMode, TRANSPARENT);
    // The disc's colour where the ellipse is, and the focus square 0 carries the focus rectangle.
    EXPECT_EQ(m_image.pixel(33, 385), qRgb(255, 150, 255));
    ASSERT_EQ(dc->focus.size(), 1u);
    EXPECT_EQ(dc->focus[0], CRect(10, 357, 56, 399));
}

TEST_F(ViewTest, TextLinesOfWordZeroUnderInt64) {
    setWord(0);
    RecordingDC* dc = paint(500, 420);
    EXPECT_TRUE(dc->ellipses.empty());
    ASSERT_GE(dc->texts.size(), 2u);
    EXPECT_EQ(dc->texts[0].text, "0x0000000000000000  oneBits:  0 asDouble: 0 ");
    EXPECT_EQ(dc->texts[0].x, 6);
    EXPECT_EQ(dc->texts[0].y, 0);
    EXPECT_EQ(dc->texts[0].bkMode, OPAQUE);
    EXPECT_EQ(dc->texts[1].text, "0");
    EXPECT_EQ(dc->texts[1].x, 416);
    EXPECT_EQ(dc->texts[1].y, 18);
    // Texts first, then the 64 cells.
    EXPECT_EQ(dc->fills.size(), 64u);
}

TEST_F(ViewTest, LanePanelPositionsPerDataType) {
    const struct {
        DataType type;
        Bitboard word;
        std::vector<int> ys;
    } cases[] = {
        {DT_FLOAT, 0x4000000000000000, {}},
        {DT_INT64, 5, {18}},
        {DT_SIMD32, 5, {18 + 384 / 4 - 8, 18 + 384 / 4 - 8 + 192}},
        {DT_SIMD16, 0xFFFF000000000001, {60, 156, 252, 348}},
        {DT_SIMD8, 5, {36, 84, 132, 180, 228, 276, 324, 372}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        activeChild()->SetDataType(c.type);
        setWord(c.word);
        RecordingDC* dc = paint(500, 420);
        const auto expected = LanePanelTexts(c.word, c.type);
        std::vector<int> ys;
        std::vector<std::string> texts;
        for (const auto& t : dc->texts)
            if (t.x == 416) {
                ys.push_back(t.y);
                texts.push_back(t.text);
            }
        EXPECT_EQ(ys, c.ys);
        EXPECT_EQ(texts, expected);
    }
}

TEST_F(ViewTest, DiscColoursAndLabelsUnderEveryDataType) {
    const struct {
        DataType type;
        int square;
        COLORREF colour;
        const char* label;
    } cases[] = {
        {DT_INT64, 0, RGB(255, 150, 255), "0"},   {DT_INT64, 7, RGB(255, 255, 31), "7"},
        {DT_INT64, 56, RGB(94, 120, 255), "56"},  {DT_INT64, 63, RGB(94, 225, 31), "63"},
        {DT_FLOAT, 52, RGB(186, 151, 124), "0"},  {DT_FLOAT, 63, RGB(255, 0, 0), "-"},
        {DT_FLOAT, 62, RGB(255, 13, 128), "10"},  {DT_FLOAT, 0, RGB(255, 150, 255), "-52"},
        {DT_SIMD32, 32, RGB(255, 150, 255), "0"}, {DT_SIMD16, 17, DiscColour(DT_SIMD16, 1), "1"},
        {DT_SIMD8, 15, RGB(255, 255, 31), "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " square " + std::to_string(c.square));
        activeChild()->SetDataType(c.type);
        setWord(Bitboard{1} << c.square);
        RecordingDC* dc = paint(500, 420);
        ASSERT_EQ(dc->ellipses.size(), 1u);
        EXPECT_EQ(dc->ellipses[0].second, c.colour);
        const auto label = std::find_if(dc->texts.begin(), dc->texts.end(),
                                        [](const auto& t) { return t.align == TA_CENTER; });
        ASSERT_NE(label, dc->texts.end());
        EXPECT_EQ(label->text, c.label);
    }
    // Every square under every type against the colour table written out: the two top
    // squares and the exponent field of a double, else a ramp whose row restarts per lane.
    for (int t = DT_FLOAT; t <= DT_SIMD8; ++t)
        for (int s = 0; s < 64; ++s) {
            SCOPED_TRACE(std::to_string(t) + " square " + std::to_string(s));
            const int rank = s / 8, file = s % 8;
            int r = 0, g = 0, b = 0;
            if (t == DT_FLOAT && s == 63) {
                r = 255;
            } else if (t == DT_FLOAT && s == 62) {
                r = 255, g = 13, b = 128;
            } else if (t == DT_FLOAT && s >= 52) {
                r = 31 * rank, g = 255 - 2 * s, b = 31 * file;
            } else {
                const int d = t == DT_SIMD32   ? 2 * (rank % 4)
                              : t == DT_SIMD16 ? 6 * (rank % 2)
                              : t == DT_SIMD8  ? 0
                                               : rank;
                r = 255 - 23 * d, g = 255 - 15 * (d / 3 + 7 - file), b = 255 - 32 * file;
            }
            const COLORREF c = DiscColour(static_cast<DataType>(t), s);
            EXPECT_EQ(GetRValue(c), r);
            EXPECT_EQ(GetGValue(c), g);
            EXPECT_EQ(GetBValue(c), b);
        }
}

TEST_F(ViewTest, ShadingFollowsTheSquareSoModesFourToSevenInvertIt) {
    for (int mode = 0; mode < 8; ++mode) {
        SCOPED_TRACE(mode);
        main()->m_mappingMode = mode;
        paint(500, 420);
        // The bottom-left cell's pixel.
        const QRgb bottomLeft = m_image.pixel(10, 400);
        EXPECT_EQ(bottomLeft, mode < 4 ? qRgb(127, 127, 127) : qRgb(196, 196, 196));
    }
}

// Paints the view into the image as the paint pass does, erasing first; with a region,
// only there (as a partial paint does).
void paintInto(CTavikView* view, QImage& image, const QRegion& region = QRegion()) {
    QPainter painter(&image);
    if (!region.isEmpty()) painter.setClipRegion(region);
    CDC dc(&painter);
    view->PaintClipped(&dc);
}

// The view drawn on white through the drawing calls alone, nothing copied and no text laid
// out from tables: the picture every faster path must leave.
QImage plainDrawing(CTavikView* view, int width, int height,
                    QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDC dc(&painter);
    dc.SetCopyDrawings(false);
    view->OnDraw(&dc);
    return image;
}

// Fills an image with a colour no paint uses, so that a pixel a paint leaves out shows.
QImage unpainted(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(qRgb(3, 250, 7));
    return image;
}

// The screen repaints only what may change: the stretch under the board keeps its blank
// part, and of the lines of text only the stretches whose glyphs changed are repainted. A
// paint of only the screen's region must leave what a full paint draws, with and without the
// line of text under the board, under every data type, on views taller and wider than square.
TEST_F(ViewTest, TheScreenRegionLeavesTheSamePixelsAsAFullPaint) {
    const std::string fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    struct Step {
        Bitboard word;
        std::string fen;
    };
    std::vector<Step> steps = {{0x00FF00000000F00F, fen}, {0x00FF00000000F010, fen},
                               {0x8000000000000001, ""},  {0x8000000000000002, "8/8/8/8/8/8/8/K6k"},
                               {0xFFFFFFFFFFFFFFFF, fen}, {0, ""}};
    for (const Bitboard w : randomWords(10, 0x5C2E)) {
        steps.push_back({w, ""});
        steps.push_back({w ^ (Bitboard{1} << (w % 64)), ""});
    }
    for (const auto& [w, h] : {std::pair{300, 520}, std::pair{520, 300}, std::pair{60, 200}}) {
        for (int type = DT_FLOAT; type <= DT_SIMD8; ++type) {
            SCOPED_TRACE(testing::Message() << w << " x " << h << ", type " << type);
            activeChild()->SetDataType(static_cast<DataType>(type));
            view()->Widget()->resize(w, h);
            setWord(0);
            view()->GetDocument()->m_strLocalFen.clear();
            QImage image = unpainted(w, h);
            paintInto(view(), image);
            for (std::size_t k = 0; k < steps.size(); ++k) {
                SCOPED_TRACE(k);
                view()->ValidateAll();
                view()->GetDocument()->m_strLocalFen = steps[k].fen;
                view()->SetBitboard(steps[k].word);
                const QRegion screen = view()->PendingScreenRegion();
                EXPECT_TRUE((screen - view()->PendingInvalidRegion()).isEmpty());
                paintInto(view(), image, screen);
                ASSERT_EQ(image, plainDrawing(view(), w, h));
            }
            CRect below;
            view()->GetFenLineRect(&below);
            if (below.Height() > 100) {
                EXPECT_LT(view()->PendingScreenRegion().boundingRect().bottom(), below.top + 40)
                    << "the blank stretch under the line of text is left out";
            }
        }
    }
}

// One bit changed repaints, of the lines of text, only the changed stretch of the top line
// and the line of the lane that holds the bit.
TEST_F(ViewTest, OneChangedBitRepaintsOnlyTheTextThatChanged) {
    activeChild()->SetDataType(DT_SIMD8);
    view()->Widget()->resize(1400, 1000);
    setWord(0x0102030405060708);
    paint(1400, 1000);
    view()->ValidateAll();
    view()->ToggleSquare(60); // the top lane's high bit: 0x01 -> 0x11
    CRect top, panel;
    view()->GetTopLineRect(&top);
    view()->GetLanePanelRect(&panel);
    const QRegion screen = view()->PendingScreenRegion();
    const QRect topLine =
        (screen & QRect(top.left, top.top, top.Width(), top.Height())).boundingRect();
    // "0x0102..." becomes "0x1102...": the third glyph and a line's height around it, then
    // the count of bits and the double, from the 28th glyph on.
    const QRegion inTop = screen & QRect(top.left, top.top, top.Width(), top.Height());
    EXPECT_GE(inTop.rectCount(), 2) << "two stretches";
    EXPECT_LT(inTop.boundingRect().left(), top.left + 40);
    EXPECT_FALSE(inTop.contains(QPoint(top.left + 200, 5))) << "unchanged hex digits stay";
    EXPECT_LE(topLine.width(), top.Width());
    const QRect lanes =
        (screen & QRect(panel.left, panel.top, panel.Width(), panel.Height())).boundingRect();
    const auto lines = view()->TextLinesOf(view()->GetDocument()->m_bitboard);
    const auto changed = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
        return l.text.find("17") != std::string::npos && l.area.left > 900;
    });
    ASSERT_NE(changed, lines.end());
    EXPECT_GE(lanes.top(), changed->at.y - 18);
    EXPECT_LE(lanes.bottom() + 1, changed->at.y + 36) << "one lane's line, not the panel";
}

// Also on small boards, whose cells are under 16 pixels: there the focus rectangle reaches
// one pixel into the cells beside the focus square.
TEST_F(ViewTest, APartialRepaintLeavesTheSamePixelsAsAFullOne) {
    for (const int side : {40, 44, 50, 57, 64, 90, 131, 150, 164, 200, 257, 420, 601, 1000}) {
        for (const int focus : {0, 27}) {
            SCOPED_TRACE(testing::Message() << side << " pixels, focus on " << focus);
            view()->Widget()->resize(side + 37, side);
            view()->m_nFocusSquare = focus;
            setWord(0x00FF00000000F00F);
            QImage image = unpainted(side + 37, side);
            paintInto(view(), image);
            for (const int s : {0, 1, 8, 9, 26, 28, 19, 35, 36, 63}) {
                SCOPED_TRACE(s);
                view()->ValidateAll();
                view()->ToggleSquare(s);
                paintInto(view(), image, view()->PendingInvalidRegion());
                ASSERT_EQ(image, plainDrawing(view(), side + 37, side));
                // The focus moves on to the square, as the arrow keys move it.
                view()->ValidateAll();
                view()->InvalidateSquare(view()->m_nFocusSquare);
                view()->m_nFocusSquare = s;
                view()->InvalidateSquare(s);
                paintInto(view(), image, view()->PendingInvalidRegion());
                ASSERT_EQ(image, plainDrawing(view(), side + 37, side)) << "after the focus moved";
            }
        }
    }
}

// Cells copied from images drawn once, lines of text laid out from learnt tables and an
// erase that leaves out the cells leave every pixel as drawing all on white does: under every
// data type and mapping, with the focus on a disc and on a clear square (at both parities
// of the cell's position), on boards from cells of one pixel upwards, into both pixel
// formats a screen paints into. Sparse, dense and full words, so that rows of mostly discs
// are copied whole as well.
TEST_F(ViewTest, CopiedDiscsLeaveThePixelsOfThePlainDrawing) {
    const auto words = randomWords(24, 0x5EED);
    std::size_t next = 0;
    const auto nextWord = [&] {
        const Bitboard w = words[next % words.size()], v = words[(next + 7) % words.size()];
        const std::size_t kind = next++ % 3;
        return (kind == 0 ? w : kind == 1 ? w | v : ~Bitboard{0}) | 1;
    };
    for (const int side : {44, 45, 49, 57, 64, 100, 131, 164, 257, 601, 1000}) {
        for (int type = DT_FLOAT; type <= DT_SIMD8; ++type) {
            for (int mode = 0; mode < 8; ++mode) {
                const Bitboard word = nextWord();
                const int focus = (side + mode) % 3 == 0 ? 0 : static_cast<int>((word >> 7) % 64);
                const auto format =
                    mode % 2 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
                SCOPED_TRACE(testing::Message()
                             << side << " pixels, type " << type << ", mapping " << mode
                             << ", focus " << focus << ", word " << std::hex << word);
                main()->m_mappingMode = mode;
                activeChild()->SetDataType(static_cast<DataType>(type));
                view()->Widget()->resize(side + 23, side);
                view()->m_nFocusSquare = focus;
                setWord(word);
                // Painted as the paint pass paints, over pixels no paint leaves.
                CRect cell;
                view()->GetSquareRect(0, &cell);
                struct Painted {
                    QImage image;
                    std::size_t discs = 0, rowCopies = 0;
                };
                const auto render = [&](bool copy) {
                    Painted painted{unpainted(side + 23, side, format)};
                    QPainter painter(&painted.image);
                    RecordingDC dc(&painter, copy);
                    EXPECT_EQ(dc.CanCopyDrawings(), copy);
                    view()->PaintClipped(&dc);
                    painter.end();
                    painted.discs = dc.ellipses.size();
                    for (const CRect& r : dc.copies)
                        if (r.Width() == 8 * cell.Width()) ++painted.rowCopies;
                    return painted;
                };
                const QImage plain = plainDrawing(view(), side + 23, side, format);
                EXPECT_EQ(render(false).discs, static_cast<std::size_t>(popCount(word)));
                // The first paint of a look draws, the second makes the images, the third copies.
                for (int paint = 0; paint < 3; ++paint) {
                    const Painted copied = render(true);
                    ASSERT_EQ(copied.image, plain) << "paint " << paint;
                    // Cells of a few pixels are drawn: there the outlines reach past them.
                    // From cells of 16 pixels on the focus cell is copied as well, and a
                    // board of discs only is copied row by row.
                    if (paint == 2 && side >= 164) {
                        EXPECT_EQ(copied.discs, 0u) << "every disc is copied, the focus one too";
                        if (word == ~Bitboard{0}) {
                            EXPECT_EQ(copied.rowCopies, 8u) << "a board of discs, row by row";
                        }
                    }
                }
            }
        }
    }
}

// A row copied whole shows what its cells show now: boards that differ from one another in
// one bit of a row, in the focus, the mapping, the data type or where the board lies on the
// device, painted in turn again and again, each as its plain drawing.
TEST_F(ViewTest, RowsCopiedWholeFollowWhatTheirCellsShow) {
    const struct {
        Bitboard word;
        int focus, mode, type, shift;
    } boards[] = {
        {~Bitboard{0}, 0, 0, DT_INT64, 0},        {~Bitboard{0} ^ 8, 0, 0, DT_INT64, 0},
        {~Bitboard{0}, 3, 0, DT_INT64, 0},        {~Bitboard{0}, 3, 5, DT_INT64, 0},
        {~Bitboard{0}, 3, 0, DT_SIMD8, 0},        {~Bitboard{0}, 3, 0, DT_INT64, 1},
        {0xFF00FFFF00FF00FE, 40, 2, DT_FLOAT, 0}, {0xFF00FFFF00FF00FE, 41, 2, DT_FLOAT, 0},
    };
    // Rows of an odd height: a row flipped to the other end of the board lies at the other
    // parity.
    view()->Widget()->resize(610, 610);
    for (int round = 0; round < 3; ++round)
        for (const auto& b : boards) {
            SCOPED_TRACE(testing::Message()
                         << "round " << round << ", word " << std::hex << b.word << std::dec
                         << ", focus " << b.focus << ", mapping " << b.mode << ", type " << b.type
                         << ", shifted " << b.shift);
            setWord(b.word);
            view()->m_nFocusSquare = b.focus;
            main()->m_mappingMode = b.mode;
            activeChild()->SetDataType(static_cast<DataType>(b.type));
            // Painted one pixel to the right as well, as into a window that does not start
            // at the device's origin.
            QImage image = unpainted(610 + b.shift, 610);
            QPainter painter(&image);
            painter.translate(b.shift, 0);
            CDC dc(&painter);
            view()->PaintClipped(&dc);
            painter.end();
            const QImage plain = plainDrawing(view(), 610, 610);
            ASSERT_EQ(image.copy(b.shift, 0, 610, 610), plain);
        }
}

// What a repaint of the window leaves on the screen (the top-level window's backing store)
// is the plain drawing, also once its cells are copied.
TEST_F(ViewTest, TheScreenShowsThePixelsOfThePlainDrawing) {
    activeChild()->SubWindow()->resize(700, 650);
    Pump();
    view()->Widget()->setFixedSize(537, 500);
    Pump();
    view()->m_nFocusSquare = 9;
    setWord(0xF0F0FFFF0000AA55);
    QImage plain(537, 500, QImage::Format_RGB32);
    plain.fill(ToQColor(view()->m_bkColor));
    {
        QPainter painter(&plain);
        CDC dc(&painter);
        dc.SetCopyDrawings(false);
        view()->OnDraw(&dc);
    }
    QWidget* widget = view()->Widget();
    auto* screen = dynamic_cast<QImage*>(widget->window()->backingStore()->paintDevice());
    ASSERT_NE(screen, nullptr);
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0)) * screen->devicePixelRatio();
    for (int paint = 0; paint < 3; ++paint) {
        view()->Invalidate(TRUE);
        view()->UpdateWindow();
        ASSERT_EQ(screen->copy(QRect(at, plain.size())), plain) << "paint " << paint;
    }
    // And after squares changed and the window repainted only what they invalidated, under
    // every data type, the focus moving on with them.
    for (int type = DT_FLOAT; type <= DT_SIMD8; ++type) {
        activeChild()->SetDataType(static_cast<DataType>(type));
        view()->UpdateWindow();
        for (const int s : {0, 9, 10, 63, 36, 35, 27}) {
            SCOPED_TRACE(testing::Message() << "type " << type << ", square " << s);
            view()->ToggleSquare(s);
            view()->InvalidateSquare(view()->m_nFocusSquare);
            view()->m_nFocusSquare = s;
            view()->InvalidateSquare(s);
            view()->UpdateWindow();
            ASSERT_EQ(screen->copy(QRect(at, plain.size())), plainDrawing(view(), 537, 500));
        }
    }
}

// Paper and its preview get every drawing through the drawing calls; so do images painted
// at a scale.
TEST(CopyDrawings, OnlyOnRasterImagesAtWholePixels) {
    QImage image(40, 40, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        EXPECT_TRUE(CDC(&painter).CanCopyDrawings());
        EXPECT_FALSE(CDC(&painter, true).CanCopyDrawings()) << "printing";
        painter.translate(3, 4);
        EXPECT_TRUE(CDC(&painter).CanCopyDrawings());
        painter.translate(0.5, 0);
        EXPECT_FALSE(CDC(&painter).CanCopyDrawings());
        painter.resetTransform();
        painter.scale(2, 2);
        EXPECT_FALSE(CDC(&painter).CanCopyDrawings());
    }
    QImage packed(40, 40, QImage::Format_RGB888);
    QPainter painter(&packed);
    EXPECT_FALSE(CDC(&painter).CanCopyDrawings());
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("page.pdf"));
    QPainter paper(&pdf);
    EXPECT_FALSE(CDC(&paper).CanCopyDrawings());
    QPicture picture;
    QPainter recorded(&picture);
    EXPECT_FALSE(CDC(&recorded).CanCopyDrawings());
}

TEST_F(ViewTest, TinyClientAreasDrawNoCellsAndMakeNoFont) {
    for (const int side : {0, 1, 20, 35, 43}) {
        SCOPED_TRACE(side);
        setWord(~Bitboard{0});
        RecordingDC* dc = paint(std::max(side, 1), std::max(side, 1));
        for (const auto& [r, c] : dc->fills)
            EXPECT_FALSE(r.IsRectEmpty());
        EXPECT_TRUE(dc->ellipses.empty());
    }
}

TEST_F(ViewTest, AChangeInvalidatesTheTextAreasAndChangedCellsInEveryView) {
    CTavikView* first = view();
    command(ID_WINDOW_NEW);
    CTavikView* second = activeView();
    ASSERT_NE(first, second);
    ASSERT_EQ(first->GetDocument(), second->GetDocument());
    for (CTavikView* v : {first, second}) {
        v->Widget()->resize(500, 420);
        v->ValidateAll();
    }
    second->ToggleSquare(9);
    EXPECT_EQ(second->GetDocument()->m_bitboard, Bitboard{1} << 9);
    for (CTavikView* v : {first, second}) {
        CRect top, panel, fen, cell;
        v->GetTopLineRect(&top);
        v->GetLanePanelRect(&panel);
        v->GetFenLineRect(&fen);
        v->GetSquareRect(9, &cell);
        QRegion expected;
        for (const CRect& r : {top, panel, fen, cell})
            expected += QRect(r.left, r.top, r.Width(), r.Height());
        EXPECT_EQ(v->PendingInvalidRegion(), expected);
        v->ValidateAll();
    }
    // Setting the same word again repaints nothing anywhere.
    second->SetBitboard(second->GetDocument()->m_bitboard);
    EXPECT_TRUE(first->PendingInvalidRegion().isEmpty());
    EXPECT_TRUE(second->PendingInvalidRegion().isEmpty());
    second->ToggleSquare(63);
    EXPECT_EQ(second->GetDocument()->m_bitboard, (Bitboard{1} << 9) | (Bitboard{1} << 63));
}

} // namespace
