// The face a font asks for is kept when it is installed and has the pitch asked for; the
// answer matches what a font made of that face reports once loaded.
#include "framework/DC.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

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

} // namespace
