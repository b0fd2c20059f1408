#include "StartupGuard.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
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
#include <sys/socket.h>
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

std::mutex g_mutex;
std::condition_variable g_finished;
bool g_bFinished = false;

} // namespace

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
    void* room = ::mmap(nullptr, Room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (room == MAP_FAILED) error = errno;
    std::vector<pthread_t> threads;
    static std::atomic<bool> s_release;
    s_release = false;
    for (int i = 0; i < wanted && !error; ++i) {
        pthread_t t;
        error = ::pthread_create(
            &t, nullptr,
            [](void*) -> void* {
                while (!s_release)
                    std::this_thread::yield();
                return nullptr;
            },
            nullptr);
        if (!error) threads.push_back(t);
    }
    s_release = true;
    for (const pthread_t t : threads)
        ::pthread_join(t, nullptr);
    if (room != MAP_FAILED) ::munmap(room, Room);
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
