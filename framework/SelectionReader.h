// Reads another program's clipboard text on a thread of its own, over its own X
// connection, so that no owner (one that never answers, one that stalls a transfer, one that
// offers hundreds of megabytes) can hold up the GUI thread or fill the memory.
//
// Contract:
// - Request() starts a read of the CLIPBOARD selection and returns at once; a newer request
//   abandons an older read still in flight.
// - A read keeps at most Limit bytes of the text as UTF-8, ends at the first NUL, and gives
//   up after the timeout given to the constructor: the text then counts as absent.
// - Result() never blocks: the text of the last finished read, or none (no text, or a read
//   in flight). Wait() blocks up to the time given until no read is in flight, and tells
//   whether the last read ended in time (an owner that did not answer makes it false).
// - Made on a display that cannot be opened, the reader finishes every read with no text.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class CSelectionReader {
public:
    static constexpr std::size_t Limit = 8192;

    explicit CSelectionReader(std::chrono::milliseconds timeout);
    ~CSelectionReader();
    CSelectionReader(const CSelectionReader&) = delete;
    CSelectionReader& operator=(const CSelectionReader&) = delete;

    void Request();
    // Returns whether a read is in flight.
    bool Pending() const;
    // Returns true when no read is in flight any more and the last one did not time out.
    bool Wait(std::chrono::milliseconds wait);
    std::optional<std::string> Result() const;

private:
    void Run();

    std::chrono::milliseconds m_timeout;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_requested = 0; // generation asked for
    std::uint64_t m_done = 0;      // generation whose read finished
    bool m_bStop = false;
    bool m_bTimedOut = false; // the last finished read gave up waiting
    std::optional<std::string> m_result;
    std::thread m_thread;
};
