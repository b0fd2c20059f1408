// Starts Tavik. Where no display can be opened, or the display is lost while it runs, the
// program says so in one line and ends with status 1 instead of aborting or crashing inside
// the windowing plugin.
#include "TavikApp.h"

#include "framework/SignalPipe.h"
#include "framework/StartupGuard.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool g_starting = true;
// Set while the application object runs: an exit() then comes from inside Qt.
bool g_running = false;
QtMessageHandler g_qtMessages = nullptr;

[[noreturn]] void endForLostDisplay() {
    std::fputs("tavik: the connection to the display was lost\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// Ends the program at once when the windowing plugin calls exit() (it does when the display
// goes away): the objects that main owns were never destroyed, so nothing may run that
// would reach them or Qt's thread storage. The mapping was stored when it was chosen.
void endOnExitFromInside() {
    if (g_running) endForLostDisplay();
}

// While the platform plugin starts, its warnings are held back: if it cannot start, one
// line says why the program ends. Later messages go to Qt's own handler, except a lost
// display, which ends the program in one line of its own.
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!g_starting) {
        if (message.startsWith(QLatin1String("The X11 connection broke"))) endForLostDisplay();
        if (g_qtMessages) g_qtMessages(type, context, message);
        return;
    }
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "tavik: cannot open a display (%s)\n",
                     display && *display ? display : "no windowing system found");
        std::_Exit(1);
    }
}

bool haveDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0 &&
        std::strncmp(platform, "wayland", 7) != 0)
        return true; // offscreen, vnc and the like need no display
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

} // namespace

#ifdef TAVIK_START_BENCH
// Ends the program as a user's close would after the first board view was painted; the
// start-up benchmark builds this file with it, so that it times this very start-up.
void QuitAfterFirstBoardPaint(QApplication& app);
#endif

int main(int argc, char** argv) {
    // Answered before anything of the window system starts, so it needs no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        const bool ok = std::printf("tavik %s\n", TAVIK_VERSION) > 0 && std::fflush(stdout) == 0;
        return ok ? 0 : 1;
    }
    if (!haveDisplay()) {
        std::fprintf(stderr, "tavik: cannot open a display (DISPLAY is not set)\n");
        return 1;
    }
    using namespace std::chrono_literals;
    EndOnTerminationSignals();
    DisableSilentSessionBus(2s);
    if (!CheckStartupResources("tavik") || !StartStartupWatchdog("tavik", 10s)) return 1;
    g_qtMessages = qInstallMessageHandler(filterMessages);
    QApplication app(argc, argv);
    g_starting = false;
    std::atexit(endOnExitFromInside);
    // Lives inside main, so that its windows, menus and font go before the QApplication.
    CTavikApp theApp;
    theApp.m_arguments.assign(argv + 1, argv + argc);
#ifdef TAVIK_START_BENCH
    QuitAfterFirstBoardPaint(app);
#endif
    QTimer::singleShot(0, [] { StartupFinished(); });
    g_running = true;
    const int status = theApp.Run();
    g_running = false;
    return status;
}
