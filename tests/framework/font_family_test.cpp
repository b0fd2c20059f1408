// The face a font asks for is kept when it is installed and has the pitch asked for; the
// answer matches what a font made of that face reports once loaded.
#include "framework/DC.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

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
