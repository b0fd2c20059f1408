// The face a font asks for is kept when it is installed and has the pitch asked for; the
// answer matches what a font made of that face reports once loaded.
#include "framework/DC.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(FontFamily, KeepsAnInstalledFaceExactlyWhenItsLoadedFontHasThePitch) {
    const QString fallback = CFont::ResolveFamily("", true);
    ASSERT_FALSE(fallback.isEmpty());
    QStringList faces = QFontDatabase::families();
    ASSERT_FALSE(faces.isEmpty());
    for (const QString& face : faces) {
        SCOPED_TRACE(face.toStdString());
        const bool fixed = QFontInfo(QFont(face)).fixedPitch();
        const QString resolved = CFont::ResolveFamily(face.toStdString(), true);
        if (fixed)
            EXPECT_EQ(resolved, face);
        else
            EXPECT_NE(resolved, face);
        EXPECT_EQ(CFont::ResolveFamily(face.toStdString(), false), face);
    }
}

// Returns the em for a cell height as the face's tables give it, read from the face at the
// cell height itself: the reference the created fonts must match at every size.
int referenceEm(QFont font, int cellHeight) {
    font.setPixelSize(cellHeight);
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    if (os2.size() < 78 || head.size() < 20) return cellHeight;
    const auto u16 = [](const QByteArray& t, int at) {
        return (static_cast<unsigned char>(t[at]) << 8) | static_cast<unsigned char>(t[at + 1]);
    };
    const double factor = (u16(os2, 74) + u16(os2, 76)) / static_cast<double>(u16(head, 18));
    return static_cast<int>(std::lround(cellHeight / factor));
}

TEST(FontFamily, CellHeightsMapToTheEmOfTheFacesTablesAtEverySize) {
    for (const char* face : {"Courier New", "Tahoma", "DejaVu Sans"})
        for (const bool fixed : {true, false})
            for (const int weight : {400, 700})
                for (int height = 4; height <= 72; ++height) {
                    SCOPED_TRACE(std::string(face) + (fixed ? " fixed" : "") + " weight " +
                                 std::to_string(weight) + " height " + std::to_string(height));
                    LOGFONT lf;
                    lf.lfHeight = height;
                    lf.lfWeight = weight;
                    lf.lfPitchAndFamily = fixed ? FIXED_PITCH : std::uint8_t{0};
                    lf.lfFaceName = face;
                    CFont font;
                    ASSERT_TRUE(font.CreateFontIndirect(&lf));
                    EXPECT_EQ(font.Font().pixelSize(), referenceEm(font.Font(), height));
                }
}

// Runs in a process of its own, where no earlier test has read the extra fonts.
[[noreturn]] void resolveFixedPitchBeforeAndAfterTheExtraFonts() {
    const QStringList before = QFontDatabase::families();
    const QString early = CFont::ResolveFamily("Tahoma", true);
    const bool unread = QFontDatabase::families() == before;
    CFont::LoadExtraFonts();
    const QString late = CFont::ResolveFamily("Tahoma", true);
    std::fprintf(stderr, "early %s late %s unread %d\n", qPrintable(early), qPrintable(late),
                 unread);
    std::_Exit(unread && early == late ? 0 : 1);
}

TEST(FontFamily, FixedPitchRequestsResolveAsWithTheExtraFontsWithoutReadingThem) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(resolveFixedPitchBeforeAndAfterTheExtraFonts(), testing::ExitedWithCode(0), "");
}

} // namespace
