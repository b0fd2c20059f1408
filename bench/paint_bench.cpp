// Paint timings of one board view under the offscreen platform: a full repaint of a
// 1000 x 1000 client area with discs on all 64 squares, and the repaint after one square
// changed (its cell and the changed stretches of the three text areas). Each is also run
// with every drawing made through the drawing calls (no cell copied from an image, no line
// laid out from tables), and beside its floor: the same invalid region filled and copied
// from an image drawn beforehand (for the full repaint, one fill and one copy of the
// board). The closing lines print each figure as a ratio to its reference and its floor.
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

#include <algorithm>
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

// The paint after one square changed, into an image clipped to what the screen repaints of
// what the change invalidated.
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

// Prints as the console does and keeps the real time of every run of each benchmark. The
// runs are repeated in rounds, each round running every benchmark once in a random order, so
// that a figure and its reference of the same round ran close together: the ratio is taken
// round by round, and its median printed with the lowest and highest round.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    // Shows the aggregates of repeated runs and keeps each run.
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
    void PrintRatio(const std::string& figure, const std::string& reference) const {
        const auto f = m_times.find(figure), r = m_times.find(reference);
        if (f == m_times.end() || r == m_times.end()) return;
        std::vector<double> ratios;
        for (std::size_t k = 0; k < std::min(f->second.size(), r->second.size()); ++k)
            ratios.push_back(f->second[k] / r->second[k]);
        if (ratios.empty()) return;
        std::sort(ratios.begin(), ratios.end());
        std::printf("%s: %.1f us, %.2fx %s (%.1f us); ratio over %zu rounds %.2f..%.2f\n",
                    figure.c_str(), median(f->second), median(ratios), reference.c_str(),
                    median(r->second), ratios.size(), ratios.front(), ratios.back());
    }

private:
    static double median(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    std::map<std::string, std::vector<double>> m_times;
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
    // Rounds of short runs in a random order unless the command line says otherwise (the
    // flags given come after these and win).
    std::vector<char*> args{argv[0]};
    std::string rounds = "--benchmark_repetitions=15",
                shuffled = "--benchmark_enable_random_interleaving=true",
                shortRuns = "--benchmark_min_time=0.05";
    for (std::string* flag : {&rounds, &shuffled, &shortRuns})
        args.push_back(flag->data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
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
