// Interaction timings of the whole application under the offscreen platform:
// - "+" with a chosen operand: from the key event to the repainted cells of two views;
// - an animation at speed 1 for 10 s of real time with two views of the document, and how
//   soon a click into the board stops it;
// - a key typed into the operand box: to the filtered edit text and its notification.
#include "docview/TavikDoc.h"
#include "docview/TavikView.h"
#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "frames/TavikApp.h"
#include "framework/Accelerators.h"
#include "framework/MessageQueue.h"
#include "resources/ids.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void printStats(const char* what, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) {
        return samples[static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1))];
    };
    std::printf("%-44s median %8.1f us   p10 %8.1f   p90 %8.1f   max %8.1f   (n=%zu)\n", what,
                at(0.5), at(0.1), at(0.9), samples.back(), samples.size());
}

// Runs the event loop as the program does, blocking while nothing is due: a loop of
// processEvents(WaitForMoreEvents, ms) never blocks (the ms is a time budget, not a wait).
void runEventLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// The CPU time the process used so far, user and system.
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto sec = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return sec(usage.ru_utime) + sec(usage.ru_stime);
}

void drain() {
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
        MessageQueue::Instance().ProcessAll();
    }
}

bool painted(const std::vector<CTavikView*>& views) {
    for (CTavikView* v : views)
        if (!v->PendingInvalidRegion().isEmpty()) return false;
    return true;
}

// Presses and releases a key on the widget's window, as real input arrives.
void typeKey(QWidget* w, Qt::Key key, const QString& text) {
    QWindow* window = w->window()->windowHandle();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(window ? static_cast<QObject*>(window) : w, &press);
    QApplication::sendEvent(window ? static_cast<QObject*>(window) : w, &release);
}

void plusRequest(CTavikApp& app, CMainFrame* main) {
    auto* view = static_cast<CTavikView*>(main->GetActiveView());
    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WINDOW_NEW, 0));
    drain();
    auto* second = static_cast<CTavikView*>(main->GetActiveView());
    main->MDIActivate(view->GetChildFrame());
    view->SetFocus();
    drain();
    CChildFrame* frame = view->GetChildFrame();
    std::vector<double> samples;
    for (int i = 0; i < 400; ++i) {
        frame->m_operand = 0x0F0F0F0F0F0F0F0FULL;
        frame->m_bOperandValid = true;
        frame->m_bFixOperand = true;
        drain();
        const auto start = Clock::now();
        typeKey(view->Widget(), Qt::Key_Plus, "+");
        while (!MessageQueue::Instance().Empty())
            MessageQueue::Instance().ProcessAll();
        view->UpdateWindow();
        second->UpdateWindow();
        const auto end = Clock::now();
        if (!painted({view, second})) std::printf("warning: a view was left unpainted\n");
        samples.push_back(micros(end - start));
    }
    printStats("\"+\" key to two repainted views", samples);
    std::printf("word after %zu additions: 0x%016llX\n", samples.size(),
                static_cast<unsigned long long>(view->GetDocument()->m_bitboard));
    second->GetChildFrame()->SendMessage(WM_CLOSE);
    drain();
    (void)app;
}

void animation(CMainFrame* main) {
    auto* view = static_cast<CTavikView*>(main->GetActiveView());
    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WINDOW_NEW, 0));
    drain();
    main->MDIActivate(view->GetChildFrame());
    drain();
    CChildFrame* frame = view->GetChildFrame();
    CTavikDoc* doc = view->GetDocument();
    doc->m_bitboard = 0;
    frame->m_nSpeed = 1;
    frame->m_nLastCommand = ID_UNARY_INCREMENT;
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_AUTO_REPEAT, 0));
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuSeconds();
    runEventLoopFor(10000);
    const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;
    std::printf("animation at speed 1 with two views: %.1f runs per second over %.1f s, "
                "cpu %.1f%% of one core\n",
                static_cast<double>(doc->m_bitboard) / seconds, seconds,
                100.0 * (cpuSeconds() - cpuBefore) / seconds);
    // A click into the board stops every window of the document before the next tick.
    CRect square;
    view->GetSquareClientRect(&square);
    const Bitboard before = doc->m_bitboard;
    QTest::mouseClick(view->Widget(), Qt::LeftButton, {}, QPoint(square.left + 5, square.top + 5));
    const Bitboard atClick = doc->m_bitboard;
    runEventLoopFor(100);
    std::printf(
        "click into the board: %s (word %llu at the click, %llu 100 ms later, %llu runs before)\n",
        doc->m_bitboard == atClick && !frame->m_bAutoActive ? "stopped at once" : "NOT stopped",
        static_cast<unsigned long long>(atClick), static_cast<unsigned long long>(doc->m_bitboard),
        static_cast<unsigned long long>(before));
}

void typing(CMainFrame* main) {
    auto* view = static_cast<CTavikView*>(main->GetActiveView());
    CChildFrame* frame = view->GetChildFrame();
    frame->m_wndOperandCombo.SetFocus();
    drain();
    QLineEdit* edit = frame->m_wndOperandCombo.EditWidget();
    if (!edit) {
        std::printf("typing: the operand box has no edit field\n");
        return;
    }
    std::vector<double> samples;
    const QString keys = "0x1g";
    for (int i = 0; i < 400; ++i) {
        if (i % 4 == 0) {
            frame->m_wndOperandCombo.SetWindowText("");
            drain();
        }
        const QChar c = keys[i % 4];
        const auto start = Clock::now();
        QTest::keyClick(edit, c.toLatin1());
        MessageQueue::Instance().ProcessAll();
        samples.push_back(micros(Clock::now() - start));
    }
    printStats("key typed into the operand box", samples);
    std::printf("operand box text after 0x1g: \"%s\"\n", edit->text().toStdString().c_str());
}

// One idle update of every bar (the main frame's and each child frame's) with the windows of
// the animation setting: two documents, the first in two windows.
void idlePass(CMainFrame* main) {
    main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_NEW, 0));
    drain();
    std::vector<double> samples;
    for (int i = 0; i < 2000; ++i) {
        const auto start = Clock::now();
        main->OnIdleUpdateCmdUI();
        samples.push_back(micros(Clock::now() - start));
    }
    printStats("idle update of every bar, three windows", samples);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    // Keys reach the accelerators and the views through the key path, as in the program.
    InstallKeyPath();
    CTavikApp app;
    if (!app.InitInstance()) return 1;
    auto* main = static_cast<CMainFrame*>(app.m_pMainWnd);
    main->Widget()->resize(1400, 1200);
    main->Widget()->show();
    main->Widget()->activateWindow();
    drain();
    plusRequest(app, main);
    typing(main);
    animation(main);
    idlePass(main);
    main->SendMessage(WM_CLOSE);
    drain();
    app.ExitInstance();
    return 0;
}
