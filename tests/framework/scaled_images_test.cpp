// Pictures for high-density screens: a toolbar button and a loaded icon carry the larger
// versions of their images ("@2x", "@3x" next to the file) and Qt picks them by device pixel
// ratio instead of enlarging the small picture.
#include "framework/Dialog.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MessageQueue.h"
#include "framework/ScaledImages.h"
#include "framework/ToolBar.h"
#include "framework/WinApp.h"

#include "framework/ToolBarButton.h"
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtMath>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT IDR_BAR = 710;
constexpr UINT ID_FIRST = 211, ID_SECOND = 212;
constexpr int W = 16, H = 15;

// A w x h image of one colour per button, with each ratio's own mark: a dot of the colour of
// the button's neighbour at (ratio, ratio), so that a picture taken from another version, or
// scaled from it, is told apart.
QImage strip(int buttons, int ratio) {
    static const QColor colours[] = {Qt::red, Qt::darkGreen, Qt::blue};
    QImage out(buttons * W * ratio, H * ratio, QImage::Format_ARGB32);
    for (int b = 0; b < buttons; ++b)
        for (int y = 0; y < H * ratio; ++y)
            for (int x = 0; x < W * ratio; ++x)
                out.setPixelColor(b * W * ratio + x, y,
                                  x == ratio && y == ratio ? colours[(b + 1) % 3] : colours[b]);
    return out;
}

QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

class Frame : public CMDIFrameWnd {
public:
    explicit Frame(ToolBarResource res) : m_res(std::move(res)) {}
    CToolBar bar;
    int OnCreate() override {
        if (!bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP)) return -1;
        return bar.LoadToolBar(m_res) ? 0 : -1;
    }

private:
    ToolBarResource m_res;
};

TEST(ScaledImages, PathsPutTheRatioBeforeTheExtension) {
    EXPECT_EQ(ScaledImagePath(QStringLiteral(":/toolbars/128.png"), 2),
              QStringLiteral(":/toolbars/128@2x.png"));
    EXPECT_EQ(ScaledImagePath(QStringLiteral("/a.b/icon-16.png"), 3),
              QStringLiteral("/a.b/icon-16@3x.png"));
    EXPECT_EQ(ScaledImagePath(QStringLiteral("/a.b/strip"), 2), QStringLiteral("/a.b/strip@2x"));
}

// Each button's icon gives at every ratio the slice of that ratio's strip, with the ratio
// set, so the style draws it one to one.
TEST(ScaledImages, ToolbarButtonsTakeTheSliceOfTheStripOfTheScreensRatio) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("strip.png"));
    for (int ratio : {1, 2, 3})
        ASSERT_TRUE(strip(2, ratio).save(ratio == 1 ? path : ScaledImagePath(path, ratio)));
    CWinApp app;
    auto* frame =
        new Frame({IDR_BAR, W, H, {ID_FIRST, ID_SEPARATOR, ID_SECOND}, path.toStdString()});
    ASSERT_TRUE(frame->LoadFrame(IDR_BAR));
    const UINT ids[] = {ID_FIRST, ID_SECOND};
    for (int b = 0; b < 2; ++b)
        for (int ratio : {1, 2, 3}) {
            SCOPED_TRACE("button " + std::to_string(b) + " ratio " + std::to_string(ratio));
            ToolBarButton* button = frame->bar.Button(frame->bar.CommandToIndex(ids[b]));
            ASSERT_NE(button, nullptr);
            const QPixmap pixmap = button->icon().pixmap(QSize(W, H), ratio);
            EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
            EXPECT_EQ(argb(pixmap.toImage()),
                      strip(2, ratio).copy(b * W * ratio, 0, W * ratio, H * ratio));
        }
    frame->DestroyWindow();
    MessageQueue::Instance().ProcessAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A loaded icon holds every size and ratio: each (size, ratio) request is served by the
// file drawn for it, and a 16-pixel request at ratio 2 does not take the 32-pixel picture
// drawn for ratio 1.
TEST(ScaledImages, LoadedIconsCarryEveryRatioOfEverySize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<std::string> paths;
    std::map<std::pair<int, int>, QRgb> expected;
    for (int size : {32, 16}) {
        const QString path = dir.filePath(QStringLiteral("icon-%1.png").arg(size));
        paths.push_back(path.toStdString());
        for (int ratio : {1, 2, 3}) {
            const QColor colour = QColor::fromHsv((size + ratio * 40) % 360, 255, 200);
            QImage image(size * ratio, size * ratio, QImage::Format_ARGB32);
            image.fill(colour);
            ASSERT_TRUE(image.save(ratio == 1 ? path : ScaledImagePath(path, ratio)));
            expected[{size, ratio}] = colour.rgb();
        }
    }
    const IconResource resource{IDR_BAR, paths};
    CWinApp app;
    app.SetIconResources([&](UINT) -> const IconResource& { return resource; });
    const QIcon icon = app.LoadIcon(IDR_BAR);
    for (const auto& [key, rgb] : expected) {
        const auto [size, ratio] = key;
        SCOPED_TRACE("size " + std::to_string(size) + " ratio " + std::to_string(ratio));
        const QImage image = icon.pixmap(QSize(size, size), ratio).toImage();
        EXPECT_EQ(image.size(), QSize(size * ratio, size * ratio));
        EXPECT_EQ(image.pixel(size / 2, size / 2), rgb);
    }
}

// Writes icon-32.png and icon-16.png with their @2x and @3x versions into dir, each filled
// with a colour of its own from the hue offset; returns the ratio-1 paths.
std::vector<std::string> writeIconFiles(const QTemporaryDir& dir, int hue) {
    std::vector<std::string> paths;
    for (int size : {32, 16}) {
        const QString path = dir.filePath(QStringLiteral("icon-%1.png").arg(size));
        paths.push_back(path.toStdString());
        for (int ratio : {1, 2, 3}) {
            QImage image(size * ratio, size * ratio, QImage::Format_ARGB32);
            image.fill(QColor::fromHsv((hue + size + ratio * 40) % 360, 255, 200));
            image.save(ratio == 1 ? path : ScaledImagePath(path, ratio));
        }
    }
    return paths;
}

// A loaded icon reads its files only when a picture is first asked for, and then gives what
// an icon holding every file gives: the same sizes (the window system's icon is made from
// them) and the same picture for each size and ratio.
TEST(ScaledImages, LoadedIconsReadTheirFilesLateAndMatchAnIconOfEveryFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const IconResource resource{IDR_BAR, writeIconFiles(dir, 0)};
    CWinApp app;
    app.SetIconResources([&](UINT) -> const IconResource& { return resource; });
    const QIcon icon = app.LoadIcon(IDR_BAR);
    writeIconFiles(dir, 120); // after the load, before the first picture
    QIcon every;
    for (const std::string& path : resource.imagePaths)
        AddScaledIconFile(every, QString::fromStdString(path));

    EXPECT_EQ(icon.availableSizes(), every.availableSizes());
    for (const QSize& size : every.availableSizes()) {
        SCOPED_TRACE("window system size " + std::to_string(size.width()));
        EXPECT_EQ(argb(icon.pixmap(size, 1.0).toImage()), argb(every.pixmap(size, 1.0).toImage()));
    }
    for (int side : {8, 16, 20, 24, 32, 48, 64, 100})
        for (qreal ratio : {1.0, 2.0, 3.0}) {
            SCOPED_TRACE("size " + std::to_string(side) + " ratio " + std::to_string(ratio));
            const QSize size(side, side);
            EXPECT_EQ(icon.actualSize(size), every.actualSize(size));
            const QPixmap got = icon.pixmap(size, ratio);
            const QPixmap want = every.pixmap(size, ratio);
            EXPECT_EQ(got.devicePixelRatio(), want.devicePixelRatio());
            EXPECT_EQ(argb(got.toImage()), argb(want.toImage()));
        }
}

// A dialog's icon control shows the version of its image drawn for the screen's ratio at the
// image's own size: 1 in the normal run, 2 in the run under QT_SCALE_FACTOR=2.
TEST(ScaledImages, DialogIconsShowTheImageOfTheScreensRatio) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    for (int ratio : {1, 2, 3}) {
        QImage image(32 * ratio, 32 * ratio, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(ratio * 100, 255, 200));
        ASSERT_TRUE(image.save(ratio == 1 ? path : ScaledImagePath(path, ratio)));
    }
    DialogResource tmpl;
    tmpl.id = 720;
    tmpl.caption = "Icon";
    tmpl.cx = 100;
    tmpl.cy = 60;
    DialogControlRes icon;
    icon.kind = ControlKind::Icon;
    icon.text = path.toStdString();
    icon.x = icon.y = 7;
    icon.cx = icon.cy = 20;
    tmpl.controls.push_back(icon);
    CWinApp app;
    CDialog dlg(tmpl);
    const int ratio = qCeil(qApp->devicePixelRatio());
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (QDialog* w = dlg.DialogWidget()) {
            const auto labels = w->findChildren<QLabel*>();
            ASSERT_EQ(labels.size(), 1);
            const QPixmap pixmap = labels.front()->pixmap();
            EXPECT_EQ(pixmap.devicePixelRatio(), ratio);
            EXPECT_EQ(argb(pixmap.toImage()),
                      argb(QImage(ratio == 1 ? path : ScaledImagePath(path, ratio))));
            EXPECT_EQ(labels.front()->size(), QSize(32, 32));
            seen = true;
        }
        dlg.EndDialog(IDOK);
    });
    dlg.DoModal();
    EXPECT_TRUE(seen);
}

} // namespace

namespace {

bool imagePluginLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

// A 4 x 3 RGB PNG file, written byte by byte (Qt's writer loads the plugins): red, green,
// blue and yellow along the diagonals, pixel (x, y) taking colour (x + y) % 4.
constexpr char DiagonalsPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00"
    "\x00\x03\x08\x02\x00\x00\x00\x3b\x96\x39\x91\x00\x00\x00\x19\x49\x44\x41\x54\x78\xda\x63"
    "\xf8\xcf\xc0\xc0\xd0\x00\xc4\xff\xff\x23\xb3\x40\x6c\x04\xab\x81\x01\x00\x04\x4f\x0d\x75"
    "\xdd\x7f\x67\xe8\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
const QRgb Diagonals[] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};

void expectDiagonals(const QImage& image) {
    ASSERT_EQ(image.size(), QSize(4, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(image.pixel(x, y), Diagonals[(x + y) % 4]) << x << "," << y;
}

// PNG files come in without loading the image plugins (asking each whether it reads a file
// loads them all), as an icon too, and a file named .png that holds another format is still
// read.
TEST(ScaledImages, PngFilesAreReadWithoutTheImagePlugins) {
    // Another test in this process may have loaded them already.
    if (imagePluginLoaded()) GTEST_SKIP() << "the image plugins were loaded before";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("diagonals.png"));
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(DiagonalsPng, sizeof DiagonalsPng - 1);
    file.close();

    const QImage read = ReadImageFile(png);
    QIcon icon;
    AddScaledIconFile(icon, png);
    const QList<QSize> sizes = icon.availableSizes();
    const QImage shown = icon.pixmap(QSize(4, 3), 1.0).toImage();
    EXPECT_FALSE(imagePluginLoaded());

    expectDiagonals(read);
    expectDiagonals(shown);
    EXPECT_EQ(sizes, QList<QSize>{QSize(4, 3)});
    const QString misnamed = dir.filePath(QStringLiteral("bitmap.png"));
    ASSERT_TRUE(read.save(misnamed, "BMP"));
    expectDiagonals(ReadImageFile(misnamed));
}

} // namespace
