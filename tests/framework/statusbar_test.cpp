// The status bar: the message pane the frame writes to, indicator panes from the string
// table, and prompts reaching the nearest frame that has a status bar.
#include "framework/Accelerators.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MessageQueue.h"
#include "framework/StatusBar.h"
#include "framework/WinApp.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a frame whose status bar has a message pane and three lock indicators, then checks what
// the panes hold after messages, idle updates and key events. Pane texts come from the
// application's string table, which must be filled before the frame is loaded. Indicator states
// are not pushed to the bar: OnIdleUpdateCmdUI collects them, so a test changes a state, runs the
// idle update and then looks. A replaceable key source stands in for the keyboard, so lock states
// do not depend on the machine.
constexpr UINT IDR_FRAME = 710;
constexpr UINT ID_TIPPED = 211;
constexpr UINT ID_PLAIN = 212;

// Takes over the NUM pane through its own update handler, while CAPS and SCRL are left to the
// framework. So the NUM pane follows numOn, not the keyboard.
class StatusFrame : public CMDIFrameWnd {
public:
    CStatusBar status;
    bool numOn = true;

    // Create must come before SetIndicators, which needs a bar to put the panes in. The separator
    // comes first and becomes pane 0, the one for messages. Returning -1 reports that creation
    // failed.
    int OnCreate() override {
        const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        if (!status.Create(this) || !status.SetIndicators(panes, 4)) return -1;
        return 0;
    }
    void OnUpdateNum(CCmdUI* ui) { ui->Enable(numOn); }

protected:
    // The map is static because the caller gets a pointer to it that must outlive the call.
    const MessageMap* GetMessageMap() const override {
        static const MessageMap map{nullptr,
                                    {UpdateUI<&StatusFrame::OnUpdateNum>(ID_INDICATOR_NUM)}};
        return &map;
    }
};

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must precede LoadFrame, because OnCreate makes the panes there and takes their texts
        // from this table. In a command's string, the part before the line break is the prompt and
        // the part after it the tooltip.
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
    // The control uses the QStatusBar that belongs to the main window and does not add a second
    // one.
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

// Switches NUM on, off and on again. The pane's stored text stays "NUM" throughout; only the label
// is emptied, so GetPaneText can't tell whether an indicator is lit, but IsPaneOn can.
TEST_F(StatusBarTest, IndicatorsShowTheirTextOnlyWhileOn) {
    CStatusBar& status = frame->status;
    frame->ShowWindow(SW_SHOW);
    QCoreApplication::processEvents();
    // Read after the window is shown and its events are processed, since a label has no final
    // width before the layout has run.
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
        EXPECT_GE(numWidth,
                  status.PaneLabel(2)->fontMetrics().horizontalAdvance(QStringLiteral("NUM")));
        // No lock key is reported offscreen.
        EXPECT_FALSE(status.IsPaneOn(1));
        EXPECT_EQ(status.PaneLabel(1)->text(), QString());
    }
}

// The keyboard as the lock indicators read it.
struct FakeKeyboard {
    LockKeyState state;
    FakeKeyboard() {
        // The source keeps a pointer to this object, so the object must not be copied or moved
        // while it is installed.
        SetLockKeySource([this] { return state; });
    }
    ~FakeKeyboard() {
        // The source is replaced before the refresh; in the other order the refresh would read the
        // fake once more and its locks would stay on for later tests.
        SetLockKeySource({});
        RefreshLockKeys();
    }
};

// A press of a lock key reports in its event the modifier state from before the key (as
// X11 does): the indicators show what the keyboard holds after it.
TEST_F(StatusBarTest, LockIndicatorsFollowTheKeyboardNotTheKeyEvent) {
    InstallKeyPath();
    FakeKeyboard keyboard;
    CStatusBar& status = frame->status;
    frame->ShowWindow(SW_SHOW);
    QWidget* window = frame->Widget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    constexpr quint32 LockMask = 0x02, Mod2Mask = 0x10;
    const struct {
        const char* name;
        Qt::Key key;
        // Chosen to disagree with the keyboard: in "caps-on" the event still says no lock, and in
        // the last row it claims caps and num although all are off.
        quint32 eventState; // the native modifiers the event carries
        LockKeyState after;
    } cases[] = {
        {"caps-on", Qt::Key_CapsLock, 0, {true, false, false}},
        {"caps-off", Qt::Key_CapsLock, LockMask, {false, false, false}},
        {"scroll-on", Qt::Key_ScrollLock, 0, {false, false, true}},
        {"num-on-with-caps", Qt::Key_NumLock, LockMask, {true, true, true}},
        {"letter-after-all-off", Qt::Key_A, LockMask | Mod2Mask, {false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the event is sent, because the keyboard is read while the event is handled.
        keyboard.state = c.after;
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, 0, 0, c.eventState);
        QApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, c.key, Qt::NoModifier, 0, 0, c.eventState);
        QApplication::sendEvent(window, &release);
        EXPECT_EQ(CurrentLockKeys(), c.after);
        frame->OnIdleUpdateCmdUI();
        // Panes 1 and 3 are checked but not pane 2, whose state comes from the frame's numOn.
        EXPECT_EQ(status.IsPaneOn(1), c.after.caps);
        EXPECT_EQ(status.PaneLabel(1)->text(), c.after.caps ? QStringLiteral("CAP") : QString());
        EXPECT_EQ(status.IsPaneOn(3), c.after.scroll);
    }
    // A key typed through the real input path reads the keyboard as well.
    keyboard.state = {true, false, false};
    QTest::keyClick(window, Qt::Key_CapsLock);
    frame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(status.IsPaneOn(1));
}

// A lock changed while another program had the keyboard shows once Tavik is active again,
// and one changed without any key reaching Tavik shows at idle time.
TEST_F(StatusBarTest, LockIndicatorsAreReadAtActivationAndAtIdleTime) {
    InstallKeyPath();
    FakeKeyboard keyboard;
    CStatusBar& status = frame->status;
    frame->ShowWindow(SW_SHOW);
    keyboard.state = {true, false, true};
    // Sent to the application object without any key event, so the activation alone has to bring
    // in the new states.
    QEvent activate(QEvent::ApplicationActivate);
    QApplication::sendEvent(qApp, &activate);
    EXPECT_EQ(CurrentLockKeys(), keyboard.state);
    frame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(status.IsPaneOn(1));
    EXPECT_TRUE(status.IsPaneOn(3));
    keyboard.state = {};
    // OnIdle reaches the panes through the main window, so the frame is set for this call only and
    // taken out again before TearDown destroys it.
    m_app.m_pMainWnd = frame;
    m_app.OnIdle();
    m_app.m_pMainWnd = nullptr;
    EXPECT_FALSE(status.IsPaneOn(1));
    EXPECT_FALSE(status.IsPaneOn(3));
}

// The child has no status bar, so each text has to travel up to the frame. "Flip" has no line
// break and so no tooltip, and 999, which is not in the table, gives two empty texts.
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
        // Puts a different text in the pane first, so that an empty prompt is shown to clear it
        // and not merely to leave it alone.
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
    // With no bar left, both calls must simply return; the test passes if they do.
    frame->SetMessageText("nobody listens");
    ShowIdleMessage(frame);
}

} // namespace
