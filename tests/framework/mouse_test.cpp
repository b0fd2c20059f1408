// Mouse input as the window system sends it: one message per button press, release and
// double-click, for the left, right and middle buttons, with the key flags and the point.
#include "framework/Wnd.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down each button message as "<name> <flags> <x>,<y>".
class MouseWnd : public CWnd {
public:
    std::vector<std::string> log;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        static const std::pair<UINT, const char*> names[] = {
            {WM_LBUTTONDOWN, "ldown"}, {WM_LBUTTONUP, "lup"}, {WM_LBUTTONDBLCLK, "ldbl"},
            {WM_RBUTTONDOWN, "rdown"}, {WM_RBUTTONUP, "rup"}, {WM_RBUTTONDBLCLK, "rdbl"},
            {WM_MBUTTONDOWN, "mdown"}, {WM_MBUTTONUP, "mup"}, {WM_MBUTTONDBLCLK, "mdbl"},
        };
        for (const auto& [m, name] : names) {
            if (m != message) continue;
            const CPoint p = PointFromParam(lParam);
            log.push_back(std::string(name) + " " + std::to_string(wParam) + " " +
                          std::to_string(p.x) + "," + std::to_string(p.y));
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(wnd.Create(nullptr, CRect(0, 0, 200, 100), WS_VISIBLE, 1));
        wnd.Widget()->activateWindow();
        QApplication::setActiveWindow(wnd.Widget());
        QCoreApplication::processEvents();
    }
    void TearDown() override { wnd.DestroyWindow(); }

    MouseWnd wnd;
};

// What the user's hand does: press, release, and a second press within the double-click time
// that Qt reports as a double-click, then its release.
void doubleClick(QWidget* w, Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers mods = {}) {
    QTest::mousePress(w, button, mods, p);
    QTest::mouseRelease(w, button, mods, p);
    QTest::mouseDClick(w, button, mods, p);
    QTest::mouseRelease(w, button, mods, p);
}

TEST_F(MouseTest, EachButtonSendsItsOwnMessages) {
    const struct {
        const char* name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        std::vector<std::string> want;
    } cases[] = {
        {"left double-click",
         Qt::LeftButton,
         {},
         {"ldown 1 20,30", "lup 0 20,30", "ldbl 1 20,30", "lup 0 20,30"}},
        {"left with shift",
         Qt::LeftButton,
         Qt::ShiftModifier,
         {"ldown 5 20,30", "lup 4 20,30", "ldbl 5 20,30", "lup 4 20,30"}},
        {"right double-click",
         Qt::RightButton,
         {},
         {"rdown 2 20,30", "rup 0 20,30", "rdbl 2 20,30", "rup 0 20,30"}},
        {"middle double-click",
         Qt::MiddleButton,
         Qt::ControlModifier,
         {"mdown 24 20,30", "mup 8 20,30", "mdbl 24 20,30", "mup 8 20,30"}},
        {"back button", Qt::BackButton, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wnd.log.clear();
        doubleClick(wnd.Widget(), c.button, QPoint(20, 30), c.mods);
        EXPECT_EQ(wnd.log, c.want);
    }
}

TEST_F(MouseTest, ADoubleClickThroughTheWindowReplacesTheSecondPress) {
    QWindow* window = wnd.Widget()->windowHandle();
    ASSERT_NE(window, nullptr);
    const struct {
        Qt::MouseButton button;
        std::vector<std::string> want;
    } cases[] = {
        {Qt::LeftButton, {"ldown 1 40,50", "lup 0 40,50", "ldbl 1 40,50", "lup 0 40,50"}},
        {Qt::MiddleButton, {"mdown 16 40,50", "mup 0 40,50", "mdbl 16 40,50", "mup 0 40,50"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        wnd.log.clear();
        // Qt's test double-click is two quick press-release pairs, as from the platform.
        QTest::mouseDClick(window, c.button, {}, QPoint(40, 50));
        EXPECT_EQ(wnd.log, c.want);
    }
}

} // namespace
