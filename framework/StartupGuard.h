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
//   needs; the caller then ends with a non-zero status.
// - StartStartupWatchdog ends the program with one line and status 1 unless
//   StartupFinished is called within the limit; it is the last resort for a start-up that
//   blocks inside a library.
#pragma once

#include <chrono>

void DisableSilentSessionBus(std::chrono::milliseconds wait);
bool CheckStartupResources(const char* program);
bool StartStartupWatchdog(const char* program, std::chrono::seconds limit);
void StartupFinished();
