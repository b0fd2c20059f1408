// Paint timings of one board view under the offscreen platform: a full repaint of a
// 1000 x 1000 client area with discs on all 64 squares, and the repaint after one square
// changed (its cell and the three text areas only). Each is also run with every drawing
// made through the drawing calls (no cell copied from an image), and beside its floor, the
// same pixels filled and copied from an image drawn beforehand; the closing lines print
// each figure as a ratio to its reference and to its floor.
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
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

CTavikView* g_view = nullptr;

void fullRepaint(benchmark::State& state, bool copy) {
    g_view->GetDocument()->m_bitboard = ~Bitboard{0};
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (auto _ : state) {
        QPainter painter(&image);
        CDC dc(&painter);
        dc.SetCopyDrawings(copy);
        g_view->PaintClipped(&dc);
    }
}
void FullRepaint(benchmark::State& state) { fullRepaint(state, true); }
void FullRepaintDrawn(benchmark::State& state) { fullRepaint(state, false); }
BENCHMARK(FullRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullRepaintDrawn)->Unit(benchmark::kMicrosecond);

// The paint after one square changed, into an image clipped to what the change invalidated.
void oneSquarePaint(benchmark::State& state, bool copy) {
    g_view->GetDocument()->m_bitboard = ~Bitboard{0};
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    int s = 0;
    for (auto _ : state) {
        g_view->ValidateAll();
        g_view->ToggleSquare(s);
        s = (s + 7) & 63;
        QPainter painter(&image);
        painter.setClipRegion(g_view->PendingScreenRegion());
        CDC dc(&painter);
        dc.SetCopyDrawings(copy);
        g_view->PaintClipped(&dc);
    }
    g_view->ValidateAll();
}
void OneSquarePaint(benchmark::State& state) { oneSquarePaint(state, true); }
void OneSquarePaintDrawn(benchmark::State& state) { oneSquarePaint(state, false); }
BENCHMARK(OneSquarePaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneSquarePaintDrawn)->Unit(benchmark::kMicrosecond);

// The floors: the same pixel work done the cheapest way, from an image of the board drawn
// beforehand. A full repaint is one fill and one copy of that image; a one-square paint
// fills and copies, rectangle by rectangle, the region that change invalidates.
QImage preparedBoard() {
    QImage prepared(1000, 1000, QImage::Format_RGB32);
    prepared.fill(Qt::white);
    QPainter painter(&prepared);
    CDC dc(&painter);
    g_view->OnDraw(&dc);
    return prepared;
}
void FullRepaintFloor(benchmark::State& state) {
    g_view->GetDocument()->m_bitboard = ~Bitboard{0};
    const QImage prepared = preparedBoard();
    QImage image(1000, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawImage(0, 0, prepared);
    }
}
BENCHMARK(FullRepaintFloor)->Unit(benchmark::kMicrosecond);

void OneSquarePaintFloor(benchmark::State& state) {
    g_view->GetDocument()->m_bitboard = ~Bitboard{0};
    const QImage prepared = preparedBoard();
    QImage image(1000, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    int s = 0;
    for (auto _ : state) {
        g_view->ValidateAll();
        g_view->InvalidateChanges(Bitboard{1} << s);
        s = (s + 7) & 63;
        const QRegion region = g_view->PendingInvalidRegion();
        QPainter painter(&image);
        for (const QRect& r : region) {
            painter.fillRect(r, Qt::white);
            painter.drawImage(r.topLeft(), prepared, r);
        }
    }
    g_view->ValidateAll();
}
BENCHMARK(OneSquarePaintFloor)->Unit(benchmark::kMicrosecond);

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

// Prints as the console does and keeps the real time of each benchmark, the median where
// the runs are repeated, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration) {
                m_single[name] = run.GetAdjustedRealTime();
            } else if (run.aggregate_name == "median") {
                m_median[name] = run.GetAdjustedRealTime();
            }
        }
    }
    void PrintRatio(const std::string& figure, const std::string& reference) const {
        const double f = timeOf(figure), r = timeOf(reference);
        if (f <= 0 || r <= 0) return;
        std::printf("%s: %.1f us, %.2fx %s (%.1f us)\n", figure.c_str(), f, f / r,
                    reference.c_str(), r);
    }

private:
    double timeOf(const std::string& name) const {
        if (const auto it = m_median.find(name); it != m_median.end()) return it->second;
        const auto it = m_single.find(name);
        return it == m_single.end() ? 0 : it->second;
    }
    std::map<std::string, double> m_single, m_median;
};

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
    while (!g_view->PendingInvalidRegion().isEmpty())
        QApplication::processEvents();
    std::printf("first painted board: %.0f ms after process start (tick resolution 10 ms)\n",
                msSinceProcessStart());
    const long oneWindow = residentKb();
    for (int i = 1; i < 20; ++i)
        app.OnFileNew();
    QApplication::processEvents();
    std::printf("resident memory: %ld KiB with 1 board window, %ld KiB with 20\n", oneWindow,
                residentKb());
    app.CloseAllDocuments(FALSE);
    app.OnFileNew();
    g_view = static_cast<CTavikView*>(main->GetActiveView());
    g_view->GetChildFrame()->SubWindow()->resize(1200, 1150);
    QApplication::processEvents();
    g_view->Widget()->setFixedSize(1000, 1000);
    QApplication::processEvents();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("FullRepaint", "FullRepaintDrawn");
    reporter.PrintRatio("OneSquarePaint", "OneSquarePaintDrawn");
    reporter.PrintRatio("FullRepaint", "FullRepaintFloor");
    reporter.PrintRatio("FullWidgetRepaint", "FullRepaintFloor");
    reporter.PrintRatio("OneSquarePaint", "OneSquarePaintFloor");
    reporter.PrintRatio("OneSquareRepaint", "OneSquarePaintFloor");
    main->SendMessage(WM_CLOSE);
    app.ExitInstance();
    return 0;
}
