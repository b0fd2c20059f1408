// Start and end of the application object: a start that fails after the main frame exists
// ends as a normal exit does, and nothing of Qt outlives Run.
#include "framework/DocTemplate.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MessageQueue.h"
#include "framework/WinApp.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

struct Trace {
    bool frameDestroyed = false;
    bool frameGoneAtExit = false;
};

class TracedFrame : public CMDIFrameWnd {
public:
    explicit TracedFrame(Trace& trace) : m_trace(trace) {}
    void OnDestroy() override { m_trace.frameDestroyed = true; }

private:
    Trace& m_trace;
};

class FailingApp : public CWinApp {
public:
    explicit FailingApp(Trace& trace) : m_trace(trace) {}
    BOOL InitInstance() override {
        AddDocTemplate(new CDocTemplate(0, {}, {}, {}));
        auto* frame = new TracedFrame(m_trace);
        if (!frame->LoadFrame(720)) return FALSE;
        m_pMainWnd = frame;
        return FALSE; // as a failing command line does
    }
    int ExitInstance() override {
        m_trace.frameGoneAtExit = m_pMainWnd == nullptr && m_trace.frameDestroyed;
        CWinApp::ExitInstance();
        return 7;
    }

private:
    Trace& m_trace;
};

TEST(WinAppTest, AFailedStartDestroysTheMainFrameAndReturnsExitInstancesStatus) {
    Trace trace;
    FailingApp app(trace);
    EXPECT_EQ(app.Run(), 7);
    EXPECT_TRUE(trace.frameDestroyed);
    EXPECT_TRUE(trace.frameGoneAtExit);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // The templates, with their menus, are gone before the QApplication could be.
    EXPECT_TRUE(app.DocTemplates().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
