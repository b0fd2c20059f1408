// Starts Tavik. Where no display can be opened the program says so in one line and ends
// with status 1 instead of aborting inside the windowing plugin.
#include "TavikApp.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

CTavikApp theApp;

namespace {

bool g_starting = true;

// While the platform plugin starts, its warnings are held back: if it cannot start, one
// line says why the program ends.
void startupMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (!g_starting) {
        if (type != QtDebugMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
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
    qInstallMessageHandler(startupMessages);
    QApplication app(argc, argv);
    g_starting = false;
    qInstallMessageHandler(nullptr);
    theApp.m_arguments.assign(argv + 1, argv + argc);
    return theApp.Run();
}
