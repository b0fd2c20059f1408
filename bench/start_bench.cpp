// Times start -> first paint -> quit of Tavik (start_tavik) against a plain Qt MDI program
// with the same bars (start_anchor), in alternating runs so that both see the same machine
// state. Prints the median, p10 and p90 of each one's wall time and of its processor time
// (user and system, less disturbed by other load), and the ratios of the medians.
//
//   start_bench [runs [program [reference]]]
//
// runs defaults to 21, the programs to start_tavik and start_anchor beside this one; the
// platform is QT_QPA_PLATFORM, else offscreen.
//
// Both programs run with a fresh XDG_CONFIG_HOME; one unmeasured run of each comes first,
// so the measured runs find the settings file that an earlier exit wrote.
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

struct Stats {
    double median, p10, p90;
};

Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto at = [&](double q) {
        return v[static_cast<std::size_t>(std::lround(q * static_cast<double>(v.size() - 1)))];
    };
    return {at(0.5), at(0.1), at(0.9)};
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::filesystem::path dir = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string tavik = argc > 2 ? argv[2] : (dir / "start_tavik").string();
    const std::string anchor = argc > 3 ? argv[3] : (dir / "start_anchor").string();

    std::string config = (std::filesystem::temp_directory_path() / "start_bench.XXXXXX").string();
    if (!mkdtemp(config.data())) {
        std::perror("start_bench: mkdtemp");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const char* platform = std::getenv("QT_QPA_PLATFORM");

    runOnce(tavik);
    runOnce(anchor);
    std::vector<Run> t, a;
    for (int i = 0; i < runs; ++i) {
        // Alternate which program goes first in a pair, so neither always follows the other.
        if (i % 2 == 0) {
            t.push_back(runOnce(tavik));
            a.push_back(runOnce(anchor));
        } else {
            a.push_back(runOnce(anchor));
            t.push_back(runOnce(tavik));
        }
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
        const Stats st = pick(t, field), sa = pick(a, field);
        std::printf("%-5s %-13s median %7.2f ms   p10 %7.2f   p90 %7.2f\n", name, "tavik",
                    st.median, st.p10, st.p90);
        std::printf("%-5s %-13s median %7.2f ms   p10 %7.2f   p90 %7.2f\n", name, "plain Qt MDI",
                    sa.median, sa.p10, sa.p90);
        std::printf("%-5s %-13s %.3f\n", name, "ratio", st.median / sa.median);
    }
    return 0;
}
