#include "framework/MessageQueue.h"
#include "framework/Wnd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records every message it receives; can post more from inside a handler.
class Recorder : public CWnd {
public:
    explicit Recorder(std::vector<std::string>* log, std::string name)
        : m_log(log), m_name(std::move(name)) {
        Create(nullptr, CRect(0, 0, 10, 10), 0, 1);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER || message == WM_TIMER) {
            m_log->push_back(m_name + (message == WM_TIMER ? ":tick" : ":") +
                             std::to_string(wParam));
            if (message == WM_USER && wParam == 1 && m_reentrant) PostMessage(WM_USER, 99);
            if (message == WM_USER && wParam == 2 && m_sendDuring)
                m_sendDuring->SendMessage(WM_USER, 50);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    bool m_reentrant = false;
    CWnd* m_sendDuring = nullptr;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST(MessageQueue, PostedMessagesRunInOrderAndPostsFromHandlersComeAfter) {
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b");
    a.m_reentrant = true;
    a.m_sendDuring = &b;
    a.PostMessage(WM_USER, 1);
    b.PostMessage(WM_USER, 1);
    a.PostMessage(WM_USER, 2);
    EXPECT_TRUE(log.empty()) << "posting returns before anything runs";
    MessageQueue::Instance().ProcessAll();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:2", "b:50", "a:99"}));
}

TEST(MessageQueue, TheQtEventLoopDrainsTheQueue) {
    std::vector<std::string> log;
    Recorder a(&log, "a");
    a.PostMessage(WM_USER, 7);
    for (int i = 0; i < 5 && log.empty(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(log, std::vector<std::string>{"a:7"});
}

TEST(MessageQueue, MessagesToADestroyedWindowAreDropped) {
    std::vector<std::string> log;
    Recorder a(&log, "a"), b(&log, "b");
    const HWND stale = b.m_hWnd;
    b.PostMessage(WM_USER, 1);
    a.PostMessage(WM_USER, 2);
    b.DestroyWindow();
    EXPECT_EQ(CWnd::FromHandle(stale), nullptr);
    EXPECT_FALSE(b.PostMessage(WM_USER, 3));
    MessageQueue::Instance().ProcessAll();
    EXPECT_EQ(log, std::vector<std::string>{"a:2"});
}

// One pass of the event loop runs a chain of posts to its end, and the Qt events that the
// handlers post (a repaint request, say) come after all of it.
TEST(MessageQueue, OneWakeUpRunsAChainOfPostsBeforeQtEventsPostedMeanwhile) {
    class Chain : public Recorder {
    public:
        using Recorder::Recorder;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_USER && wParam < 3) {
                PostMessage(WM_USER, wParam + 1);
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [this, wParam] { m_qtLog->push_back("qt:" + std::to_string(wParam)); },
                    Qt::QueuedConnection);
            }
            return Recorder::WindowProc(message, wParam, lParam);
        }
        std::vector<std::string>* m_qtLog = nullptr;
    };
    std::vector<std::string> log;
    Chain a(&log, "a");
    a.m_qtLog = &log;
    a.PostMessage(WM_USER, 0);
    QCoreApplication::processEvents();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
              (std::vector<std::string>{"a:0", "a:1", "a:2", "a:3"}));
    for (int i = 0; i < 5 && log.size() < 7; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"a:0", "a:1", "a:2", "a:3", "qt:0", "qt:1", "qt:2"}));
}

// A handler that enters a modal loop (a dialog) finds the queue running inside it: the
// message posted before that handler ran is dispatched while the loop waits.
TEST(MessageQueue, TheQueueRunsInsideAModalLoopOfAHandler) {
    class Modal : public Recorder {
    public:
        using Recorder::Recorder;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_USER && wParam == 1) {
                QEventLoop loop;
                m_loop = &loop;
                QTimer::singleShot(2000, &loop, &QEventLoop::quit); // only if the queue stalls
                loop.exec();
                m_loop = nullptr;
                m_log2->push_back("modal loop ended");
            }
            if (message == WM_USER && wParam == 2 && m_loop) m_loop->quit();
            return Recorder::WindowProc(message, wParam, lParam);
        }
        QEventLoop* m_loop = nullptr;
        std::vector<std::string>* m_log2 = nullptr;
    };
    std::vector<std::string> log;
    Modal a(&log, "a");
    a.m_log2 = &log;
    a.PostMessage(WM_USER, 1);
    a.PostMessage(WM_USER, 2);
    for (int i = 0; i < 5 && log.size() < 3; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "modal loop ended", "a:1"}));
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { MessageQueue::Instance().UseManualClock(); }
};

TEST_F(TimerTest, TicksComeOnlyWhenDueAndWhileNoMessageWaits) {
    std::vector<std::string> log;
    Recorder a(&log, "a");
    auto& q = MessageQueue::Instance();
    a.SetTimer(5, 320);
    q.AdvanceClock(319);
    q.ProcessAll();
    EXPECT_TRUE(log.empty());
    q.AdvanceClock(1);
    a.PostMessage(WM_USER, 1);
    q.ProcessAll();
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:tick5"}));
    // Three missed periods make one tick.
    log.clear();
    q.AdvanceClock(std::int64_t{3} * 320);
    q.ProcessAll();
    EXPECT_EQ(log, std::vector<std::string>{"a:tick5"});
    a.KillTimer(5);
    q.AdvanceClock(1000);
    q.ProcessAll();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TimerTest, SetTimerReplacesAndShortPeriodsRunAtTheMinimum) {
    std::vector<std::string> log;
    Recorder a(&log, "a");
    auto& q = MessageQueue::Instance();
    a.SetTimer(1, 100);
    q.AdvanceClock(60);
    a.SetTimer(1, 100); // restarts: due at 160, not 100
    q.AdvanceClock(50);
    q.ProcessAll();
    EXPECT_TRUE(log.empty());
    q.AdvanceClock(50);
    q.ProcessAll();
    EXPECT_EQ(log, std::vector<std::string>{"a:tick1"});
    a.SetTimer(2, 0);
    EXPECT_EQ(q.TimerPeriod(a.m_hWnd, 2), 10u);
    a.DestroyWindow();
    EXPECT_FALSE(q.HasTimer(a.m_hWnd, 1));
}

// A tick that fell due but was not handled yet goes with its timer: killed, replaced, or
// killed by the handler of a message that was waiting before it.
TEST_F(TimerTest, ATickNotYetHandledGoesWithItsTimer) {
    class Stopper : public Recorder {
    public:
        using Recorder::Recorder;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_USER + 1) KillTimer(5);
            return Recorder::WindowProc(message, wParam, lParam);
        }
    };
    const struct {
        const char* name;
        std::function<void(CWnd&)> act;
        std::vector<std::string> want;
    } cases[] = {
        {"KillTimer", [](CWnd& w) { w.KillTimer(5); }, {"a:1"}},
        {"SetTimer again", [](CWnd& w) { w.SetTimer(5, 320); }, {"a:1"}},
        {"KillTimer in a handler before the tick",
         [](CWnd& w) { w.PostMessage(WM_USER + 1); },
         {"a:1"}},
        {"nothing", [](CWnd&) {}, {"a:1", "a:tick5"}},
    };
    auto& q = MessageQueue::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Stopper a(&log, "a");
        a.SetTimer(5, 320);
        a.PostMessage(WM_USER, 1); // holds the tick back
        q.AdvanceClock(320);       // the tick is pending now
        c.act(a);
        q.ProcessAll();
        EXPECT_EQ(log, c.want);
        a.KillTimer(5);
    }
}

// A timer set again from its own tick keeps its period when the handler costs a moment
// (the repeat at the floor runs 100 times a second), and counts from the handler's end
// after a stall.
TEST_F(TimerTest, ATimerSetAgainFromItsOwnTickKeepsItsPhase) {
    class Repeater : public Recorder {
    public:
        using Recorder::Recorder;
        int m_costMs = 0;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_TIMER) {
                MessageQueue::Instance().AdvanceClock(m_costMs); // what handling it takes
                KillTimer(5);
                SetTimer(5, 10);
            }
            return Recorder::WindowProc(message, wParam, lParam);
        }
    };
    const struct {
        const char* name;
        int costMs;
        std::size_t ticksIn100Ms;
    } cases[] = {{"free", 0, 10}, {"1 ms", 1, 10}, {"2 ms", 2, 10}, {"stall of 5 ms", 5, 7}};
    auto& q = MessageQueue::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        q.UseManualClock();
        std::vector<std::string> log;
        Repeater a(&log, "a");
        a.m_costMs = c.costMs;
        a.SetTimer(5, 10);
        while (q.NowMs() < 100) {
            q.AdvanceClock(1);
            q.ProcessAll();
        }
        EXPECT_EQ(log.size(), c.ticksIn100Ms);
        a.KillTimer(5);
    }
}

// Two repeats at the floor started at different phases come to tick together, so that they
// share one pass of the loop and one repaint, and each keeps its 10 ticks in 100 ms.
TEST_F(TimerTest, RepeatsAtDifferentPhasesComeToTickTogether) {
    class Repeater : public Recorder {
    public:
        using Recorder::Recorder;
        std::vector<std::int64_t> m_at;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == WM_TIMER) {
                m_at.push_back(MessageQueue::Instance().NowMs());
                KillTimer(5);
                SetTimer(5, 10);
            }
            return Recorder::WindowProc(message, wParam, lParam);
        }
    };
    auto& q = MessageQueue::Instance();
    for (int phase = 1; phase < 10; ++phase) {
        SCOPED_TRACE("second started " + std::to_string(phase) + " ms later");
        q.UseManualClock();
        std::vector<std::string> log;
        Repeater a(&log, "a"), b(&log, "b");
        a.SetTimer(5, 10);
        q.AdvanceClock(phase);
        b.SetTimer(5, 10);
        while (q.NowMs() < 1000) {
            q.AdvanceClock(1);
            q.ProcessAll();
        }
        // Each tick at most 5 ms early, never late, and none lost.
        EXPECT_GE(a.m_at.size(), 99u);
        EXPECT_GE(b.m_at.size(), 99u);
        EXPECT_LE(a.m_at.size(), 100u);
        EXPECT_LE(b.m_at.size(), 100u);
        ASSERT_GE(a.m_at.size(), 10u);
        EXPECT_LE(a.m_at.front(), 10);
        EXPECT_GE(a.m_at.front(), 5);
        EXPECT_LE(b.m_at.front(), phase + 10);
        EXPECT_GE(b.m_at.front(), phase + 5);
        // From the second period on, the two tick at the same moments, 10 ms apart.
        const std::vector<std::int64_t> lateA(a.m_at.end() - 90, a.m_at.end());
        const std::vector<std::int64_t> lateB(b.m_at.end() - 90, b.m_at.end());
        EXPECT_EQ(lateA, lateB);
        for (std::size_t i = 1; i < lateA.size(); ++i)
            EXPECT_EQ(lateA[i] - lateA[i - 1], 10);
        a.KillTimer(5);
        b.KillTimer(5);
    }
}

// A lone timer is never taken early: coalescing only joins a tick that falls due anyway.
TEST_F(TimerTest, ALoneTimerTicksOnlyWhenDue) {
    std::vector<std::string> log;
    Recorder a(&log, "a");
    auto& q = MessageQueue::Instance();
    a.SetTimer(5, 320);
    for (int ms = 1; ms < 320; ++ms) {
        q.AdvanceClock(1);
        q.ProcessAll();
    }
    EXPECT_TRUE(log.empty());
    q.AdvanceClock(1);
    q.ProcessAll();
    EXPECT_EQ(log, std::vector<std::string>{"a:tick5"});
    a.KillTimer(5);
}

} // namespace
