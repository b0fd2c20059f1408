// The one message queue of the user-interface thread.
//
// Contract:
// - Post appends a message to a FIFO deque and returns at once; messages are dispatched
//   from Qt's event loop in posting order. One wake-up dispatches what waits, what those
//   handlers post and the ticks that fall due meanwhile, up to BatchLimit dispatches, so a
//   chain of posts costs one pass of the event loop and the paints that it asks for come
//   after all of it. A handler that enters a modal loop (a dialog, a popup) finds the
//   wake-up armed again when that loop is about to wait, so the queue keeps running there.
// - Send (CWnd::SendMessage) does not pass through here: it calls the target at once.
// - A message posted while a handler runs is dispatched after that handler returns.
// - A message whose target window was destroyed before dispatch is dropped.
// - Timer ticks are held as one pending flag per timer and dispatched (as WM_TIMER) only
//   while the deque is empty; elapsed periods that were not dispatched coalesce into one.
//   Periods under 10 ms run at 10 ms. A tick that falls due within TimerCoalescingMs after
//   another timer's tick goes out with it (early), as timers share the system's clock tick,
//   so two animations at different phases share one pass of the loop and one repaint; a
//   timer set again from that tick keeps its own period. The timer service reads time from
//   a clock that tests replace with a manual one and advance by hand.
// - KillTimer also drops a tick of that timer that fell due but was not handled yet, and
//   SetTimer on an existing id drops it too, so no WM_TIMER of a stopped timer arrives after
//   the call; the same holds when the window is destroyed.
// - Input comes after posted messages: the key path's filter calls DispatchPosted before
//   Qt hands a key or mouse-button event to a widget, so what a handler posted runs before
//   the next input, as the window system takes input only when no posted message waits.
#pragma once

#include "WinTypes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

class CWnd;
class QObject;
class QTimer;

// A window handle: a number that is never reused, so a stale handle finds no window.
using HWND = std::uint32_t;

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class MessageQueue {
public:
    static MessageQueue& Instance();

    // Window registry: handles are given out by Register and forgotten by Unregister.
    HWND Register(CWnd* wnd);
    void Unregister(HWND hwnd);
    CWnd* FromHandle(HWND hwnd) const;
    // How many windows and timers exist now (long-run tests watch them for leaks).
    std::size_t WindowCount() const { return m_windows.size(); }
    std::size_t TimerCount() const { return m_timers.size(); }

    void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool Empty() const { return m_queue.empty(); }
    std::size_t Size() const { return m_queue.size(); }

    // Dispatches queued messages and due timer ticks until none is left (tests; the event
    // loop does the same one message at a time).
    void ProcessAll();
    // Dispatches the posted messages, and what they post, until none waits; timer ticks
    // stay pending (they are lower in priority than input).
    void DispatchPosted();
    // True while a posted message is being dispatched.
    bool Dispatching() const { return m_dispatchDepth > 0; }

    // Timers keyed by (window, id). SetTimer replaces and restarts a timer of the same key;
    // set again while its own tick is dispatched (a moment late), it
    // counts from the moment that tick fell due, so a repeat that re-arms on every tick keeps
    // its period whatever the dispatch costs.
    void SetTimer(HWND hwnd, UINT id, UINT periodMs);
    bool KillTimer(HWND hwnd, UINT id);
    bool HasTimer(HWND hwnd, UINT id) const;
    UINT TimerPeriod(HWND hwnd, UINT id) const; // 0 if there is none

    // Switches the timer service to a manual clock starting at 0 ms (tests).
    void UseManualClock();
    // Moves the manual clock forward and marks the timers that fell due.
    void AdvanceClock(std::int64_t ms);
    std::int64_t NowMs() const;

    static constexpr UINT MinimumTimerPeriod = 10;
    static constexpr std::int64_t TimerCoalescingMs = MinimumTimerPeriod / 2;
    static constexpr int BatchLimit = 64;

private:
    MessageQueue();
    void Arm();
    void HookLoop();
    bool HasWork() const;
    void OnWake();
    void RunBatch();
    void OnRealTimer();
    bool DispatchOne();
    void Dispatch(const MSG& msg);
    bool PollTimers();
    void ScheduleRealTimer();

    struct Timer {
        UINT period = 0;
        std::int64_t due = 0;
        bool pending = false;
        std::uint64_t order = 0;  // creation order: pending ticks go out oldest first
        std::int64_t fellDue = 0; // when the pending tick fell due
    };
    // The timer whose tick is being dispatched and when that tick fell due.
    struct Tick {
        std::pair<HWND, UINT> key{0, 0};
        std::int64_t due = -1;
    };

    std::deque<MSG> m_queue;
    std::map<HWND, CWnd*> m_windows;
    std::map<std::pair<HWND, UINT>, Timer> m_timers;
    HWND m_nextHandle = 1;
    std::uint64_t m_nextOrder = 0;
    bool m_armed = false;
    bool m_hooked = false;
    std::int64_t m_scheduledDue = -1; // when the real timer fires next
    int m_dispatchDepth = 0;
    bool m_manualClock = false;
    std::int64_t m_manualNow = 0;
    Tick m_tick;
    QObject* m_waker = nullptr;
    QTimer* m_realTimer = nullptr;
};
