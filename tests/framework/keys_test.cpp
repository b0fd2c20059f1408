// The key path: key events shaped as X11 delivers them, through PreTranslateMessage (the
// window before its frame), the accelerator table, then WM_KEYDOWN and WM_CHAR.
#include "framework/Accelerators.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MessageQueue.h"
#include "framework/WinApp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Sends made-up Qt key events down the installed key path and compares the trace left in g_log
// with the expected one, entry by entry and in order. A view and its MDI frame write an entry when
// they pre-translate a message, receive a key or get a command. The fixture sets the accelerator
// table, builds the frame and focuses the view; Press then clears the trace, sends one key and
// drains the message queue before it returns the trace. The last two tests need no window: they
// call TranslateKey and MatchAccelerator directly.
constexpr UINT IDR_FRAME = 730;
constexpr WORD CMD_ADD = 32778, CMD_SUB = 32779, CMD_MUL = 32780, CMD_ASSIGN = 32797,
               CMD_AND = 32781, CMD_DIV = 32799, CMD_SHR = 32788, CMD_FIX = 32830;
constexpr UINT VK_OEM_PLUS = 0xBB;

// An entry without FVIRTKEY matches the typed character, so '+' fits whichever key and Shift state
// produced it. An entry with FVIRTKEY matches the key code and needs Shift, Ctrl and Alt exactly
// as flagged. Keypad + fits both '+' and VK_ADD; both name CMD_ADD, and the traces expect a single
// command.
const AcceleratorResource Table{
    128,
    {
        {FNOINVERT, '*', CMD_MUL},
        {FNOINVERT, '+', CMD_ADD},
        {FNOINVERT, '-', CMD_SUB},
        {FVIRTKEY | FSHIFT | FNOINVERT, '0', CMD_ASSIGN},
        {FVIRTKEY | FALT | FNOINVERT, 'A', CMD_AND},
        {FVIRTKEY | FCONTROL | FNOINVERT, 'O', static_cast<WORD>(ID_FILE_OPEN)},
        {FVIRTKEY | FNOINVERT, VK_ADD, CMD_ADD},
        {FVIRTKEY | FNOINVERT, VK_DIVIDE, CMD_DIV},
        {FVIRTKEY | FCONTROL | FNOINVERT, VK_LEFT, CMD_SHR},
        {FVIRTKEY | FNOINVERT, VK_F9, CMD_FIX},
        {FVIRTKEY | FCONTROL | FNOINVERT, 'V', static_cast<WORD>(ID_EDIT_PASTE)},
        {FVIRTKEY | FSHIFT | FNOINVERT, VK_INSERT, static_cast<WORD>(ID_EDIT_PASTE)},
        {FVIRTKEY | FCONTROL | FNOINVERT, 'Z', static_cast<WORD>(ID_EDIT_UNDO)},
    }};

// Shared by the view and the frame, so the order of its entries shows which of them saw a message
// first. A test that posts events itself and then reads the trace must clear it beforehand, as
// Press does.
std::vector<std::string> g_log;

// The numbers are a message with its key or character, or a command with its high word:
// entry("frame:command", CMD_ADD, 1) gives "frame:command 32778 1".
std::string entry(const char* who, UINT a, UINT b) {
    return std::string(who) + " " + std::to_string(a) + " " + std::to_string(b);
}

// A window of our own, like the board view.
class KeyWnd : public CWnd {
public:
    // The wParam this window swallows in PreTranslateMessage. Zero stands for no key only because
    // the keys sent here all have a nonzero code.
    UINT consume = 0;
    // A key-down of this key posts a command to the parent frame.
    UINT postsOn = 0;
    // A nonzero result ends the path here: the frame is not asked, no accelerator runs and no
    // WM_KEYDOWN follows. The entry is written before the decision, so a swallowed key still shows
    // in the trace.
    BOOL PreTranslateMessage(MSG* msg) override {
        g_log.push_back(entry("wnd:pre", msg->message, static_cast<UINT>(msg->wParam)));
        return msg->wParam == consume;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR)
            g_log.push_back(entry("wnd:key", message, static_cast<UINT>(wParam)));
        if (message == WM_LBUTTONDOWN) g_log.push_back("wnd:button");
        // The command is queued, not run inside this call, so it lands in the trace after the
        // key's own WM_CHAR. Its high word is 0 where an accelerator's is 1, which tells the two
        // sources apart: "32797 0" against "32797 1".
        if (message == WM_KEYDOWN && wParam == postsOn)
            GetParent()->PostMessage(WM_COMMAND, MAKEWPARAM(CMD_ASSIGN, 0));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class KeyFrame : public CMDIFrameWnd {
public:
    KeyWnd view;
    UINT consume = 0;
    // The keys this frame lets past the accelerators to the focus.
    std::function<bool(const MSG&)> passes;
    // Counts the calls of the handler itself; the trace shows only that WM_COMMAND arrived.
    int adds = 0;

    // Gives 0 once the child view exists and -1 when it could not be created. The tests need the
    // view, as the fixture focuses its widget.
    int OnCreate() override {
        return view.Create(this, CRect(0, 0, 200, 200), WS_CHILD | WS_VISIBLE, 50) ? 0 : -1;
    }
    // The pass rule is asked before consume, so a key that satisfies both goes to the focus.
    // "frame:pass" is logged before the key is handed over and therefore precedes whatever the
    // receiver logs. The result of PassKeyToFocus is returned as this method's own, which keeps
    // the accelerators from taking a passed key as well.
    BOOL PreTranslateMessage(MSG* msg) override {
        g_log.push_back(entry("frame:pre", msg->message, static_cast<UINT>(msg->wParam)));
        // Calling an empty std::function throws, so the rule is tested for being set first; most
        // tests leave it empty.
        if (passes && passes(*msg)) {
            g_log.push_back("frame:pass");
            return PassKeyToFocus(msg);
        }
        return msg->wParam == consume;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Logged before the base class dispatches the message, so commands that have no handler in
        // this class, such as CMD_DIV, are visible to the tests too.
        if (message == WM_COMMAND)
            g_log.push_back(entry("frame:command", LOWORD(wParam), HIWORD(wParam)));
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
    void OnAdd() { ++adds; }
    // Gives this control the focus, as the board window's Assign gives it its operand box.
    QWidget* assignFocuses = nullptr;
    // Does nothing while assignFocuses is null, so a test can post CMD_ASSIGN just for its trace
    // entry and the focus stays with the view.
    void OnAssign() {
        if (assignFocuses) assignFocuses->setFocus(Qt::OtherFocusReason);
    }

protected:
    const MessageMap* GetMessageMap() const override {
        // Static because the method hands out its address, which must stay valid after the return.
        static const MessageMap map{
            nullptr,
            {Command<&KeyFrame::OnAdd>(CMD_ADD), Command<&KeyFrame::OnAssign>(CMD_ASSIGN)}};
        return &map;
    }
};

// A key as Qt would report it. The text is Latin-1 and holds what the event carries, not what
// should be typed: Ctrl+O carries "\x0f", and an arrow key carries an empty string.
struct Key {
    Qt::Key key;
    const char* text;
    Qt::KeyboardModifiers mods;
};

class KeyPathTest : public ::testing::Test {
protected:
    // The frame has to be shown and activated, and those events processed, before the view can
    // take the focus, because Qt reports a focus widget only in an active window.
    void SetUp() override {
        InstallKeyPath();
        m_app.SetAccelerators(&Table);
        frame = new KeyFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_FRAME));
        m_app.m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->MainWindow()->activateWindow();
        QCoreApplication::processEvents();
        Focus(frame->view.Widget());
    }
    void TearDown() override {
        frame->DestroyWindow();
        MessageQueue::Instance().ProcessAll();
        // No event loop runs in these tests, and processEvents leaves deferred deletions pending,
        // so they are asked for by type. Otherwise objects of this test could live on into the
        // next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void Focus(QWidget* w) {
        w->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller runs
        // on with the focus somewhere else.
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    // Presses and releases the key at the focus widget (modifier keys first, as X11 does),
    // then drains the queue.
    static std::vector<std::string> Press(const Key& k, QWidget* receiver = nullptr) {
        g_log.clear();
        // Looked up at each press, because the command of an earlier key may have moved the focus.
        // Popups and menus are passed in explicitly, as they can receive keys without being the
        // focus widget.
        if (!receiver) receiver = QApplication::focusWidget();
        // A click is a press and a release. The expected traces hold nothing for the release or
        // for the modifier keys sent ahead, so an entry from either would fail the comparison.
        QTest::sendKeyEvent(QTest::Click, receiver, k.key, QString::fromLatin1(k.text), k.mods);
        // Drained before the trace is copied, so that a command left in the queue counts for this
        // key and not for the next one.
        MessageQueue::Instance().ProcessAll();
        return g_log;
    }

    CWinApp m_app;
    KeyFrame* frame = nullptr;
};

TEST_F(KeyPathTest, KeysTakeTheWindowSystemsPath) {
    // The focused view is asked before the frame that holds it. Every key in the table that is not
    // a bare modifier starts with this pair, whether or not an accelerator matches afterwards.
    const auto pre = [](UINT message, UINT vk) {
        return std::vector<std::string>{entry("wnd:pre", message, vk),
                                        entry("frame:pre", message, vk)};
    };
    const auto plus = [](std::vector<std::string> a, std::vector<std::string> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The high word 1 marks a command that came from an accelerator.
    const auto command = [](WORD cmd) {
        return std::vector<std::string>{entry("frame:command", cmd, 1)};
    };
    const auto keyDown = [](UINT vk) {
        return std::vector<std::string>{entry("wnd:key", WM_KEYDOWN, vk)};
    };
    // The first number is a key code and the second a character, and they can differ: the key for
    // g is 'G' while its character is 'g'.
    const auto typed = [](UINT vk, UINT ch) {
        return std::vector<std::string>{entry("wnd:key", WM_KEYDOWN, vk),
                                        entry("wnd:key", WM_CHAR, ch)};
    };
    // A matched accelerator replaces the key messages. Typed + becomes VK_OEM_PLUS (187), neither
    // window consumes it, '+' matches, and the trace ends with "frame:command 32778 1" and no
    // WM_KEYDOWN. An unmatched key goes on as WM_KEYDOWN, followed by WM_CHAR if it types
    // something. Alt turns the message into WM_SYSKEYDOWN. Shift+0 assigns only when it types ")";
    // where Shift is what produces the digit, 0 must remain typable.
    const struct {
        const char* name;
        Key key;
        std::vector<std::string> log;
    } cases[] = {
        {"Left", {Qt::Key_Left, "", {}}, plus(pre(WM_KEYDOWN, VK_LEFT), keyDown(VK_LEFT))},
        {"Enter",
         {Qt::Key_Return, "\r", {}},
         plus(pre(WM_KEYDOWN, VK_RETURN), typed(VK_RETURN, 13))},
        {"digit", {Qt::Key_5, "5", {}}, plus(pre(WM_KEYDOWN, '5'), typed('5', '5'))},
        {"Shift+A",
         {Qt::Key_A, "A", Qt::ShiftModifier},
         plus(pre(WM_KEYDOWN, 'A'), typed('A', 'A'))},
        {"typed +",
         {Qt::Key_Plus, "+", Qt::ShiftModifier},
         plus(pre(WM_KEYDOWN, VK_OEM_PLUS), command(CMD_ADD))},
        {"keypad +",
         {Qt::Key_Plus, "+", Qt::KeypadModifier},
         plus(pre(WM_KEYDOWN, VK_ADD), command(CMD_ADD))},
        {"keypad /",
         {Qt::Key_Slash, "/", Qt::KeypadModifier},
         plus(pre(WM_KEYDOWN, VK_DIVIDE), command(CMD_DIV))},
        {"Shift+0 as X11 gives it",
         {Qt::Key_ParenRight, ")", Qt::ShiftModifier},
         plus(pre(WM_KEYDOWN, '0'), command(CMD_ASSIGN))},
        {"Shift+0 typing a digit",
         {Qt::Key_0, "0", Qt::ShiftModifier},
         plus(pre(WM_KEYDOWN, '0'), typed('0', '0'))},
        {"Ctrl+Left",
         {Qt::Key_Left, "", Qt::ControlModifier},
         plus(pre(WM_KEYDOWN, VK_LEFT), command(CMD_SHR))},
        {"Ctrl+O",
         {Qt::Key_O, "\x0f", Qt::ControlModifier},
         plus(pre(WM_KEYDOWN, 'O'), command(ID_FILE_OPEN))},
        {"Ctrl+B types nothing",
         {Qt::Key_B, "\x02", Qt::ControlModifier},
         plus(pre(WM_KEYDOWN, 'B'), keyDown('B'))},
        {"Alt+A",
         {Qt::Key_A, "a", Qt::AltModifier},
         plus(pre(WM_SYSKEYDOWN, 'A'), command(CMD_AND))},
        {"Alt+Q",
         {Qt::Key_Q, "q", Qt::AltModifier},
         plus(pre(WM_SYSKEYDOWN, 'Q'), {entry("wnd:key", WM_SYSKEYDOWN, 'Q')})},
        {"F9", {Qt::Key_F9, "", {}}, plus(pre(WM_KEYDOWN, VK_F9), command(CMD_FIX))},
        {"Shift alone", {Qt::Key_Shift, "", Qt::ShiftModifier}, {}},
        {"Ctrl alone", {Qt::Key_Control, "", Qt::ControlModifier}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Press(c.key), c.log);
    }
}

TEST_F(KeyPathTest, APreTranslateThatConsumesEndsThePath) {
    const struct {
        const char* name;
        UINT viewConsumes, frameConsumes;
        std::vector<std::string> log;
    } cases[] = {
        {"view", VK_RETURN, 0, {entry("wnd:pre", WM_KEYDOWN, VK_RETURN)}},
        {"frame",
         0,
         VK_RETURN,
         {entry("wnd:pre", WM_KEYDOWN, VK_RETURN), entry("frame:pre", WM_KEYDOWN, VK_RETURN)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are set in each round, so the view's setting from the first case cannot
        // swallow the key before the frame sees it in the second.
        frame->view.consume = c.viewConsumes;
        frame->consume = c.frameConsumes;
        EXPECT_EQ(Press({Qt::Key_Return, "\r", {}}), c.log);
    }
    // Even an accelerator key stops there.
    frame->consume = VK_F9;
    // F9 is in the table as CMD_FIX, yet no command is expected: the accelerators are consulted
    // only after both windows have let the key go.
    EXPECT_EQ(Press({Qt::Key_F9, "", {}}),
              (std::vector<std::string>{entry("wnd:pre", WM_KEYDOWN, VK_F9),
                                        entry("frame:pre", WM_KEYDOWN, VK_F9)}));
}

TEST_F(KeyPathTest, AcceleratorsWinOverQtControlsAndShortcuts) {
    // A plain Qt control, not a window of the framework, so it writes nothing to the trace. The
    // frame around it is still asked, and the traces begin with "frame:pre".
    auto* edit = new QLineEdit(frame->MainWindow());
    edit->setGeometry(0, 220, 200, 24);
    edit->show();
    int shortcutRuns = 0;
    // Bound to F9, the key of CMD_FIX, so that both compete for the same press; the counter must
    // still be 0 at the end.
    auto* competing = new QAction(frame->MainWindow());
    competing->setShortcut(QKeySequence(Qt::Key_F9));
    frame->MainWindow()->addAction(competing);
    QObject::connect(competing, &QAction::triggered, [&] { ++shortcutRuns; });
    Focus(edit);
    // The rows share one edit and build on each other: the 5 typed in the second row is still the
    // whole text after Ctrl+Left and F9. Reordering them changes the expected texts.
    const struct {
        const char* name;
        Key key;
        std::vector<std::string> log;
        const char* text;
    } cases[] = {
        {"+ runs its accelerator",
         {Qt::Key_Plus, "+", Qt::ShiftModifier},
         {entry("frame:pre", WM_KEYDOWN, VK_OEM_PLUS), entry("frame:command", CMD_ADD, 1)},
         ""},
        {"a digit goes to the edit",
         {Qt::Key_5, "5", {}},
         {entry("frame:pre", WM_KEYDOWN, '5')},
         "5"},
        {"Ctrl+Left runs its accelerator",
         {Qt::Key_Left, "", Qt::ControlModifier},
         {entry("frame:pre", WM_KEYDOWN, VK_LEFT), entry("frame:command", CMD_SHR, 1)},
         "5"},
        {"F9 runs its accelerator, not the Qt shortcut",
         {Qt::Key_F9, "", {}},
         {entry("frame:pre", WM_KEYDOWN, VK_F9), entry("frame:command", CMD_FIX, 1)},
         "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Press(c.key), c.log);
        EXPECT_EQ(edit->text().toStdString(), c.text);
    }
    EXPECT_EQ(shortcutRuns, 0);
}

TEST_F(KeyPathTest, AFrameLetsEditKeysPastTheAcceleratorsToTheFocusedEdit) {
    auto* edit = new QLineEdit(frame->MainWindow());
    edit->setGeometry(0, 220, 200, 24);
    edit->show();
    Focus(edit);
    // Both conditions matter: the edit must have the focus, and the key must be one an edit
    // control handles itself. That is why + still runs its accelerator while the edit is focused.
    frame->passes = [edit](const MSG& msg) {
        return QApplication::focusWidget() == edit && IsEditControlKey(msg);
    };
    QApplication::clipboard()->setText(QStringLiteral("0x1F"));
    const auto pre = [](UINT message, UINT vk) { return entry("frame:pre", message, vk); };
    // The text carries over from row to row. Two pastes give "0x1F0x1F", Ctrl+Z takes back the
    // second and Alt+Backspace the first, which leaves "". Ctrl+Shift+V is neither an edit key nor
    // an accelerator, since the entry for V allows Ctrl alone, so it goes on to the edit and
    // changes nothing. The copy and cut rows meet an empty edit and show only that the key is
    // passed.
    const struct {
        const char* name;
        Key key;
        std::vector<std::string> log;
        const char* text;
    } cases[] = {
        {"Ctrl+V pastes",
         {Qt::Key_V, "\x16", Qt::ControlModifier},
         {pre(WM_KEYDOWN, 'V'), "frame:pass"},
         "0x1F"},
        {"Shift+Insert pastes",
         {Qt::Key_Insert, "", Qt::ShiftModifier},
         {pre(WM_KEYDOWN, VK_INSERT), "frame:pass"},
         "0x1F0x1F"},
        {"+ still runs its accelerator",
         {Qt::Key_Plus, "+", Qt::ShiftModifier},
         {pre(WM_KEYDOWN, VK_OEM_PLUS), entry("frame:command", CMD_ADD, 1)},
         "0x1F0x1F"},
        {"Ctrl+Z undoes",
         {Qt::Key_Z, "\x1a", Qt::ControlModifier},
         {pre(WM_KEYDOWN, 'Z'), "frame:pass"},
         "0x1F"},
        {"Alt+Backspace undoes",
         {Qt::Key_Backspace, "\b", Qt::AltModifier},
         {pre(WM_SYSKEYDOWN, VK_BACK), "frame:pass"},
         ""},
        {"Ctrl+Shift+V is no edit key",
         {Qt::Key_V, "\x16", Qt::ShiftModifier | Qt::ControlModifier},
         {pre(WM_KEYDOWN, 'V')},
         ""},
        {"Delete alone is no edit key", {Qt::Key_Delete, "", {}}, {pre(WM_KEYDOWN, VK_DELETE)}, ""},
        {"Ctrl+C",
         {Qt::Key_C, "\x03", Qt::ControlModifier},
         {pre(WM_KEYDOWN, 'C'), "frame:pass"},
         ""},
        {"Ctrl+Insert",
         {Qt::Key_Insert, "", Qt::ControlModifier},
         {pre(WM_KEYDOWN, VK_INSERT), "frame:pass"},
         ""},
        {"Ctrl+X",
         {Qt::Key_X, "\x18", Qt::ControlModifier},
         {pre(WM_KEYDOWN, 'X'), "frame:pass"},
         ""},
        {"Shift+Delete",
         {Qt::Key_Delete, "", Qt::ShiftModifier},
         {pre(WM_KEYDOWN, VK_DELETE), "frame:pass"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Press(c.key), c.log);
        EXPECT_EQ(edit->text().toStdString(), c.text);
    }
    // Now there is selected text to cut, so the test sees the effect of the passed key and not
    // just the passing.
    edit->setText(QStringLiteral("77"));
    edit->selectAll();
    Press({Qt::Key_X, "\x18", Qt::ControlModifier});
    EXPECT_EQ(edit->text().toStdString(), "");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "77");
    // Without the frame's word the accelerator takes Ctrl+V and the edit keeps its text.
    frame->passes = nullptr;
    EXPECT_EQ(
        Press({Qt::Key_V, "\x16", Qt::ControlModifier}),
        (std::vector<std::string>{pre(WM_KEYDOWN, 'V'), entry("frame:command", ID_EDIT_PASTE, 1)}));
    // The clipboard still holds "77" from the cut, so a paste that got through would show here.
    EXPECT_EQ(edit->text().toStdString(), "");
}

// F9 has an accelerator, but the passed key arrives as WM_KEYDOWN with no command. Each
// pre-translate entry appears once, so the handed-over key does not travel the path a second time.
TEST_F(KeyPathTest, AKeyPassedToAWindowOfOurOwnArrivesAsAPlainKey) {
    frame->passes = [](const MSG& msg) { return msg.wParam == VK_F9; };
    EXPECT_EQ(Press({Qt::Key_F9, "", {}}),
              (std::vector<std::string>{entry("wnd:pre", WM_KEYDOWN, VK_F9),
                                        entry("frame:pre", WM_KEYDOWN, VK_F9), "frame:pass",
                                        entry("wnd:key", WM_KEYDOWN, VK_F9)}));
}

TEST_F(KeyPathTest, WhatAKeyPostsRunsBeforeTheNextInput) {
    frame->view.postsOn = '1';
    QWidget* view = frame->view.Widget();
    const auto key = [](Qt::Key k, const char* text) {
        // Created with new because postEvent takes ownership of the event and deletes it after
        // delivery.
        return new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, QString::fromLatin1(text));
    };
    // The command stands last, after WM_CHAR, because the view only posts it while it handles
    // WM_KEYDOWN.
    const std::vector<std::string> first{
        entry("wnd:pre", WM_KEYDOWN, '1'), entry("frame:pre", WM_KEYDOWN, '1'),
        entry("wnd:key", WM_KEYDOWN, '1'), entry("wnd:key", WM_CHAR, '1'),
        entry("frame:command", CMD_ASSIGN, 0)};
    const struct {
        const char* name;
        // A function rather than a ready event, so that an event is made only in the round that
        // posts it.
        std::function<QEvent*()> next;
        std::vector<std::string> after;
    } cases[] = {
        {"key",
         [&] { return key(Qt::Key_2, "2"); },
         {entry("wnd:pre", WM_KEYDOWN, '2'), entry("frame:pre", WM_KEYDOWN, '2'),
          entry("wnd:key", WM_KEYDOWN, '2'), entry("wnd:key", WM_CHAR, '2')}},
        {"mouse button",
         [&] {
             return new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5),
                                    view->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier);
         },
         {"wnd:button"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        // Both events are in Qt's queue before either is handled. The trace must still show the
        // command of the first key ahead of anything from the second event, so the message queue
        // has to be emptied between the two.
        QCoreApplication::postEvent(view, key(Qt::Key_1, "1"));
        QCoreApplication::postEvent(view, c.next());
        QCoreApplication::processEvents();
        MessageQueue::Instance().ProcessAll();
        std::vector<std::string> expected = first;
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(g_log, expected);
    }
}

TEST_F(KeyPathTest, ASecondKeyReachesTheControlThatTheFirstKeysCommandFocused) {
    auto* edit = new QLineEdit(frame->MainWindow());
    edit->setGeometry(0, 220, 200, 24);
    edit->show();
    // The 1 makes the view post CMD_ASSIGN, and its handler moves the focus to this edit.
    frame->assignFocuses = edit;
    frame->view.postsOn = '1';
    // Both keys wait at the window before the event loop runs, as from a fast typist; the
    // window hands each to whichever widget has the focus when it comes to that key.
    QWindow* window = frame->MainWindow()->windowHandle();
    QCoreApplication::postEvent(
        window, new QKeyEvent(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1")));
    QCoreApplication::postEvent(
        window, new QKeyEvent(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2")));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // The view got the 1 and the edit got the 2. Had the command run after both keys, the 2 would
    // have gone to the view and the edit would be empty.
    EXPECT_EQ(edit->text().toStdString(), "2");
}

TEST_F(KeyPathTest, AcceleratorsRunInTheApplicationsPopupsAndToolWindowsButNotInMenus) {
    const Key plus{Qt::Key_Plus, "+", Qt::ShiftModifier};
    const std::vector<std::string> runs{entry("frame:pre", WM_KEYDOWN, VK_OEM_PLUS),
                                        entry("frame:command", CMD_ADD, 1)};
    {
        SCOPED_TRACE("a popup list");
        // The frame's main window is the parent, so the frame is asked about the popup's keys
        // although the popup is a window of its own.
        auto* popup = new QFrame(frame->MainWindow(), Qt::Popup);
        popup->resize(60, 60);
        popup->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), popup);
        EXPECT_EQ(Press(plus, popup), runs);
        // Closed before the next block, since an open popup would go on taking the keyboard.
        delete popup;
    }
    {
        SCOPED_TRACE("a tool window of its own");
        // Without a parent there is no frame above it to pre-translate, so "frame:pre" is missing
        // from the trace. The command still reaches the application's main frame, and the + is not
        // typed into the edit.
        QWidget tool(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        auto* edit = new QLineEdit(&tool);
        tool.show();
        tool.activateWindow();
        QCoreApplication::processEvents();
        Focus(edit);
        EXPECT_EQ(Press(plus), (std::vector<std::string>{entry("frame:command", CMD_ADD, 1)}));
        EXPECT_EQ(edit->text().toStdString(), "");
    }
    {
        SCOPED_TRACE("a menu");
        QMenu menu(frame->MainWindow());
        menu.addAction(QStringLiteral("&Go"));
        menu.popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activePopupWidget(), &menu);
        // An open menu keeps its keys: neither the pre-translate step nor an accelerator runs.
        // Escape then shows that keys do reach the menu, because it closes.
        EXPECT_EQ(Press(plus, &menu), std::vector<std::string>{});
        EXPECT_EQ(Press({Qt::Key_F9, "", {}}, &menu), std::vector<std::string>{});
        Press({Qt::Key_Escape, "\x1b", {}}, &menu);
        EXPECT_FALSE(menu.isVisible());
    }
}

// The trace cannot show whether the message map found the handler; the counter does, and a press
// with its release must count once.
TEST_F(KeyPathTest, AMatchedAcceleratorRunsItsHandlerOnce) {
    Press({Qt::Key_Plus, "+", Qt::ShiftModifier});
    EXPECT_EQ(frame->adds, 1);
}

TEST(TranslateKey, QtKeysBecomeVirtualKeysAndCharacters) {
    // The key code comes from the key and its modifiers, the character from the text. Key_Asterisk
    // gives VK_MULTIPLY with the keypad flag but '8' with Shift, the key it sits on. Ctrl+O
    // carries "\x0f" and still yields character 0, so it types nothing. Shift+Tab carries no text
    // and yet yields 9. An accented letter has a character but key code 0.
    const struct {
        const char* name;
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers mods;
        UINT vk, ch;
    } cases[] = {
        {"letter", Qt::Key_G, "g", {}, 'G', 'g'},
        {"keypad digit", Qt::Key_7, "7", Qt::KeypadModifier, 0x67, '7'},
        {"keypad *", Qt::Key_Asterisk, "*", Qt::KeypadModifier, VK_MULTIPLY, '*'},
        {"keypad -", Qt::Key_Minus, "-", Qt::KeypadModifier, VK_SUBTRACT, '-'},
        {"shifted 8", Qt::Key_Asterisk, "*", Qt::ShiftModifier, '8', '*'},
        {"shifted 9", Qt::Key_ParenLeft, "(", Qt::ShiftModifier, '9', '('},
        {"keypad Home", Qt::Key_Home, "", Qt::KeypadModifier, VK_HOME, 0},
        {"F1", Qt::Key_F1, "", {}, VK_F1, 0},
        {"F12", Qt::Key_F12, "", {}, 0x7B, 0},
        {"Page Down", Qt::Key_PageDown, "", {}, VK_NEXT, 0},
        {"Space", Qt::Key_Space, " ", {}, VK_SPACE, ' '},
        {"Backspace", Qt::Key_Backspace, "\b", {}, VK_BACK, 8},
        {"Escape", Qt::Key_Escape, "\x1b", {}, VK_ESCAPE, 27},
        {"Shift+Tab", Qt::Key_Backtab, "", Qt::ShiftModifier, VK_TAB, 9},
        {"keypad Enter", Qt::Key_Enter, "\r", Qt::KeypadModifier, VK_RETURN, 13},
        {"Ctrl+O", Qt::Key_O, "\x0f", Qt::ControlModifier, 'O', 0},
        {"e acute", Qt::Key_Eacute, "\xe9", {}, 0, 0xE9},
        {"Shift alone", Qt::Key_Shift, "", Qt::ShiftModifier, 0, 0},
        {"Alt alone", Qt::Key_Alt, "", Qt::AltModifier, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read as Latin-1, so the single byte "\xe9" becomes the character 0xE9 that its row
        // expects.
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
        const KeyStroke k = TranslateKey(&e);
        EXPECT_EQ(k.vk, c.vk);
        EXPECT_EQ(k.ch, c.ch);
        // Qt reports a modifier key's own press without its flag.
        if (c.vk == 0 && c.ch == 0) continue;
        // The accented letter is checked here as well: its key code is 0 but its character is not,
        // so the skip above does not apply to it.
        EXPECT_EQ(k.shift, c.mods.testFlag(Qt::ShiftModifier));
        EXPECT_EQ(k.control, c.mods.testFlag(Qt::ControlModifier));
        EXPECT_EQ(k.alt, c.mods.testFlag(Qt::AltModifier));
        EXPECT_EQ(k.keypad, c.mods.testFlag(Qt::KeypadModifier));
    }
}

TEST(MatchAccelerator, ModifiersMustMatchExactly) {
    const struct {
        const char* name;
        // Filled in the order key code, character, shift, control, alt, keypad.
        KeyStroke key;
        // Zero means that no entry matched, so no accelerator can use 0 as its command.
        UINT cmd;
    } cases[] = {
        {"Ctrl+Left", {VK_LEFT, 0, false, true, false, false}, CMD_SHR},
        {"Ctrl+Shift+Left", {VK_LEFT, 0, true, true, false, false}, 0},
        {"Left", {VK_LEFT, 0, false, false, false, false}, 0},
        {"Alt+A", {'A', 'a', false, false, true, false}, CMD_AND},
        {"Ctrl+Alt+A", {'A', 0, false, true, true, false}, 0},
        {"character + with Shift", {VK_OEM_PLUS, '+', true, false, false, false}, CMD_ADD},
        {"character + with Ctrl", {VK_OEM_PLUS, 0, true, true, false, false}, 0},
        {"character - on the keypad", {VK_SUBTRACT, '-', false, false, false, true}, CMD_SUB},
        {"Shift+0 typing )", {'0', ')', true, false, false, false}, CMD_ASSIGN},
        {"Shift+0 typing 0", {'0', '0', true, false, false, false}, 0},
        {"0 alone", {'0', '0', false, false, false, false}, 0},
        {"keypad 0 with Shift", {0x60, 0, true, false, false, true}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The keypad 0 row gets 0 because its code is 0x60 while the entry holds '0', which is
        // 0x30; Shift alone does not make them equal. Ctrl with the + key fails for another
        // reason: its character is 0, so the '+' entry has nothing to match.
        EXPECT_EQ(MatchAccelerator(Table, c.key), c.cmd);
    }
}

} // namespace
