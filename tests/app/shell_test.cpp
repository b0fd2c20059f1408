// The shell as a user meets it: where board windows open and how Cascade stacks them, the
// windows' icons, the check marks of the menus, printing from the command line, and a
// start that fails after the main window exists.
#include "app_fixture.h"

#include "framework/MDIChildWnd.h"
#include "framework/Menu.h"
#include "framework/Printing.h"
#include "framework/ToolBar.h"
#include "resources/resources.h"

#include <QFile>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QStyleOptionToolBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <string>
#include <vector>

namespace {

std::vector<QRect> childGeometries(CMainFrame* frame) {
    std::vector<QRect> g;
    for (CMDIChildWnd* child : frame->Children())
        g.push_back(child->SubWindow()->geometry());
    return g;
}

int titleBarHeight(QMdiSubWindow* sub) {
    QStyleOptionTitleBar option;
    option.initFrom(sub);
    return sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, sub);
}

// The caption strip of a board window lies inside the MDI client area.
void expectCaptionInside(QMdiSubWindow* sub, const QRect& area) {
    const QRect caption(sub->geometry().topLeft(), QSize(sub->width(), titleBarHeight(sub)));
    EXPECT_TRUE(area.contains(caption)) << "caption " << caption.x() << "," << caption.y() << " "
                                        << caption.width() << "x" << caption.height();
}

class ShellTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        main()->Widget()->resize(1000, 760);
        Pump();
        area = main()->MdiArea()->viewport()->rect();
        step = titleBarHeight(activeChild()->SubWindow()) +
               activeChild()->SubWindow()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    }
    QRect area;
    int step = 0;
};

TEST_F(ShellTest, TheClientAreaAndTheCascadeStepAreTheOnesMeasured) {
    EXPECT_EQ(area, QRect(0, 0, 1000, area.height()));
    EXPECT_GT(area.height(), 500);
    EXPECT_EQ(main()->ClientArea(), area);
    EXPECT_EQ(main()->CascadeStep(), step);
    EXPECT_GE(step, 20);
    EXPECT_EQ(main()->DefaultChildSize(), QSize(750, area.height() * 3 / 4));
}

// New windows step down from the top left by one caption and border, in the default size,
// and start again at the top left when the next one would leave the client area.
TEST_F(ShellTest, NewWindowsCascadeFromTheTopLeftAndWrapInsideTheClientArea) {
    command(ID_WINDOW_CLOSE_ALL);
    const QSize size(area.width() * 3 / 4, area.height() * 3 / 4);
    std::vector<QRect> expected;
    QPoint pos(0, 0);
    for (int n = 0; n < 9; ++n) {
        if (n > 0) {
            pos += QPoint(step, step);
            if (pos.x() + size.width() > area.width() || pos.y() + size.height() > area.height())
                pos = QPoint(0, 0);
        }
        expected.push_back(QRect(pos, size));
        command(n % 3 == 2 ? ID_WINDOW_NEW : ID_FILE_NEW);
    }
    ASSERT_EQ(childGeometries(main()), expected);
    // The ninth window has come back to the top left at least once.
    EXPECT_TRUE(std::count(expected.begin(), expected.end(), QRect(QPoint(0, 0), size)) >= 2);
    for (CMDIChildWnd* child : main()->Children())
        expectCaptionInside(child->SubWindow(), area);
}

// Cascade keeps the size of every window and stacks them from the back to the front.
TEST_F(ShellTest, CascadeKeepsEachWindowsSizeAndStacksThemAtCaptionSteps) {
    for (int n = 1; n < 5; ++n)
        command(ID_FILE_NEW);
    const auto children = main()->Children();
    ASSERT_EQ(children.size(), 5u);
    for (int k = 0; k < 5; ++k)
        children[static_cast<std::size_t>(k)]->SubWindow()->resize(300 + 40 * k, 200 + 30 * k);
    children[2]->MDIActivate();
    Pump();
    const auto stacking = main()->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stacking.back(), children[2]->SubWindow());
    std::vector<QSize> sizes;
    for (QMdiSubWindow* sub : stacking)
        sizes.push_back(sub->size());
    command(ID_WINDOW_CASCADE);
    const auto after = main()->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(after, stacking);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(after[k]->geometry(),
                  QRect(QPoint(k * step, k * step), sizes[static_cast<std::size_t>(k)]));
        expectCaptionInside(after[k], area);
    }
    EXPECT_EQ(main()->MDIGetActive(), children[2]);
}

// A maximised window comes back in the default size; tiled windows keep theirs as far as
// the client area leaves room below and right of their cascade position.
TEST_F(ShellTest, CascadeRestoresMaximisedWindowsAndKeepsTiledOnesInside) {
    for (int n = 1; n < 5; ++n)
        command(ID_FILE_NEW);
    command(ID_WINDOW_TILE_HORZ);
    activeChild()->SubWindow()->showMaximized();
    Pump();
    const auto stacking = main()->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    std::vector<QSize> tiled;
    for (QMdiSubWindow* sub : stacking)
        tiled.push_back(sub->isMaximized() ? QSize() : sub->size());
    command(ID_WINDOW_CASCADE);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        QMdiSubWindow* sub = stacking[k];
        EXPECT_FALSE(sub->isMaximized());
        const QSize room(area.width() - k * step, area.height() - k * step);
        const QSize& was = tiled[static_cast<std::size_t>(k)];
        const QSize want = was.isValid() ? was.boundedTo(room) : main()->DefaultChildSize();
        EXPECT_EQ(sub->geometry(), QRect(QPoint(k * step, k * step), want));
        EXPECT_GE(sub->width(), 135 * 2);
        expectCaptionInside(sub, area);
    }
    // Tile still gives every window its share.
    command(ID_WINDOW_TILE_VERT);
    const auto tiledAgain = childGeometries(main());
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(tiledAgain[static_cast<std::size_t>(k)],
                  QRect(area.width() * k / 5, 0, area.width() * (k + 1) / 5 - area.width() * k / 5,
                        area.height()));
}

QImage iconImage(const QIcon& icon, int side) {
    return icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST_F(ShellTest, BoardWindowsShowTheDocumentIconAndTheMainWindowTheApplicationIcon) {
    const struct {
        const char* name;
        QIcon icon;
        UINT id;
    } cases[] = {
        {"board window", activeChild()->SubWindow()->windowIcon(), IDR_BOARDTYPE},
        {"main window", main()->MainWindow()->windowIcon(), IDR_MAINFRAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const IconResource& icon = res::Icon(c.id);
        for (std::size_t i = 0; i < icon.imagePaths.size(); ++i) {
            const int side = res::IconSizes[i];
            const QImage want = QImage(QString::fromStdString(icon.imagePaths[i]))
                                    .convertToFormat(QImage::Format_ARGB32);
            EXPECT_EQ(iconImage(c.icon, side), want) << side;
        }
    }
    EXPECT_NE(iconImage(cases[0].icon, 16), iconImage(cases[1].icon, 16));
}

// Opens a menu of the menu bar with a click on its title and returns it.
QMenu* clickMenuTitle(CMainFrame* frame, const QString& title) {
    QMenuBar* bar = frame->MainWindow()->menuBar();
    for (QAction* a : bar->actions())
        if (a->text() == title) {
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(a).center());
            return a->menu();
        }
    return nullptr;
}

// Whether the item's check column shows anything but the item's background.
bool checkColumnIsBlank(QMenu* menu, QAction* action, const QImage& shot) {
    const QRect item = menu->actionGeometry(action);
    const QRect column(item.left() + 2, item.top() + 2, 20, item.height() - 4);
    const QRgb background = shot.pixel(item.right() - 2, item.center().y());
    for (int y = column.top(); y <= column.bottom(); ++y)
        for (int x = column.left(); x <= column.right(); ++x)
            if (shot.pixel(x, y) != background) return false;
    return true;
}

TEST_F(ShellTest, OnlyTheCheckedItemOfTheMappingAndDatatypesMenusShowsAMark) {
    main()->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main()->Widget()));
    command(ID_MAPPING_BERF);
    command(ID_TYPE_SIMD16);
    QMenu* mapping = clickMenuTitle(main(), QStringLiteral("&Mapping"));
    ASSERT_NE(mapping, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mapping));
    QMenu* operators = nullptr;
    for (QAction* a : main()->MainWindow()->menuBar()->actions())
        if (a->text() == QStringLiteral("O&perators")) operators = a->menu();
    ASSERT_NE(operators, nullptr);
    QMenu* datatypes = operators->actions().front()->menu();
    ASSERT_NE(datatypes, nullptr);
    CMenu::UpdateMenuItems(datatypes, main());
    const struct {
        const char* name;
        QMenu* menu;
        QString checked;
    } cases[] = {{"Mapping", mapping, QStringLiteral("BERF")},
                 {"Datatypes", datatypes, QStringLiteral("16-Bit SIMD")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.menu->isVisible()) {
            c.menu->popup(QPoint(100, 100));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(c.menu));
        }
        const QImage shot = c.menu->grab().toImage();
        int checked = 0;
        for (QAction* a : c.menu->actions()) {
            SCOPED_TRACE(a->text().toStdString());
            const bool isChecked = a->text() == c.checked;
            EXPECT_EQ(a->isChecked(), isChecked);
            EXPECT_EQ(a->isCheckable(), isChecked);
            EXPECT_EQ(checkColumnIsBlank(c.menu, a, shot), !isChecked);
            checked += a->isChecked();
        }
        EXPECT_EQ(checked, 1);
        c.menu->close();
    }
}

// Drags a bar by the point given in its own coordinates to a point of the screen, in small
// steps as a hand does.
void dragBar(QToolBar* bar, QPoint grip, QPoint toGlobal) {
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
    const QPoint fromGlobal = bar->mapToGlobal(grip);
    for (int i = 1; i <= 12; ++i) {
        const QPoint global = fromGlobal + (toGlobal - fromGlobal) * i / 12;
        QTest::mouseMove(bar, bar->mapFromGlobal(global));
        QApplication::processEvents();
    }
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, bar->mapFromGlobal(toGlobal));
    QApplication::processEvents();
}

QRect handleOf(QToolBar* bar) {
    QStyleOptionToolBar option;
    option.initFrom(bar);
    option.features = QStyleOptionToolBar::Movable;
    if (bar->orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return bar->style()->subElementRect(QStyle::SE_ToolBarHandle, &option, bar);
}

// A floating bar carries a caption with its window text above its buttons; the caption
// moves it, and its close box hides it.
TEST_F(ShellTest, FloatingBarsShowTheirCaptionAndCloseFromIt) {
    // The dock layout finishes a bar's unplugging by an animation of no length, driven by Qt's
    // own timer: on a loaded machine the second drag below could start before it ran, and the
    // layout then plugged the bar back where it had been docked.
    auto* window = qobject_cast<QMainWindow*>(main()->Widget());
    ASSERT_NE(window, nullptr);
    window->setAnimated(false);
    main()->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main()->Widget()));
    const struct {
        const char* name;
        CToolBar& bar;
        QString caption;
    } cases[] = {
        {"binary", main()->m_wndBinaryBar, QStringLiteral("Binary Operands")},
        {"unary", main()->m_wndUnaryBar, QStringLiteral("Unary Operands")},
        {"main", main()->m_wndToolBar, QStringLiteral("Toolbar")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QToolBar* bar = c.bar.Bar();
        const int dockedTop = bar->actionGeometry(bar->actions().front()).top();
        const QPoint middle = main()->MdiArea()->mapToGlobal(main()->MdiArea()->rect().center());
        dragBar(bar, handleOf(bar).center(), middle);
        ASSERT_TRUE(bar->isFloating());
        EXPECT_EQ(bar->windowTitle(), c.caption);
        // The caption strip: as high as a line of the bar's font and four pixels, across the
        // whole bar, in the highlight colour; the buttons start below it.
        const int captionHeight = bar->fontMetrics().height() + 4;
        const QImage shot = bar->grab().toImage();
        const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
        EXPECT_EQ(shot.pixel(1, 1), highlight);
        EXPECT_EQ(shot.pixel(bar->width() / 2, captionHeight - 1), highlight);
        EXPECT_NE(shot.pixel(bar->width() / 2, captionHeight + 1), highlight);
        int textPixels = 0;
        const QRgb text = bar->palette().color(QPalette::HighlightedText).rgb();
        for (int x = 0; x < bar->width() / 2; ++x)
            for (int y = 0; y < captionHeight; ++y)
                textPixels += shot.pixel(x, y) == text;
        EXPECT_GT(textPixels, 20);
        const QRect first = bar->actionGeometry(bar->actions().front());
        EXPECT_EQ(first.top(), dockedTop + captionHeight);
        EXPECT_EQ(bar->height(), bar->sizeHint().height());
        // Dragged by its caption it moves along with the pointer.
        const QPoint before = bar->pos();
        dragBar(bar, QPoint(30, captionHeight / 2),
                bar->mapToGlobal(QPoint(30, captionHeight / 2)) + QPoint(40, 30));
        EXPECT_TRUE(bar->isFloating());
        EXPECT_EQ(bar->pos(), before + QPoint(40, 30));
        // The close box at the caption's right end hides the bar.
        const int side = captionHeight - 4;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          QPoint(bar->width() - 2 - side / 2, 2 + side / 2));
        EXPECT_FALSE(bar->isVisible());
    }
}

// The print-to switch prints to the printer it names; the program then ends as it ends
// normally: the main window is destroyed (storing the mapping) and the status is 0.
TEST(ShellStartTest, PrintToPrintsToTheNamedPrinterAndEndsAsANormalExit) {
    QTemporaryDir dir;
    const std::string board = dir.filePath(QStringLiteral("board.wenk")).toStdString();
    QFile(QString::fromStdString(board)).open(QIODevice::WriteOnly);
    const std::string pdf = dir.filePath(QStringLiteral("printed.pdf")).toStdString();
    QSettings("Tavik", "Morvalen").setValue("Mapping/mode", 13);
    PrintTestHooks::enabled = true;
    PrintTestHooks::pdfPath = pdf;
    PrintTestHooks::lastPrinterName = "none yet";
    int status = -1;
    {
        CTavikApp app;
        app.m_arguments = {"/pt", board, "Office Laser"};
        status = app.Run();
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        EXPECT_TRUE(app.DocTemplates().empty());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PrintTestHooks::enabled = false;
    PrintTestHooks::pdfPath.clear();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(PrintTestHooks::lastPrinterName, "Office Laser");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
    // 13 was read as 5 and written back as 5 when the main window went.
    EXPECT_EQ(QSettings("Tavik", "Morvalen").value("Mapping/mode").toInt(), 5);
    QSettings("Tavik", "Morvalen").clear();
}

} // namespace
