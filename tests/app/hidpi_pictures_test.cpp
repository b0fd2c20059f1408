// The application's bars and windows on a screen of device pixel ratio 2 or 3: each button
// and window icon gives the picture drawn for that ratio, the one of the "@2x" or "@3x" file.
#include "app_fixture.h"

#include "resources/resources.h"

#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QToolButton>

#include <string>

namespace {

class HiDpiPicturesTest : public AppTest {};

QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

QString scaledPath(const std::string& path, int ratio) {
    const QString p = QString::fromStdString(path);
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
    int checked = 0;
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
                QToolButton* button = b.bar->Button(b.bar->CommandToIndex(cmd));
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
    EXPECT_EQ(checked, 3 * (8 + 11 + 18 + 24 + 11));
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

} // namespace
