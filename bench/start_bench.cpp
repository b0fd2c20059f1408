// Times start -> first paint -> quit of Tavik (start_tavik) against a plain Qt MDI program
// with the same bars (start_anchor), a bare Qt MDI program and a bare QWidget program
// (start_bare_mdi, start_bare_widget), in alternating runs so that both see the same machine
// state. Prints the median, p10 and p90 of each one's wall time and of its processor time
// (user and system, less disturbed by other load), and the ratios of the medians.
//
//   start_bench [runs [program [reference]]]
//
// runs defaults to 21, the programs to start_tavik and the three anchors beside this one; the
// platform is QT_QPA_PLATFORM, else offscreen.
//
// Both programs run with a fresh XDG_CONFIG_HOME; one unmeasured run of each comes first,
// so the measured runs find the settings file that an earlier exit wrote.
#include "stats.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double wall, cpu; // milliseconds; cpu is user plus system time of the program
};

Run runOnce(const std::string& program) {
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const auto start = Clock::now();
    // Qt's start-up notices would scroll the figures away.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed != 0) {
        std::fprintf(stderr, "start_bench: cannot start %s\n", program.c_str());
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto end = Clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "start_bench: %s failed (status %d)\n", program.c_str(), status);
        std::exit(1);
    }
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            ms(usage.ru_utime) + ms(usage.ru_stime)};
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::filesystem::path dir = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string tavik = argc > 2 ? argv[2] : (dir / "start_tavik").string();
    // The anchors, each run in turn with Tavik: a given reference alone, else the plain Qt
    // program with Tavik's bars, a bare Qt MDI program and a bare QWidget program.
    std::vector<std::pair<std::string, std::string>> anchors;
    if (argc > 3) {
        anchors.emplace_back("reference", argv[3]);
    } else {
        anchors.emplace_back("Qt MDI + bars", (dir / "start_anchor").string());
        anchors.emplace_back("bare Qt MDI", (dir / "start_bare_mdi").string());
        anchors.emplace_back("bare QWidget", (dir / "start_bare_widget").string());
    }

    std::string config = (std::filesystem::temp_directory_path() / "start_bench.XXXXXX").string();
    if (!mkdtemp(config.data())) {
        std::perror("start_bench: mkdtemp");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* platform = std::getenv("QT_QPA_PLATFORM");

    runOnce(tavik);
    for (const auto& anchor : anchors)
        runOnce(anchor.second);
    std::vector<Run> t;
    std::vector<std::vector<Run>> a(anchors.size());
    for (int i = 0; i < runs; ++i) {
        // Alternate which program goes first, so neither always follows the other.
        if (i % 2 == 0) t.push_back(runOnce(tavik));
        for (std::size_t k = 0; k < anchors.size(); ++k)
            a[k].push_back(runOnce(anchors[k].second));
        if (i % 2 != 0) t.push_back(runOnce(tavik));
    }
    std::filesystem::remove_all(config);

    const auto pick = [](const std::vector<Run>& sample, double Run::*field) {
        std::vector<double> v;
        v.reserve(sample.size());
        for (const Run& r : sample)
            v.push_back(r.*field);
        return stats(v);
    };
    std::printf("start -> first paint -> quit, platform %s, %d runs each\n", platform, runs);
    for (const auto& [name, field] : {std::pair{"wall", &Run::wall}, std::pair{"cpu", &Run::cpu}}) {
        const Stats st = pick(t, field);
        std::printf("%-5s %-14s median %7.2f ms   p10 %7.2f   p90 %7.2f\n", name, "tavik",
                    st.median, st.p10, st.p90);
        for (std::size_t k = 0; k < anchors.size(); ++k) {
            const Stats sa = pick(a[k], field);
            std::printf("%-5s %-14s median %7.2f ms   p10 %7.2f   p90 %7.2f   tavik/anchor %.3f\n",
                        name, anchors[k].first.c_str(), sa.median, sa.p10, sa.p90,
                        st.median / sa.median);
        }
    }
    return 0;
}
