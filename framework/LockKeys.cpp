#include "LockKeys.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QObject>

#ifdef TAVIK_HAVE_XKB
#include <X11/XKBlib.h>
#include <xcb/xcb.h>
#endif

namespace {

LockKeyState g_locks;
LockKeySource g_source;
// Whether the keyboard may hold another state than the one last read.
bool g_stale = true;

#ifdef TAVIK_HAVE_XKB
// Returns the indicator bit of a named keyboard indicator, 0 if the server has none.
unsigned indicatorBit(Display* display, const char* name) {
    int index = -1;
    const Atom atom = XInternAtom(display, name, False);
    if (!XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr) || index < 0)
        return 0;
    return 1u << index;
}

// Marks the state stale on every event of the keyboard extension that reaches the
// application: the indicator changes asked for below and the keyboard state changes that
// Qt asks for itself. A child of the application, it goes (and stops filtering) with it.
class KeyboardEvents : public QObject, public QAbstractNativeEventFilter {
public:
    KeyboardEvents(int eventBase, QObject* app) : QObject(app), m_eventBase(eventBase) {
        setObjectName(Name);
    }
    static constexpr const char* Name = "tavikKeyboardEvents";
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == m_eventBase) g_stale = true;
        return false;
    }

private:
    int m_eventBase;
};

Display* x11Display() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The display whose indicator changes are watched; null while none is.
Display* g_watched = nullptr;

// Asks the server for an event at every indicator change, so that idle time reads the
// keyboard only after one came.
void watchIndicators(Display* display) {
    int opcode = 0, eventBase = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)) return;
    if (!XkbSelectEvents(display, XkbUseCoreKbd, XkbIndicatorStateNotifyMask,
                         XkbIndicatorStateNotifyMask))
        return;
    XFlush(display);
    if (!qGuiApp->findChild<QObject*>(KeyboardEvents::Name, Qt::FindDirectChildrenOnly))
        qGuiApp->installNativeEventFilter(new KeyboardEvents(eventBase, qGuiApp));
    g_watched = display;
}

// Reads the three indicators in one request; their bits are looked up once per display.
LockKeyState readX11(Display* display) {
    static Display* known = nullptr;
    static unsigned caps = 0, num = 0, scroll = 0;
    if (known != display) {
        known = display;
        caps = indicatorBit(display, "Caps Lock");
        num = indicatorBit(display, "Num Lock");
        scroll = indicatorBit(display, "Scroll Lock");
        watchIndicators(display);
    }
    unsigned state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success) return {};
    return {(state & caps) != 0, (state & num) != 0, (state & scroll) != 0};
}
#endif

LockKeyState readPlatform() {
#ifdef TAVIK_HAVE_XKB
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (Display* display = x11Display()) return readX11(display);
#endif
    return {};
}

// Whether idle time must read the state again: always from a source of the tests or
// without indicator events, otherwise only after an event of the keyboard extension.
bool mustReadAtIdle() {
#ifdef TAVIK_HAVE_XKB
    if (!g_source && g_watched && g_watched == x11Display()) return g_stale;
#endif
    return true;
}

} // namespace

void SetLockKeySource(LockKeySource source) { g_source = std::move(source); }

LockKeyState RefreshLockKeys() {
    g_stale = false;
    g_locks = g_source ? g_source() : readPlatform();
    return g_locks;
}

LockKeyState RefreshLockKeysAtIdle() { return mustReadAtIdle() ? RefreshLockKeys() : g_locks; }

LockKeyState CurrentLockKeys() { return g_locks; }
