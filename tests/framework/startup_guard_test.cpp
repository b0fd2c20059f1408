// The start-up check of the threads and memory that Qt will want: which task limits let it
// skip starting the threads, and a memory limit that refuses what they need.
#include "framework/StartupGuard.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(StartupGuard, ThreadsFitOnlyWhereEveryLimitLeavesRoom) {
    const long none = LONG_MAX;
    struct Case {
        const char* what;
        TaskLimits limits;
        bool fit;
    };
    const Case cases[] = {
        {"no limit near", {100, none, 32768, {}}, true},
        {"tasks unknown", {-1, none, 32768, {}}, false},
        {"user limit unknown", {100, -1, 32768, {}}, false},
        {"system limit unknown", {100, none, -1, {}}, false},
        {"user limit just reached", {100, 119, 32768, {}}, true},
        {"user limit one short", {100, 118, 32768, {}}, false},
        {"system limit just reached", {100, none, 119, {}}, true},
        {"system limit one short", {100, none, 118, {}}, false},
        {"group with room", {100, none, 32768, {{81, 100}}}, true},
        {"group one short", {100, none, 32768, {{82, 100}}}, false},
        {"outer group one short", {100, none, 32768, {{10, 1000}, {82, 100}}}, false},
        {"group not found", {100, none, 32768, {{-1, -1}}}, false},
        {"group count unread", {100, none, 32768, {{-1, 500}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ThreadsCertainlyFit(c.limits, 19), c.fit);
    }
}

TEST(StartupGuard, ReadsTheLimitsOfThisMachine) {
    const TaskLimits limits = ReadTaskLimits();
    // This test runs with Qt's threads beside it.
    EXPECT_GE(limits.tasks, 2);
    EXPECT_GT(limits.userLimit, 0);
    EXPECT_GE(limits.systemLimit, limits.tasks);
    for (const auto& [tasks, limit] : limits.groups)
        EXPECT_GE(limit, 0);
}

long addressSpaceInUse() {
    std::FILE* f = std::fopen("/proc/self/status", "re");
    if (!f) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmSize:", 7) == 0) kib = std::atol(line + 7);
    std::fclose(f);
    return kib * 1024;
}

// Returns the memory the check asks for beside what is mapped: the room for the libraries
// and one stack of each thread it may start.
long memoryTheCheckNeeds() {
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    const long threads = std::max(4L, cores) + 4;
    return (48L << 20) + threads * ((2L << 20) + sysconf(_SC_PAGESIZE));
}

// Runs the check under an address-space limit of the memory in use plus extra bytes.
[[noreturn]] void checkWithExtraMemory(long extra) {
    const long limit = addressSpaceInUse() + extra;
    rlimit r{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (setrlimit(RLIMIT_AS, &r) != 0) std::_Exit(3);
    std::_Exit(CheckStartupResources("guard") ? 0 : 1);
}

TEST(StartupGuard, RefusesAnAddressSpaceTooSmallForTheThreads) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const long need = memoryTheCheckNeeds();
    EXPECT_EXIT(checkWithExtraMemory(need / 2), testing::ExitedWithCode(1),
                "guard: cannot start the threads it needs");
    EXPECT_EXIT(checkWithExtraMemory(need + (32L << 20)), testing::ExitedWithCode(0), "");
}

} // namespace
