/*
 * Checks the program icon in three ways: the small pictures against the stored window icon files,
 * the larger ones by sampling squares and the rings around them, and the SVG by rendering it with
 * an outside converter and comparing pixels. icon::Picture is the common point, so the last test
 * ties the SVG to pictures that the first two have checked. The image folder and the converter's
 * path come in as compile-time macros.
 */
#include "icon.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// QImage's comparison can fail on format alone, so both sides are brought to one format first.
QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// The square colours of a large-design icon, read at the centre of each square, rank 8 first.
std::string squares(const QImage& image, int at, int cell) {
    std::string out;
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            const QRgb c = image.pixel(at + col * cell + cell / 2, at + row * cell + cell / 2);
            // An unexpected or partly transparent colour becomes '?', so a failed comparison shows
            // which square is wrong.
            out += c == qRgb(255, 0, 0)       ? 'R'
                   : c == qRgb(0, 0, 128)     ? 'n'
                   : c == qRgb(255, 255, 255) ? 'W'
                                              : '?';
        }
    return out;
}

// The a1-h8 diagonal red, the other squares navy and white as on a board with a white a8.
const std::string Board = "WnWnWnWR"
                          "nWnWnWRW"
                          "WnWnWRWn"
                          "nWnWRWnW"
                          "WnWRWnWn"
                          "nWRWnWnW"
                          "WRWnWnWn"
                          "RWnWnWnW";

TEST(ThemeIcon, SmallSizesAreTheWindowIcon) {
    for (const int size : {16, 32}) {
        const QImage window(
            QStringLiteral(TAVIK_SOURCE_DIR "/resources/images/icons/128-%1.png").arg(size));
        ASSERT_FALSE(window.isNull()) << size;
        EXPECT_EQ(argb(icon::Picture(size)), argb(window)) << size;
    }
}

TEST(ThemeIcon, LargeSizesKeepTheWindowIconsProportions) {
    // size, margin + rim + frame, square side, rim width
    const struct {
        // The frame is as wide as the rim, so the margin is at - 2 * rim. For size 64 that is 8 -
        // 4 = 4, and 64 - 8 * 6 - 4 * 2 = 8 leaves 4 on either side.
        int size, at, cell, rim;
    } cases[] = {
        {32, 4, 3, 1}, {48, 4, 5, 1}, {64, 8, 6, 2}, {128, 16, 12, 4}, {256, 32, 24, 8},
    };
    for (const auto& c : cases) {
        const QImage image = icon::Picture(c.size);
        ASSERT_EQ(image.size(), QSize(c.size, c.size));
        EXPECT_EQ(squares(image, c.at, c.cell), Board) << c.size;
        // Across the middle row: margin, silver rim, black frame, squares, and back out.
        const int margin = c.at - 2 * c.rim, y = c.size / 2;
        EXPECT_EQ(c.size - 8 * c.cell - 4 * c.rim, 2 * margin) << c.size;
        EXPECT_EQ(qAlpha(image.pixel(margin - 1, y)), 0) << c.size;
        EXPECT_EQ(image.pixel(margin, y), qRgb(192, 192, 192)) << c.size;
        EXPECT_EQ(image.pixel(margin + c.rim, y), qRgb(0, 0, 0)) << c.size;
        EXPECT_EQ(image.pixel(c.at - 1, y), qRgb(0, 0, 0)) << c.size;
        EXPECT_EQ(image.pixel(c.at + 8 * c.cell, y), qRgb(0, 0, 0)) << c.size;
        EXPECT_EQ(image.pixel(c.size - margin - 1, y), qRgb(192, 192, 192)) << c.size;
        EXPECT_EQ(qAlpha(image.pixel(c.size - margin, y)), 0) << c.size;
    }
}

TEST(ThemeIcon, ScalableIconDrawsLikeThePixelSizes) {
    // A missing converter fails the test instead of skipping it.
    ASSERT_STRNE(TAVIK_RSVG_CONVERT, "RSVG_CONVERT-NOTFOUND")
        << "rsvg-convert is not installed (scripts/deps.sh)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString svg = dir.filePath("icon.svg");
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(icon::Svg()));
    // Closing writes out buffered data before the converter, a separate process, opens the file.
    file.close();
    for (const int size : {32, 64, 128, 256}) {
        const QString png = dir.filePath(QStringLiteral("%1.png").arg(size));
        QProcess render;
        render.start(QStringLiteral(TAVIK_RSVG_CONVERT),
                     {"-w", QString::number(size), "-h", QString::number(size), "-o", png, svg});
        // Also false when the program could not be started.
        ASSERT_TRUE(render.waitForFinished(30000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        EXPECT_EQ(argb(QImage(png)), argb(icon::Picture(size))) << size;
    }
}

} // namespace
