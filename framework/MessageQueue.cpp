#include "MessageQueue.h"

#include "Wnd.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

const QEvent::Type WakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Receives the wake-up event and hands it to the queue.
class Waker : public QObject {
public:
    explicit Waker(std::function<void()> onWake) : m_onWake(std::move(onWake)) {}
    bool event(QEvent* e) override {
        if (e->type() != WakeEvent) return QObject::event(e);
        m_onWake();
        return true;
    }

private:
    std::function<void()> m_onWake;
};

QElapsedTimer& realClock() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}

} // namespace

MessageQueue& MessageQueue::Instance() {
    static MessageQueue queue;
    return queue;
}

MessageQueue::MessageQueue() {
    m_waker = new Waker([this] { OnWake(); });
    m_realTimer = new QTimer(m_waker);
    m_realTimer->setSingleShot(true);
    m_realTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(m_realTimer, &QTimer::timeout, m_waker, [this] { OnRealTimer(); });
    HookLoop();
}

HWND MessageQueue::Register(CWnd* wnd) {
    const HWND h = m_nextHandle++;
    m_windows[h] = wnd;
    return h;
}

void MessageQueue::Unregister(HWND hwnd) {
    m_windows.erase(hwnd);
    for (auto it = m_timers.begin(); it != m_timers.end();)
        it = it->first.first == hwnd ? m_timers.erase(it) : std::next(it);
}

CWnd* MessageQueue::FromHandle(HWND hwnd) const {
    const auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second;
}

void MessageQueue::Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    m_queue.push_back({hwnd, message, wParam, lParam});
    // A dispatch under way ends in a loop that takes this message as well; a modal loop
    // inside its handler arms the wake-up once it is about to wait.
    if (m_dispatchDepth == 0) Arm();
    HookLoop();
}

void MessageQueue::Arm() {
    if (m_armed) return;
    m_armed = true;
    QCoreApplication::postEvent(m_waker, new QEvent(WakeEvent));
}

// Arms the wake-up whenever an event loop (the main one or a modal one inside a handler)
// is about to wait while work is left, so no message or tick waits for another event.
void MessageQueue::HookLoop() {
    if (m_hooked) return;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) return;
    m_hooked = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_waker, [this] {
        if (!m_armed && HasWork()) Arm();
    });
}

bool MessageQueue::HasWork() const {
    return !m_queue.empty() || std::any_of(m_timers.begin(), m_timers.end(),
                                           [](const auto& t) { return t.second.pending; });
}

void MessageQueue::OnWake() {
    m_armed = false;
    RunBatch();
}

// Dispatches up to BatchLimit messages and ticks, then leaves the rest to the next pass of
// the event loop, so a handler that keeps posting cannot starve Qt's own events.
void MessageQueue::RunBatch() {
    for (int n = 0; n < BatchLimit; ++n)
        if (!DispatchOne()) return;
    if (HasWork()) Arm();
}

// Runs the ticks that fell due at once when no dispatch is under way: the timer already
// woke the loop, and a posted wake-up would only make it turn once more.
void MessageQueue::OnRealTimer() {
    m_scheduledDue = -1;
    if (PollTimers()) {
        if (m_dispatchDepth == 0) {
            RunBatch();
        } else {
            Arm();
        }
    }
    ScheduleRealTimer();
}

// Takes the next message, or the oldest pending tick when no message waits, and
// dispatches it.
bool MessageQueue::DispatchOne() {
    MSG msg;
    Tick tick;
    if (!m_queue.empty()) {
        msg = m_queue.front();
        m_queue.pop_front();
    } else {
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
            if (it->second.pending &&
                (next == m_timers.end() || it->second.order < next->second.order))
                next = it;
        if (next == m_timers.end()) return false;
        next->second.pending = false;
        msg = {next->first.first, WM_TIMER, next->first.second, 0};
        tick = {next->first, next->second.fellDue};
    }
    const Tick outer = std::exchange(m_tick, tick);
    Dispatch(msg);
    m_tick = outer;
    return true;
}

void MessageQueue::Dispatch(const MSG& msg) {
    CWnd* wnd = FromHandle(msg.hwnd);
    if (!wnd) return; // the window is gone: the message is dropped
    ++m_dispatchDepth;
    wnd->DispatchPosted(msg);
    --m_dispatchDepth;
}

void MessageQueue::DispatchPosted() {
    while (!m_queue.empty()) {
        const MSG msg = m_queue.front();
        m_queue.pop_front();
        Dispatch(msg);
    }
    if (m_dispatchDepth == 0 && HasWork()) Arm(); // the ticks that wait
}

void MessageQueue::ProcessAll() {
    PollTimers();
    while (DispatchOne()) {
    }
}

void MessageQueue::SetTimer(HWND hwnd, UINT id, UINT periodMs) {
    const UINT period = std::max(periodMs, MinimumTimerPeriod);
    const std::int64_t now = NowMs();
    // A tick dispatched a moment late (a quarter of the minimum period at most) was late by
    // what dispatching costs, which the next period need not repeat; a later one, a stall,
    // counts from now.
    const bool ownTick = m_tick.due >= 0 && m_tick.key == std::make_pair(hwnd, id) &&
                         now - m_tick.due <= MinimumTimerPeriod / 4;
    const std::int64_t due = (ownTick ? m_tick.due : now) + period;
    m_timers[{hwnd, id}] = Timer{period, due, false, m_nextOrder++};
    ScheduleRealTimer();
    HookLoop();
}

bool MessageQueue::KillTimer(HWND hwnd, UINT id) {
    const bool had = m_timers.erase({hwnd, id}) > 0;
    ScheduleRealTimer();
    return had;
}

bool MessageQueue::HasTimer(HWND hwnd, UINT id) const { return m_timers.count({hwnd, id}) > 0; }

UINT MessageQueue::TimerPeriod(HWND hwnd, UINT id) const {
    const auto it = m_timers.find({hwnd, id});
    return it == m_timers.end() ? 0 : it->second.period;
}

void MessageQueue::UseManualClock() {
    m_manualClock = true;
    m_manualNow = 0;
    m_realTimer->stop();
    for (auto& [key, t] : m_timers)
        t.due = t.period;
}

void MessageQueue::AdvanceClock(std::int64_t ms) {
    m_manualNow += ms;
    if (PollTimers()) Arm();
}

std::int64_t MessageQueue::NowMs() const {
    return m_manualClock ? m_manualNow : realClock().elapsed();
}

// Marks the timers that fell due, and with them those due within TimerCoalescingMs, so
// that they share this wake-up. Returns whether any timer fell due.
bool MessageQueue::PollTimers() {
    const std::int64_t now = NowMs();
    if (std::none_of(m_timers.begin(), m_timers.end(),
                     [now](const auto& t) { return now >= t.second.due; }))
        return false;
    for (auto& [key, t] : m_timers) {
        if (t.due - now > TimerCoalescingMs) continue;
        t.pending = true;
        // Missed periods coalesce into one tick, which fell due at the last of them; a tick
        // taken early keeps its own moment, from which the timer's phase goes on.
        t.fellDue = now < t.due ? t.due : t.due + (now - t.due) / t.period * t.period;
        t.due = t.fellDue + t.period;
    }
    return true;
}

// Starts the real timer for the earliest due time, unless it already runs for that time
// (a repeat re-armed from its tick mostly leaves the earliest time where it was).
void MessageQueue::ScheduleRealTimer() {
    if (m_manualClock) return;
    if (m_timers.empty()) {
        m_realTimer->stop();
        m_scheduledDue = -1;
        return;
    }
    std::int64_t due = m_timers.begin()->second.due;
    for (const auto& [key, t] : m_timers)
        due = std::min(due, t.due);
    if (due == m_scheduledDue && m_realTimer->isActive()) return;
    m_scheduledDue = due;
    m_realTimer->start(static_cast<int>(std::max<std::int64_t>(0, due - NowMs())));
}
