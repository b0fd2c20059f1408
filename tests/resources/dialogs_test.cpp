/*
 * Checks the icon, about-dialog and version records that the res functions return, against fixed
 * rules and against the image files they name. Image paths go through load, where Qt yields a null
 * image for a file it cannot read, so a bad path shows up through isNull. The three tests share no
 * state and can run in any order.
 */
#include "resources/resources.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

QImage load(const std::string& path) { return QImage(QString::fromStdString(path)); }

TEST(Icons, EveryIconLoadsInEverySize) {
    for (UINT id : res::IconIds) {
        const IconResource& icon = res::Icon(id);
        EXPECT_EQ(icon.id, id);
        // Paths and sizes are parallel lists: path k must hold a square of IconSizes[k] pixels, so
        // the lengths have to agree before the loop indexes both.
        ASSERT_EQ(icon.imagePaths.size(), res::IconSizes.size());
        for (size_t k = 0; k < icon.imagePaths.size(); ++k) {
            SCOPED_TRACE(icon.imagePaths[k]);
            const QImage image = load(icon.imagePaths[k]);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.width(), res::IconSizes[k]);
            EXPECT_EQ(image.height(), res::IconSizes[k]);
        }
    }
    EXPECT_NE(load(res::Icon(IDR_MAINFRAME).imagePaths[0]),
              load(res::Icon(IDR_BOARDTYPE).imagePaths[0]));
    EXPECT_TRUE(res::Icon(4711).imagePaths.empty());
}

TEST(AboutDialog, ControlsLieInsideTheDialogAndTheIconLoads) {
    const DialogResource& d = res::AboutDialog();
    EXPECT_EQ(d.id, IDD_ABOUTBOX);
    int defaults = 0, edits = 0;
    for (const DialogControlRes& c : d.controls) {
        SCOPED_TRACE(c.text);
        EXPECT_GE(c.x, 0);
        EXPECT_GE(c.y, 0);
        EXPECT_GT(c.cx, 0);
        EXPECT_GT(c.cy, 0);
        // Touching the far edge is allowed: x + cx may equal the dialog's own cx.
        EXPECT_LE(c.x + c.cx, d.cx);
        EXPECT_LE(c.y + c.cy, d.cy);
        if (c.kind == ControlKind::Icon) {
            EXPECT_FALSE(load(c.text).isNull());
        }
        if (c.kind == ControlKind::DefPushButton) {
            ++defaults;
            EXPECT_EQ(c.id, IDOK);
        }
        if (c.kind == ControlKind::Edit) {
            ++edits;
            EXPECT_EQ(c.id, IDC_ABOUT_TEXT);
            EXPECT_TRUE(c.readOnly && c.multiLine && c.vScroll && c.border && c.tabStop &&
                        c.autoHScroll && c.staticEdge);
        }
    }
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(edits, 1);
}

TEST(Version, NumbersHaveFourPartsAndAgree) {
    const VersionResource& v = res::Version();
    EXPECT_EQ(v.fileVersion, v.productVersion);
    // Three dots separate four parts; what stands between them is not checked.
    EXPECT_EQ(std::count(v.fileVersion.begin(), v.fileVersion.end(), '.'), 3);
    EXPECT_EQ(v.language, "040904b0");
    EXPECT_FALSE(v.fileDescription.empty() || v.internalName.empty() || v.productName.empty());
}

} // namespace
