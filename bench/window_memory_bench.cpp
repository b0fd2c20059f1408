// Prints the memory one more window costs in Tavik (window_memory_tavik: board windows with
// their bars, boxes and slider) beside a bare QMdiSubWindow program measured the same way
// (window_memory_bare), both growing from 1 to 100 windows, in alternating runs, and Tavik
// once more with each window's operand list dropped and closed once. Per window means
// (at 100 windows - at 1) / 99, for the resident set and for the heap in use; the median,
// p10 and p90 of each and the ratio of the medians.
//
//   window_memory_bench [runs]      (default 5; platform QT_QPA_PLATFORM, else offscreen)
#include "stats.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct PerWindow {
    double rss = 0, heap = 0; // KiB
};

// Runs the program and reads its one line of figures.
PerWindow runOnce(const std::string& program, const char* option = "") {
    const std::string command = "'" + program + "' " + option + " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) {
        std::fprintf(stderr, "window_memory_bench: cannot start %s\n", program.c_str());
        std::exit(1);
    }
    int first = 0, last = 0;
    long rss1 = 0, rssN = 0, heap1 = 0, heapN = 0;
    const int read = std::fscanf(out, "windows %d %d rss %ld %ld heap %ld %ld", &first, &last,
                                 &rss1, &rssN, &heap1, &heapN);
    const int status = pclose(out);
    if (read != 6 || last <= first || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "window_memory_bench: %s failed\n", program.c_str());
        std::exit(1);
    }
    const double n = last - first;
    return {static_cast<double>(rssN - rss1) / n, static_cast<double>(heapN - heap1) / n};
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::filesystem::path dir = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string tavik = (dir / "window_memory_tavik").string();
    const std::string bare = (dir / "window_memory_bare").string();
    std::string config = (std::filesystem::temp_directory_path() / "window_memory.XXXXXX").string();
    if (!mkdtemp(config.data())) {
        std::perror("window_memory_bench: mkdtemp");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    std::vector<PerWindow> t, d, b;
    for (int i = 0; i < runs; ++i) {
        // Alternate which program goes first, so neither always follows the other.
        if (i % 2 == 0) t.push_back(runOnce(tavik));
        b.push_back(runOnce(bare));
        if (i % 2 != 0) t.push_back(runOnce(tavik));
        d.push_back(runOnce(tavik, "--drop-lists"));
    }
    std::filesystem::remove_all(config);

    const auto pick = [](const std::vector<PerWindow>& sample, double PerWindow::*field) {
        std::vector<double> v;
        v.reserve(sample.size());
        for (const PerWindow& p : sample)
            v.push_back(p.*field);
        return stats(v);
    };
    std::printf("memory per window, 1 -> 100 windows, platform %s, %d runs each\n",
                std::getenv("QT_QPA_PLATFORM"), runs);
    for (const auto& [name, field] :
         {std::pair{"rss", &PerWindow::rss}, std::pair{"heap", &PerWindow::heap}}) {
        const Stats st = pick(t, field), sd = pick(d, field), sb = pick(b, field);
        std::printf("%-5s %-20s median %6.1f KiB   p10 %6.1f   p90 %6.1f   tavik/anchor %.2f\n",
                    name, "tavik", st.median, st.p10, st.p90, st.median / sb.median);
        std::printf("%-5s %-20s median %6.1f KiB   p10 %6.1f   p90 %6.1f   tavik/anchor %.2f\n",
                    name, "tavik, lists dropped", sd.median, sd.p10, sd.p90, sd.median / sb.median);
        std::printf("%-5s %-20s median %6.1f KiB   p10 %6.1f   p90 %6.1f\n", name,
                    "bare QMdiSubWindow", sb.median, sb.p10, sb.p90);
    }
    return 0;
}
