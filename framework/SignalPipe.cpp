/*
 * A signal becomes an ordinary event here: the handler's byte activates a notifier, whose lambda
 * closes the main window or, without one, quits.
 */
#include "SignalPipe.h"

#include "WinApp.h"
#include "Wnd.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Read end, then write end; -1 means the pipe was not made yet.
int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    // If the pipe is full the byte is dropped harmlessly, as those waiting already wake the loop.
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

void CloseMainWindowOnTerminationSignals() {
    if (g_signalPipe[0] >= 0 || ::pipe(g_signalPipe) != 0) return;
    ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
    // Needs the QApplication to exist, since it owns the notifier.
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte;
        [[maybe_unused]] const auto got = ::read(g_signalPipe[0], &byte, 1);
        if (CWnd* main = AfxGetMainWnd()) {
            main->PostMessage(WM_CLOSE);
        } else {
            QApplication::quit();
        }
    });
    // Installed last, so the handler never sees an unopened pipe.
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
}

void EndOnTerminationSignals() {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        std::signal(sig, SIG_DFL);
}
