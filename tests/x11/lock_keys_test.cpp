// The lock indicators on a real X server: idle time reads the keyboard again only after
// the server reported a change, and then shows it.
#include "framework/LockKeys.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <gtest/gtest.h>

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/XKBlib.h>

namespace {

// Locks or unlocks Caps Lock from a connection of its own, as another client would.
void setCapsLock(bool on) {
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XkbLockModifiers(other, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XSync(other, False);
    XCloseDisplay(other);
}

// Handles the events that the server sent until idle time shows the wanted state, up to
// two seconds (the server answers within milliseconds).
LockKeyState idleStateOnceShown(bool caps) {
    QElapsedTimer clock;
    clock.start();
    LockKeyState state = RefreshLockKeysAtIdle();
    while (state.caps != caps && clock.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        state = RefreshLockKeysAtIdle();
    }
    return state;
}

TEST(LockKeysX11, IdleTimeReadsTheKeyboardOnlyAfterTheServerReportsAChange) {
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    setCapsLock(false);
    EXPECT_FALSE(RefreshLockKeys().caps);
    QCoreApplication::processEvents();
    EXPECT_FALSE(RefreshLockKeysAtIdle().caps);

    setCapsLock(true);
    // The change has not been reported to the application yet: idle time keeps what it
    // read and does not ask the server.
    EXPECT_FALSE(RefreshLockKeysAtIdle().caps);
    EXPECT_TRUE(idleStateOnceShown(true).caps);
    EXPECT_TRUE(CurrentLockKeys().caps);

    setCapsLock(false);
    EXPECT_FALSE(idleStateOnceShown(false).caps);
    // A key event or an activation reads at once, whatever was reported.
    setCapsLock(true);
    EXPECT_TRUE(RefreshLockKeys().caps);
    setCapsLock(false);
    EXPECT_FALSE(RefreshLockKeys().caps);
}

} // namespace
