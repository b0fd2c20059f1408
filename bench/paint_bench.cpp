// Paint timings of one board view under the offscreen platform: a full repaint of a
// 1000 x 1000 client area with discs on all 64 squares, and the repaint after one square
// changed (its cell and the three text areas only).
#include "docview/TavikDoc.h"
#include "docview/TavikView.h"
#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "frames/TavikApp.h"
#include "framework/MessageQueue.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

CTavikView* g_view = nullptr;

void FullRepaint(benchmark::State& state) {
    g_view->GetDocument()->m_bitboard = ~Bitboard{0};
    QImage image(1000, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        CDC dc(&painter);
        g_view->OnDraw(&dc);
    }
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMicrosecond);

// The widget repaints what InvalidateChanges marked: one cell and the three text areas.
void OneSquareRepaint(benchmark::State& state) {
    g_view->GetDocument()->m_bitboard = ~Bitboard{0};
    g_view->ValidateAll();
    int s = 0;
    for (auto _ : state) {
        g_view->ToggleSquare(s);
        s = (s + 7) & 63;
        g_view->UpdateWindow();
    }
}
BENCHMARK(OneSquareRepaint)->Unit(benchmark::kMicrosecond);

void FullWidgetRepaint(benchmark::State& state) {
    g_view->GetDocument()->m_bitboard = ~Bitboard{0};
    for (auto _ : state) {
        g_view->Invalidate(TRUE);
        g_view->UpdateWindow();
    }
}
BENCHMARK(FullWidgetRepaint)->Unit(benchmark::kMicrosecond);

// Milliseconds since this process started, from the kernel's start time of the process.
double msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string field;
    for (int i = 0; i < 22 && stat >> field; ++i) {
    }
    const double startTicks = std::stod(field);
    std::ifstream uptime("/proc/uptime");
    double up = 0;
    uptime >> up;
    return (up - startTicks / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000.0;
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qapp(argc, argv);
    CTavikApp app;
    if (!app.InitInstance()) return 1;
    auto* main = static_cast<CMainFrame*>(app.m_pMainWnd);
    main->Widget()->resize(1400, 1200);
    main->Widget()->show();
    g_view = static_cast<CTavikView*>(main->GetActiveView());
    while (!g_view->PendingInvalidRegion().isEmpty()) QApplication::processEvents();
    std::printf("first painted board: %.0f ms after process start (tick resolution 10 ms)\n", msSinceProcessStart());
    const long oneWindow = residentKb();
    for (int i = 1; i < 20; ++i) app.OnFileNew();
    QApplication::processEvents();
    std::printf("resident memory: %ld KiB with 1 board window, %ld KiB with 20\n", oneWindow, residentKb());
    app.CloseAllDocuments(FALSE);
    app.OnFileNew();
    g_view = static_cast<CTavikView*>(main->GetActiveView());
    g_view->GetChildFrame()->SubWindow()->resize(1200, 1150);
    QApplication::processEvents();
    g_view->Widget()->setFixedSize(1000, 1000);
    QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    main->SendMessage(WM_CLOSE);
    app.ExitInstance();
    return 0;
}
