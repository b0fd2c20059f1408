#include "framework/MessageQueue.h"
#include "framework/Wnd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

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

} // namespace
