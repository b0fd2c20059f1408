// The application's bars and windows on a screen of device pixel ratio 2 or 3: each button
// and window icon gives the picture drawn for that ratio, the one of the "@2x" or "@3x" file.
#include "app_fixture.h"

#include "framework/ToolBar.h"
#include "resources/resources.h"

#include "framework/ToolBarButton.h"
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMdiSubWindow>

#include <QtMath>

#include <string>

namespace {

class HiDpiPicturesTest : public AppTest {};

QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

QString scaledPath(const std::string& path, int ratio) {
    QString p = QString::fromStdString(path);
    if (ratio == 1) return p;
    return p.left(p.lastIndexOf('.')) + QStringLiteral("@%1x").arg(ratio) +
           p.mid(p.lastIndexOf('.'));
}

TEST_F(HiDpiPicturesTest, ButtonsGiveTheSliceOfTheStripDrawnForTheRatio) {
    struct Bar {
        CToolBar* bar;
        UINT id;
    };
    const Bar bars[] = {{&main()->m_wndToolBar, IDR_MAINFRAME},
                        {&main()->m_wndBinaryBar, IDR_BINARY_BAR},
                        {&main()->m_wndUnaryBar, IDR_UNARY_BAR},
                        {&activeChild()->m_wndOperandBar, IDR_OPERAND_BAR},
                        {&activeChild()->m_wndFenBar, IDR_FEN_BAR}};
    int checked = 0, shed = 0;
    for (const Bar& b : bars) {
        const ToolBarResource& res = res::ToolBar(b.id);
        const QSize size(res.imageWidth, res.imageHeight);
        for (int ratio : {1, 2, 3}) {
            const QImage strip = argb(QImage(scaledPath(res.imagePath, ratio)));
            ASSERT_EQ(strip.height(), res.imageHeight * ratio);
            int image = 0;
            for (UINT cmd : res.buttons) {
                if (cmd == ID_SEPARATOR) continue;
                SCOPED_TRACE("bar " + std::to_string(b.id) + " button " + std::to_string(cmd) +
                             " ratio " + std::to_string(ratio));
                ToolBarButton* button = b.bar->Button(b.bar->CommandToIndex(cmd));
                // The buttons under the operand box and the FEN box have no widget.
                if (!button && (cmd == IDC_OPERAND_COMBO || cmd == ID_OPERAND_PLACEHOLDER ||
                                cmd == ID_OPERAND_PLACEHOLDER_END || cmd == IDC_FEN_COMBO)) {
                    ++image;
                    ++shed;
                    continue;
                }
                ASSERT_NE(button, nullptr);
                const QPixmap pixmap = button->icon().pixmap(size, ratio);
                EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
                EXPECT_EQ(argb(pixmap.toImage()),
                          strip.copy(image * size.width() * ratio, 0, size.width() * ratio,
                                     size.height() * ratio));
                ++image;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 3 * (8 + 11 + 18 + 14 + 10));
    EXPECT_EQ(shed, 3 * (10 + 1));
}

TEST_F(HiDpiPicturesTest, WindowIconsGiveThePictureDrawnForTheRatio) {
    const struct {
        const char* name;
        QIcon icon;
        UINT id;
    } cases[] = {
        {"board window", activeChild()->SubWindow()->windowIcon(), IDR_BOARDTYPE},
        {"main window", main()->MainWindow()->windowIcon(), IDR_MAINFRAME},
    };
    for (const auto& c : cases) {
        const IconResource& icon = res::Icon(c.id);
        for (std::size_t i = 0; i < icon.imagePaths.size(); ++i)
            for (int ratio : {2, 3}) {
                const int side = res::IconSizes[i];
                SCOPED_TRACE(std::string(c.name) + " size " + std::to_string(side) + " ratio " +
                             std::to_string(ratio));
                const QPixmap pixmap = c.icon.pixmap(QSize(side, side), ratio);
                EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
                EXPECT_EQ(argb(pixmap.toImage()),
                          argb(QImage(scaledPath(icon.imagePaths[i], ratio))));
            }
    }
}

// Whether the opaque pixels of picture appear in shot with the picture's top-left corner at.
bool drawnAt(const QImage& shot, const QImage& picture, QPoint at) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) != 0 && shot.pixel(at.x() + x, at.y() + y) != p) return false;
        }
    return true;
}

// Where the opaque pixels of picture appear in shot, or (-1, -1).
QPoint whereDrawn(const QImage& shot, const QImage& picture) {
    for (int y = 0; y + picture.height() <= shot.height(); ++y)
        for (int x = 0; x + picture.width() <= shot.width(); ++x)
            if (drawnAt(shot, picture, QPoint(x, y))) return QPoint(x, y);
    return QPoint(-1, -1);
}

// On the screen the enabled buttons show the picture of the screen's ratio one to one, and
// not the small picture enlarged. Runs at the test screen's ratio: 1 in the normal run, 2 in
// the run under QT_SCALE_FACTOR=2.
TEST_F(HiDpiPicturesTest, EnabledButtonsShowThePictureOfTheScreensRatio) {
    const int ratio = qCeil(qApp->devicePixelRatio());
    main()->OnIdleUpdateCmdUI();
    activeChild()->OnIdleUpdateCmdUI();
    Pump();
    int shown = 0;
    for (UINT id : {IDR_UNARY_BAR, IDR_BINARY_BAR}) {
        CToolBar& bar = id == IDR_UNARY_BAR ? main()->m_wndUnaryBar : main()->m_wndBinaryBar;
        const ToolBarResource& res = res::ToolBar(id);
        const QImage small = argb(QImage(scaledPath(res.imagePath, 1)));
        const QImage strip = argb(QImage(scaledPath(res.imagePath, ratio)));
        int image = 0;
        for (UINT cmd : res.buttons) {
            if (cmd == ID_SEPARATOR) continue;
            const int k = image++;
            ToolBarButton* button = bar.Button(bar.CommandToIndex(cmd));
            ASSERT_NE(button, nullptr);
            if (!button->isEnabled()) continue;
            SCOPED_TRACE("button " + std::to_string(cmd) + " ratio " + std::to_string(ratio));
            const QPixmap grabbed = button->grab();
            EXPECT_EQ(grabbed.devicePixelRatio(), ratio);
            const QImage shot = argb(grabbed.toImage());
            const int w = res.imageWidth, h = res.imageHeight;
            const QPoint at = whereDrawn(shot, strip.copy(k * w * ratio, 0, w * ratio, h * ratio));
            EXPECT_GE(at.x(), 0);
            // The blocky enlargement of the small picture is not what shows there: somewhere
            // it would draw another colour, or leave the background where the picture shows.
            if (ratio > 1 && at.x() >= 0) {
                const QImage blocky = argb(small.copy(k * w, 0, w, h).scaled(w * ratio, h * ratio));
                const QImage big = strip.copy(k * w * ratio, 0, w * ratio, h * ratio);
                bool differs = false;
                for (int y = 0; y < big.height(); ++y)
                    for (int x = 0; x < big.width(); ++x) {
                        const QRgb seen = shot.pixel(at.x() + x, at.y() + y);
                        differs = differs ||
                                  (qAlpha(blocky.pixel(x, y)) != 0 ? seen != blocky.pixel(x, y)
                                                                   : qAlpha(big.pixel(x, y)) != 0);
                    }
                EXPECT_TRUE(differs);
            }
            ++shown;
        }
    }
    EXPECT_GE(shown, 20);
}

} // namespace
