#include "framework/DC.h"
#include "framework/LineLayout.h"

#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Lines like the ones a board view draws again and again (numbers in hex, decimal and as
// doubles, with their labels), then random printable text, which meets kerned pairs and
// pairs that some fonts join into one glyph, and a few lines beyond printable ASCII.
std::vector<std::string> sampleLines() {
    std::vector<std::string> lines;
    std::mt19937_64 rng(0x11E5);
    char buffer[128];
    for (const Bitboard w : randomWords(60, 0x7E47)) {
        double d = 0;
        static_assert(sizeof d == sizeof w);
        std::memcpy(&d, &w, sizeof d);
        std::snprintf(buffer, sizeof buffer, "0x%016llX  oneBits: %2d asDouble: %.17g ",
                      static_cast<unsigned long long>(w), std::popcount(w), d);
        lines.emplace_back(buffer);
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(w));
        lines.emplace_back(buffer);
        std::snprintf(buffer, sizeof buffer, "%u  %d", static_cast<unsigned>(w & 0xFFFF),
                      static_cast<int>(static_cast<std::int8_t>(w >> 8)));
        lines.emplace_back(buffer);
    }
    for (int k = 0; k < 120; ++k) {
        std::string s(1 + rng() % 40, ' ');
        for (char& c : s)
            c = static_cast<char>(0x20 + rng() % 95);
        lines.push_back(s);
    }
    for (const char* s : {"AVATAR To Wa", "office affine fluffy", "Fen: rnbqkbnr/8 w - \xA9",
                          "caf\xE9", "-52", "0", "~"})
        lines.emplace_back(s);
    return lines;
}

CFont makeFont(const char* face, int height, int weight, bool fixed) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = fixed ? FIXED_PITCH : 0;
    lf.lfFaceName = face;
    CFont font;
    font.CreateFontIndirect(&lf);
    return font;
}

// Lines laid out from the learnt tables (opaque ones copied from glyphs blended once) draw
// the pixels that shaping each line whole draws, are as wide as the font metrics measure
// them, and every printable line of numbers takes the tables: in fixed and proportional
// faces, small and large, light and heavy, opaque and transparent, left-aligned and centred,
// dark on light and light on dark, into both pixel formats a screen paints into, whole and
// in part.
TEST(LineLayout, LinesFromTheTablesDrawThePixelsOfShapedText) {
    struct Face {
        const char* face;
        int height, weight;
        bool fixed;
    } faces[] = {{"Tahoma", 16, 0, true},        {"Tahoma", 16, 0, false},
                 {"Courier New", 2, 320, true},  {"Courier New", 9, 390, true},
                 {"Courier New", 18, 480, true}, {"Courier New", 43, 730, true},
                 {"DejaVu Sans", 13, 700, false}};
    const auto lines = sampleLines();
    for (const Face& f : faces) {
        SCOPED_TRACE(testing::Message() << f.face << " " << f.height << " " << f.weight);
        CFont font = makeFont(f.face, f.height, f.weight, f.fixed);
        const QFontMetrics fm(font.Font());
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t k = 0; k < lines.size(); ++k) {
                const std::string& line = lines[k];
                SCOPED_TRACE(testing::Message() << "pass " << pass << ": \"" << line << "\"");
                const QString s = QString::fromLatin1(line.data(), static_cast<int>(line.size()));
                const auto laidOut = LayOutLine(font.Font(), line);
                const bool numbers = k < 180;
                if (numbers && f.fixed) {
                    EXPECT_TRUE(laidOut.has_value()) << "a line of numbers takes the tables";
                }
                if (laidOut) {
                    EXPECT_EQ(laidOut->width, fm.horizontalAdvance(s));
                    EXPECT_EQ(laidOut->ascent, fm.ascent());
                    EXPECT_EQ(laidOut->height, fm.height());
                }
                const int width = fm.horizontalAdvance(s) + 2 * fm.height() + 8;
                const int h = fm.height();
                const auto format =
                    (k & 4) ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
                const bool dark = (k & 8) != 0;
                // Some lines are painted in part, across their box and through its rows.
                QRegion clip;
                if (k % 5 == 0)
                    clip =
                        QRegion(0, 0, width / 3, 3 * h) + QRect(width / 2, h + h / 3, width / 4, h);
                const auto render = [&](bool tables) {
                    QImage image(width, 3 * h, format);
                    image.fill(qRgb(90, 200, 30));
                    QPainter painter(&image);
                    if (!clip.isEmpty()) painter.setClipRegion(clip);
                    CDC dc(&painter);
                    dc.SetCopyDrawings(tables);
                    dc.SelectObject(&font);
                    dc.SetBkColor(dark ? RGB(40, 40, 90) : RGB(255, 255, 255));
                    dc.SetTextColor(dark ? RGB(250, 240, 10) : RGB(20, 0, 120));
                    dc.SetBkMode((k & 1) ? TRANSPARENT : OPAQUE);
                    dc.SetTextAlign((k & 2) ? TA_CENTER | TA_TOP : TA_LEFT | TA_TOP);
                    dc.TextOut((k & 2) ? width / 2 : fm.height(), fm.height(), line);
                    return image;
                };
                ASSERT_EQ(render(true), render(false));
            }
        }
    }
}

// A line drawn over another and repainted only within the stretches that changed leaves
// what drawing it alone leaves: over pairs of lines alike in part (one digit, a few digits,
// the tail, another length) and unlike, opaque, in fixed and proportional faces.
TEST(LineLayout, RepaintingTheChangedStretchesLeavesTheNewLine) {
    const auto lines = sampleLines();
    std::mt19937_64 rng(0x57E7);
    for (const auto& [face, fixed] : {std::pair{"Tahoma", true}, std::pair{"DejaVu Sans", false}}) {
        SCOPED_TRACE(face);
        CFont font = makeFont(face, 16, 0, fixed);
        const QFontMetrics fm(font.Font());
        for (int k = 0; k < 400; ++k) {
            const std::string& before = lines[rng() % lines.size()];
            std::string after = before;
            switch (k % 4) {
            case 0: after = lines[rng() % lines.size()]; break;
            case 1:
                if (!after.empty())
                    after[rng() % after.size()] = static_cast<char>('0' + rng() % 10);
                break;
            case 2: after = after.substr(0, rng() % (after.size() + 1)) + "1.25e-300"; break;
            default:
                for (int n = 0; n < 3 && !after.empty(); ++n)
                    after[rng() % after.size()] = static_cast<char>(0x20 + rng() % 95);
            }
            SCOPED_TRACE(testing::Message() << "\"" << before << "\" -> \"" << after << "\"");
            const int width =
                2 * std::max(fm.horizontalAdvance(QString::fromLatin1(before.c_str())),
                             fm.horizontalAdvance(QString::fromLatin1(after.c_str()))) +
                60;
            const int x = 20, y = fm.height();
            const auto paint = [&](QImage& image, const std::string& line, const QRegion& clip) {
                QPainter painter(&image);
                if (!clip.isEmpty()) painter.setClipRegion(clip);
                CDC dc(&painter);
                dc.SelectObject(&font);
                dc.FillSolidRect(CRect(0, 0, width, 3 * fm.height()), RGB(255, 255, 255));
                dc.TextOut(x, y, line);
            };
            QImage image(width, 3 * fm.height(), QImage::Format_RGB32), fresh = image;
            paint(image, before, QRegion());
            QRegion stretches;
            for (const auto& [from, to] : ChangedStretches(font.Font(), before, after))
                stretches += QRect(x + from, 0, to - from, 3 * fm.height()) & image.rect();
            if (!stretches.isEmpty()) paint(image, after, stretches);
            paint(fresh, after, QRegion());
            ASSERT_EQ(image, fresh);
        }
    }
}

// A font file added to the font database makes Qt build its font engines anew; the tables
// learnt before go on serving the font instead of sending every line to the shaper, and
// draw what shaping draws.
TEST(LineLayout, LinesStillTakeTheTablesAfterTheFontDatabaseChanged) {
    const std::string before = "0x0102030405060708  oneBits: 17";
    ASSERT_TRUE(LayOutLine(makeFont("Courier New", 18, 480, true).Font(), before).has_value());
    const int added =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/marlett.ttf"));
    ASSERT_NE(added, -1);
    // A view makes its fonts at each paint, so the font after the change is a new one.
    const CFont font = makeFont("Courier New", 18, 480, true);
    for (const char* line : {"0x1102030405060708  oneBits: 18", "-52", "17  4"}) {
        SCOPED_TRACE(line);
        const auto laidOut = LayOutLine(font.Font(), line);
        ASSERT_TRUE(laidOut.has_value());
        EXPECT_EQ(laidOut->width, QFontMetrics(font.Font()).horizontalAdvance(line));
        EXPECT_GT(ChangedStretches(font.Font(), before, line).front().first, INT_MIN / 2)
            << "a stretch, not the whole line";
    }
    QFontDatabase::removeApplicationFont(added);
}

} // namespace
