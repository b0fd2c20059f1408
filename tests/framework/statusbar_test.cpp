// The status bar: the message pane the frame writes to, indicator panes from the string
// table, and prompts reaching the nearest frame that has a status bar.
#include "framework/ControlBar.h"
#include "framework/FrameWnd.h"
#include "framework/MessageQueue.h"
#include "framework/WinApp.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace {

constexpr UINT IDR_FRAME = 710;
constexpr UINT ID_TIPPED = 211;
constexpr UINT ID_PLAIN = 212;

class StatusFrame : public CMDIFrameWnd {
public:
    CStatusBar status;
    bool numOn = true;

    int OnCreate() override {
        const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        if (!status.Create(this) || !status.SetIndicators(panes, 4)) return -1;
        return 0;
    }
    void OnUpdateNum(CCmdUI* ui) { ui->Enable(numOn); }

protected:
    const MessageMap* GetMessageMap() const override {
        static const MessageMap map{nullptr, {UpdateUI<&StatusFrame::OnUpdateNum>(ID_INDICATOR_NUM)}};
        return &map;
    }
};

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_app.SetStringTable({{AFX_IDS_IDLEMESSAGE, "ready"},
                              {ID_INDICATOR_CAPS, "CAP"},
                              {ID_INDICATOR_NUM, "NUM"},
                              {ID_INDICATOR_SCRL, "SCRL"},
                              {ID_TIPPED, "Does a thing\nThing"},
                              {ID_PLAIN, "Flip"}});
        frame = new StatusFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_FRAME));
    }
    void TearDown() override {
        if (frame) frame->DestroyWindow();
        MessageQueue::Instance().ProcessAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CWinApp m_app;
    StatusFrame* frame = nullptr;
};

TEST_F(StatusBarTest, PanesComeFromTheIndicatorList) {
    CStatusBar& status = frame->status;
    const struct {
        int index;
        UINT id;
        const char* text;
    } cases[] = {
        {0, ID_SEPARATOR, "ready"},
        {1, ID_INDICATOR_CAPS, "CAP"},
        {2, ID_INDICATOR_NUM, "NUM"},
        {3, ID_INDICATOR_SCRL, "SCRL"},
    };
    ASSERT_EQ(status.GetCount(), 4);
    EXPECT_EQ(status.Bar(), frame->MainWindow()->statusBar());
    EXPECT_EQ(frame->GetMessageBar(), &status);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(status.GetItemID(c.index), c.id);
        EXPECT_EQ(status.GetPaneText(c.index), c.text);
        ASSERT_NE(status.PaneLabel(c.index), nullptr);
        EXPECT_EQ(status.PaneLabel(c.index)->parentWidget(), status.Bar());
    }
    EXPECT_EQ(status.PaneLabel(0)->text(), QStringLiteral("ready"));
    frame->SetMessageText("Copy the word");
    EXPECT_EQ(status.GetPaneText(0), "Copy the word");
    EXPECT_EQ(status.PaneLabel(0)->text(), QStringLiteral("Copy the word"));
}

TEST_F(StatusBarTest, IndicatorsShowTheirTextOnlyWhileOn) {
    CStatusBar& status = frame->status;
    frame->ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    const int numWidth = status.PaneLabel(2)->width();
    const struct {
        bool numOn;
        const char* numShown;
    } cases[] = {{true, "NUM"}, {false, ""}, {true, "NUM"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numOn);
        frame->numOn = c.numOn;
        frame->OnIdleUpdateCmdUI();
        QCoreApplication::processEvents();
        EXPECT_EQ(status.IsPaneOn(2), c.numOn);
        EXPECT_EQ(status.PaneLabel(2)->text().toStdString(), c.numShown);
        EXPECT_EQ(status.GetPaneText(2), "NUM");
        // A hidden text keeps the pane's width.
        EXPECT_EQ(status.PaneLabel(2)->width(), numWidth);
        EXPECT_GE(numWidth, status.PaneLabel(2)->fontMetrics().horizontalAdvance(QStringLiteral("NUM")));
        // No lock key is reported offscreen.
        EXPECT_FALSE(status.IsPaneOn(1));
        EXPECT_EQ(status.PaneLabel(1)->text(), QString());
    }
}

TEST_F(StatusBarTest, PromptsReachTheNearestFrameWithAStatusBar) {
    const struct {
        UINT id;
        const char* prompt;
        const char* tooltip;
    } cases[] = {{ID_TIPPED, "Does a thing", "Thing"}, {ID_PLAIN, "Flip", ""}, {999, "", ""}};
    CWnd child;
    ASSERT_TRUE(child.Create(frame, CRect(0, 0, 20, 20), WS_CHILD, 5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(CommandPrompt(c.id), c.prompt);
        EXPECT_EQ(CommandTooltip(c.id), c.tooltip);
        ShowStatusText(&child, "x");
        ShowStatusText(&child, CommandPrompt(c.id));
        EXPECT_EQ(frame->status.GetPaneText(0), c.prompt);
    }
    ShowIdleMessage(&child);
    EXPECT_EQ(frame->status.GetPaneText(0), "ready");
    child.DestroyWindow();
}

TEST_F(StatusBarTest, ADestroyedStatusBarLeavesTheFrame) {
    frame->status.DestroyWindow();
    EXPECT_EQ(frame->GetMessageBar(), nullptr);
    EXPECT_TRUE(frame->ControlBars().empty());
    frame->SetMessageText("nobody listens");
    ShowIdleMessage(frame);
}

} // namespace
