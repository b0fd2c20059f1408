// Guards the start-up of a GUI program against an environment that would make it hang or
// die without a word: a session bus that accepts connections and never answers, too few
// file descriptors, and a thread or memory refused while Qt starts.
//
// Contract:
// - DisableSilentSessionBus runs before the QApplication exists. When the session bus in
//   DBUS_SESSION_BUS_ADDRESS accepts a connection but does not answer the authentication
//   within the wait, the variable is pointed at an address nothing can connect to, so Qt's
//   bus users (accessibility, the desktop's menus) give up at once instead of waiting.
// - CheckStartupResources fails with one line on stderr (the program's name, what is
//   missing, the reason) when fewer descriptors or threads are available than start-up
//   needs; the caller then ends with a non-zero status. The threads are started only
//   where a task limit could refuse them (ThreadsCertainlyFit is false); elsewhere one
//   reservation of their stacks' size shows the memory.
// - StartStartupWatchdog ends the program with one line and status 1 unless
//   StartupFinished is called within the limit; it is the last resort for a start-up that
//   blocks inside a library.
#pragma once

#include <chrono>
#include <utility>
#include <vector>

void DisableSilentSessionBus(std::chrono::milliseconds wait);
bool CheckStartupResources(const char* program);
bool StartStartupWatchdog(const char* program, std::chrono::seconds limit);
void StartupFinished();

// The figures that decide whether more threads can start; -1 where one is unknown.
struct TaskLimits {
    long tasks = -1;       // the tasks the whole system runs now
    long userLimit = -1;   // the user's task limit; LONG_MAX when there is none
    long systemLimit = -1; // the smaller of the kernel's thread and process-id limits
    // Each task group with a limit that encloses this process: its tasks and its limit.
    std::vector<std::pair<long, long>> groups;
};
TaskLimits ReadTaskLimits();
// Tells whether wanted more threads start whatever the current tasks do; false when a
// limit is near or unknown, and only starting them tells.
bool ThreadsCertainlyFit(const TaskLimits& limits, long wanted);
