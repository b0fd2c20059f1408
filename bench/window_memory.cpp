// The memory one more window costs: opens one window, then 99 more, each shown and painted,
// and prints the resident set and the heap in use (glibc's allocator statistics) at 1 and
// at 100 windows, in KiB. Built twice: as window_memory_tavik (the real program's board
// windows, each with its bars, boxes and slider, made by File New) and as
// window_memory_bare (a QMainWindow with a QMdiArea whose sub-windows each hold one painted
// QWidget). window_memory_bench runs the two in turn and prints the ratio. With
// --drop-lists, window_memory_tavik drops and closes each new window's operand list once,
// as a user choosing an operand in every window does.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QWidget>

#ifndef TAVIK_BARE_SUBWINDOW
#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "frames/TavikApp.h"
#include "framework/MDIFrameWnd.h"
#endif

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Overridden by WINDOW_MEMORY_COUNT, so that an allocation profile of a few windows can be
// set against one of many.
int windowCount() {
    const char* count = std::getenv("WINDOW_MEMORY_COUNT");
    return count && std::atoi(count) > 1 ? std::atoi(count) : 100;
}

struct Sample {
    long rss = 0;  // KiB
    long heap = 0; // KiB
};

Sample sample() {
    Sample s;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) s.rss = std::stol(line.substr(6));
    const struct mallinfo2 info = mallinfo2();
    s.heap = static_cast<long>((info.uordblks + info.hblkhd) / 1024);
    return s;
}

// Lets every shown window lay itself out and paint, and deletes what waits for the event
// loop to delete it, as the running program's loop does.
void settle() {
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

#ifdef TAVIK_BARE_SUBWINDOW
class Painted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(196, 196, 196));
    }
};
#endif

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
#ifdef TAVIK_BARE_SUBWINDOW
    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    window.resize(1000, 760);
    window.show();
    int opened = 0;
    const auto open = [&] {
        QMdiSubWindow* sub = area->addSubWindow(new Painted);
        sub->setWindowTitle(QStringLiteral("Wenk%1").arg(++opened));
        const int step = 20 * (opened % 10);
        sub->setGeometry(step, step, area->width() * 3 / 4, area->height() * 3 / 4);
        sub->show();
    };
    open();
#else
    CTavikApp app;
    if (!app.InitInstance()) return 1;
    CWnd* main = app.m_pMainWnd;
    main->Widget()->resize(1000, 760);
    main->Widget()->show();
    const bool dropLists = argc > 1 && std::strcmp(argv[1], "--drop-lists") == 0;
    const auto open = [&] {
        app.OnFileNew();
        if (!dropLists) return;
        settle();
        auto* child = static_cast<CChildFrame*>(static_cast<CMDIFrameWnd*>(main)->MDIGetActive());
        child->m_wndOperandCombo.SetFocus();
        child->m_wndOperandCombo.ShowDropDown(TRUE);
        settle();
        child->m_wndOperandCombo.ShowDropDown(FALSE);
    };
#endif
    settle();
    const Sample one = sample();
    const int windows = windowCount();
    for (int i = 1; i < windows; ++i) {
        open();
        settle();
    }
    settle();
    const Sample all = sample();
    std::printf("windows 1 %d rss %ld %ld heap %ld %ld\n", windows, one.rss, all.rss, one.heap,
                all.heap);
#ifndef TAVIK_BARE_SUBWINDOW
    app.CloseAllDocuments(FALSE);
    main->SendMessage(WM_CLOSE);
    app.ExitInstance();
#endif
    return 0;
}
