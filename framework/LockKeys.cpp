#include "LockKeys.h"

#include <QGuiApplication>

#ifdef TAVIK_HAVE_XKB
#include <X11/XKBlib.h>
#endif

namespace {

LockKeyState g_locks;
LockKeySource g_source;

#ifdef TAVIK_HAVE_XKB
// Returns the indicator bit of a named keyboard indicator, 0 if the server has none.
unsigned indicatorBit(Display* display, const char* name) {
    int index = -1;
    const Atom atom = XInternAtom(display, name, False);
    if (!XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr) || index < 0)
        return 0;
    return 1u << index;
}

// Reads the three indicators in one request; their bits are looked up once per display.
LockKeyState readX11() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return {};
    static Display* known = nullptr;
    static unsigned caps = 0, num = 0, scroll = 0;
    if (known != display) {
        known = display;
        caps = indicatorBit(display, "Caps Lock");
        num = indicatorBit(display, "Num Lock");
        scroll = indicatorBit(display, "Scroll Lock");
    }
    unsigned state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success) return {};
    return {(state & caps) != 0, (state & num) != 0, (state & scroll) != 0};
}
#endif

LockKeyState readPlatform() {
#ifdef TAVIK_HAVE_XKB
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return readX11();
#endif
    return {};
}

} // namespace

void SetLockKeySource(LockKeySource source) { g_source = std::move(source); }

LockKeyState RefreshLockKeys() {
    g_locks = g_source ? g_source() : readPlatform();
    return g_locks;
}

LockKeyState CurrentLockKeys() { return g_locks; }
