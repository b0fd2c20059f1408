#include "StartupGuard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

namespace {

// Returns the socket address of the first unix: entry of a D-Bus address list; false when
// there is none (tcp and the like are left to the library).
bool unixAddress(const std::string& list, sockaddr_un& addr, socklen_t& len) {
    const std::string entry = list.substr(0, list.find(';'));
    if (entry.rfind("unix:", 0) != 0) return false;
    addr = {};
    addr.sun_family = AF_UNIX;
    for (const char* key : {"path=", "abstract="}) {
        std::size_t at = entry.find(key, 5);
        if (at == std::string::npos) continue;
        at += std::strlen(key);
        const std::string value = entry.substr(at, entry.find(',', at) - at);
        const bool abstract = key[0] == 'a';
        if (value.size() + (abstract ? 1 : 0) >= sizeof addr.sun_path) return false;
        std::memcpy(addr.sun_path + (abstract ? 1 : 0), value.data(), value.size());
        len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + value.size() +
                                     (abstract ? 1 : 0));
        return true;
    }
    return false;
}

// Reads until a line ends or the deadline passes; true when a line came.
bool readLine(int fd, std::chrono::steady_clock::time_point deadline) {
    char buffer[256];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) return false;
        if (std::memchr(buffer, '\n', static_cast<std::size_t>(got))) return true;
    }
}

// Tells whether the bus at addr answers the first step of its handshake within the wait.
bool busAnswers(const sockaddr_un& addr, socklen_t len, std::chrono::milliseconds wait) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true; // nothing learned: leave the bus to the library
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool answered = true;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0) {
        std::string uid;
        for (const char c : std::to_string(::getuid())) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
            uid += hex;
        }
        const std::string hello = std::string(1, '\0') + "AUTH EXTERNAL " + uid + "\r\n";
        answered = ::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) ==
                       static_cast<ssize_t>(hello.size()) &&
                   readLine(fd, deadline);
    }
    ::close(fd);
    return answered;
}

// Starts count threads that all live at once, beside a reservation of room bytes; returns
// 0 or the first refusal's error.
int startThreadsTogether(int count, std::size_t room) {
    int error = 0;
    void* held = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (held == MAP_FAILED) error = errno;
    std::vector<pthread_t> threads;
    static std::atomic<bool> s_release;
    s_release = false;
    for (int i = 0; i < count && !error; ++i) {
        pthread_t t;
        error = ::pthread_create(
            &t, nullptr,
            [](void*) -> void* {
                s_release.wait(false);
                return nullptr;
            },
            nullptr);
        if (!error) threads.push_back(t);
    }
    s_release = true;
    s_release.notify_all();
    for (const pthread_t t : threads)
        ::pthread_join(t, nullptr);
    if (held != MAP_FAILED) ::munmap(held, room);
    return error;
}

// Returns the first number in the file, or -1 when it cannot be read; "max" reads as
// LONG_MAX.
long readNumber(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "re");
    if (!f) return -1;
    char text[64] = {};
    const bool got = std::fgets(text, sizeof text, f) != nullptr;
    std::fclose(f);
    if (!got) return -1;
    if (std::strncmp(text, "max", 3) == 0) return LONG_MAX;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && value >= 0 ? value : -1;
}

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Adds the pids limits of the group at path in the hierarchy mounted at base and of every
// group above it; a group that cannot be found adds an unknown limit.
void addPidsGroups(const std::string& base, std::string path, TaskLimits& limits) {
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    if (!isDirectory(base + path)) {
        limits.groups.emplace_back(-1, -1);
        return;
    }
    for (;;) {
        const std::string dir = base + path;
        const long max = readNumber(dir + "/pids.max");
        if (max >= 0 && max != LONG_MAX)
            limits.groups.emplace_back(readNumber(dir + "/pids.current"), max);
        if (path.empty()) return;
        path.erase(path.rfind('/'));
    }
}

std::mutex g_mutex;
std::condition_variable g_finished;
bool g_bFinished = false;

} // namespace

TaskLimits ReadTaskLimits() {
    TaskLimits limits;
    if (std::FILE* f = std::fopen("/proc/loadavg", "re")) {
        double load[3];
        long running = 0;
        if (std::fscanf(f, "%lf %lf %lf %ld/%ld", &load[0], &load[1], &load[2], &running,
                        &limits.tasks) != 5)
            limits.tasks = -1;
        std::fclose(f);
    }
    rlimit nproc{};
    if (::getrlimit(RLIMIT_NPROC, &nproc) == 0)
        limits.userLimit = nproc.rlim_cur == RLIM_INFINITY || nproc.rlim_cur > LONG_MAX
                               ? LONG_MAX
                               : static_cast<long>(nproc.rlim_cur);
    const long threadsMax = readNumber("/proc/sys/kernel/threads-max");
    const long pidMax = readNumber("/proc/sys/kernel/pid_max");
    limits.systemLimit = threadsMax < 0 || pidMax < 0 ? -1 : std::min(threadsMax, pidMax);
    // Each line reads "id:controllers:path"; the unified hierarchy has id 0 and no names.
    if (std::FILE* f = std::fopen("/proc/self/cgroup", "re")) {
        char line[4096];
        while (std::fgets(line, sizeof line, f)) {
            std::string entry(line);
            if (!entry.empty() && entry.back() == '\n') entry.pop_back();
            const auto first = entry.find(':');
            const auto second = entry.find(':', first + 1);
            if (first == std::string::npos || second == std::string::npos) continue;
            const std::string names = entry.substr(first + 1, second - first - 1);
            const std::string path = entry.substr(second + 1);
            if (names.empty()) {
                for (const char* base : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"})
                    if (::access((std::string(base) + "/cgroup.controllers").c_str(), F_OK) == 0) {
                        addPidsGroups(base, path, limits);
                        break;
                    }
            } else if (("," + names + ",").find(",pids,") != std::string::npos) {
                addPidsGroups("/sys/fs/cgroup/pids", path, limits);
            }
        }
        std::fclose(f);
    } else {
        limits.groups.emplace_back(-1, -1);
    }
    return limits;
}

bool ThreadsCertainlyFit(const TaskLimits& limits, long wanted) {
    if (limits.tasks < 0 || limits.userLimit < 0 || limits.systemLimit < 0) return false;
    // The user's tasks are among the system's, so the system's count bounds them.
    const long after = limits.tasks + wanted;
    if (after > limits.userLimit || after > limits.systemLimit) return false;
    return std::all_of(limits.groups.begin(), limits.groups.end(), [&](const auto& group) {
        return group.first >= 0 && group.second >= 0 && group.first + wanted <= group.second;
    });
}

void DisableSilentSessionBus(std::chrono::milliseconds wait) {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    sockaddr_un addr;
    socklen_t len = 0;
    if (!address || !unixAddress(address, addr, len) || busAnswers(addr, len, wait)) return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/silent-session-bus", 1);
}

bool CheckStartupResources(const char* program) {
    // Start-up opens about a dozen descriptors (display, event loop wake-ups, the signal
    // pipe, fonts); the event loop library aborts when one of them is refused.
    constexpr int Needed = 24;
    std::vector<int> fds;
    int error = 0;
    for (int i = 0; i < Needed && !error; ++i) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            error = errno;
        else
            fds.push_back(fd);
    }
    for (const int fd : fds)
        ::close(fd);
    if (error) {
        std::fprintf(stderr, "%s: too few file descriptors to start: %s\n", program,
                     std::strerror(error));
        return false;
    }
    // Qt starts threads of its own (the display's event reader, the bus, a pool of painting
    // helpers as large as the machine has cores) and waits for ever when one is refused.
    // Smaller stacks make them cheap under a memory limit; then as many as Qt may want are
    // started together, beside room for the libraries still to be loaded.
    pthread_attr_t attr;
    if (::pthread_getattr_default_np(&attr) == 0) {
        ::pthread_attr_setstacksize(&attr, std::size_t{2} << 20);
        ::pthread_setattr_default_np(&attr);
        ::pthread_attr_destroy(&attr);
    }
    const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    const int wanted = static_cast<int>(std::max(4L, cores)) + 4;
    constexpr std::size_t Room = std::size_t{48} << 20;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t stacks = static_cast<std::size_t>(wanted) * ((std::size_t{2} << 20) + page);
    if (ThreadsCertainlyFit(ReadTaskLimits(), wanted)) {
        // No task limit is near: one reservation as large as the room and the threads'
        // stacks shows the memory, and starting the threads would only cost time.
        void* all = ::mmap(nullptr, Room + stacks, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (all == MAP_FAILED)
            error = EAGAIN; // what a thread refused for its stack reports
        else
            ::munmap(all, Room + stacks);
    } else {
        error = startThreadsTogether(wanted, Room);
    }
    if (error) {
        std::fprintf(stderr, "%s: cannot start the threads it needs: %s\n", program,
                     std::strerror(error));
        return false;
    }
    return true;
}

bool StartStartupWatchdog(const char* program, std::chrono::seconds limit) {
    pthread_t t;
    struct Args {
        const char* program;
        std::chrono::seconds limit;
    };
    static Args args;
    args = {program, limit};
    const int error = ::pthread_create(
        &t, nullptr,
        [](void*) -> void* {
            std::unique_lock lock(g_mutex);
            if (!g_finished.wait_for(lock, args.limit, [] { return g_bFinished; })) {
                std::fprintf(stderr, "%s: start-up did not finish within %lld s\n", args.program,
                             static_cast<long long>(args.limit.count()));
                std::fflush(stderr);
                std::_Exit(1);
            }
            return nullptr;
        },
        nullptr);
    if (error) {
        std::fprintf(stderr, "%s: cannot start a thread: %s\n", program, std::strerror(error));
        return false;
    }
    ::pthread_detach(t);
    return true;
}

void StartupFinished() {
    std::lock_guard lock(g_mutex);
    g_bFinished = true;
    g_finished.notify_all();
}
