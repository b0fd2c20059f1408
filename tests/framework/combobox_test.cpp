// The drop-down combobox: its list and edit operations, and the notifications it sends its
// parent for real key and mouse input, in the window system's order.
#include "framework/Accelerators.h"
#include "framework/ComboBox.h"
#include "framework/DC.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MessageQueue.h"
#include "framework/WinApp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr UINT IDR_FRAME = 731;
constexpr UINT IDC_BOX = 110, IDC_LISTBOX = 111;
constexpr WORD CMD_ADD = 32778, CMD_FIX = 32830;

// The '+' entry is matched as a character, while F9 carries FVIRTKEY and is matched as a key. The
// accelerator test presses both while a list is open.
const AcceleratorResource Table{128,
                                {
                                    {FNOINVERT, '+', CMD_ADD},
                                    {FVIRTKEY | FNOINVERT, VK_F9, CMD_FIX},
                                }};

// Notifications and commands go into one log, so their order relative to each other can be
// compared. FocusOther clears it, and tests clear it again once their own setup is done.
std::vector<std::string> g_log;

// An unknown code becomes "?", which matches no expected entry and so fails the comparison of
// logs.
const char* codeName(int code) {
    switch (code) {
    case CBN_SELCHANGE: return "SELCHANGE";
    case CBN_DBLCLK: return "DBLCLK";
    case CBN_SETFOCUS: return "SETFOCUS";
    case CBN_KILLFOCUS: return "KILLFOCUS";
    case CBN_EDITCHANGE: return "EDITCHANGE";
    case CBN_EDITUPDATE: return "EDITUPDATE";
    case CBN_DROPDOWN: return "DROPDOWN";
    case CBN_CLOSEUP: return "CLOSEUP";
    case CBN_SELENDOK: return "SELENDOK";
    case CBN_SELENDCANCEL: return "SELENDCANCEL";
    default: return "?";
    }
}

// The boxes' parent: logs each notification as "<box>:<code>" and checks its parameters.
class HostWnd : public CWnd {
public:
    // Called after the notification is logged, so anything the handler causes appears behind its
    // cause. A test that sets it must reset it, or it runs for later notifications too.
    std::function<void(int code)> onNotify;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // A WM_COMMAND with a window in lParam comes from a control. One with lParam 0 is a
        // command and goes on to the base class.
        if (message == WM_COMMAND && lParam != 0) {
            CWnd* from = CWnd::FromHandle(static_cast<HWND>(lParam));
            EXPECT_NE(from, nullptr);
            EXPECT_EQ(from ? from->GetDlgCtrlID() : 0u, LOWORD(wParam));
            // The code is the high word taken as signed, so 0xFFFF would read as -1 and not as
            // 65535.
            const int code = static_cast<std::int16_t>(HIWORD(wParam));
            const WORD id = LOWORD(wParam);
            // The operand box logs bare names because most cases are about it; the drop-down list
            // gets "list:", and a box that a test creates itself gets "other:".
            g_log.push_back(std::string(id == IDC_BOX       ? ""
                                        : id == IDC_LISTBOX ? "list:"
                                                            : "other:") +
                            codeName(code));
            if (onNotify) onNotify(code);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A window under the dropped list, which must not see a click that closes the list.
class OtherWnd : public CWnd {
public:
    // Counts the press and the release alike, so one click that arrives adds 2 and a swallowed one
    // adds 0.
    int presses = 0;
    void OnLButtonDown(UINT, CPoint) override { ++presses; }
    void OnLButtonUp(UINT, CPoint) override { ++presses; }
};

class TestFrame : public CMDIFrameWnd {
public:
    HostWnd host;
    OtherWnd other;
    // Creates both children while the frame itself is being created, and returns -1 if either
    // fails.
    int OnCreate() override {
        if (!host.Create(this, CRect(0, 0, 900, 300), WS_CHILD | WS_VISIBLE, 1)) return -1;
        return other.Create(this, CRect(0, 400, 900, 700), WS_CHILD | WS_VISIBLE, 2) ? 0 : -1;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Only commands without a control are logged here, such as those from accelerators; the
        // base class still handles the message afterwards.
        if (message == WM_COMMAND && lParam == 0)
            g_log.push_back("command " + std::to_string(LOWORD(wParam)));
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// A null widget is inside nothing, so the result of focusWidget() can be passed without a test.
bool inside(const QWidget* w, const QWidget* root) {
    return w && (w == root || root->isAncestorOf(w));
}

// Input is sent to the native window and not to the widget, so that Qt finds the receiver itself
// and an open popup can take the event first.
QWindow* windowOf(QWidget* w) { return w->window()->windowHandle(); }

// Clicks at a point of the widget through its top-level window, as real input arrives.
void click(QWidget* w, QPoint at) {
    QTest::mouseClick(windowOf(w), Qt::LeftButton, {}, w->mapTo(w->window(), at));
}

// An angle of -120 is one notch towards the user, which moves a selection one item down.
void wheel(QWidget* w, int angle) {
    const QPointF at = w->mapTo(w->window(), w->rect().center());
    QWheelEvent e(at, w->mapToGlobal(w->rect().center()), {}, {0, angle}, Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(windowOf(w), &e);
}

// Presses and releases a key at the focus window, then drains the queue.
void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    // The focus window is asked for at each key, since opening or closing a list may change it.
    // There must be one, which is why SetUp activates the frame.
    QTest::keyClick(QGuiApplication::focusWindow(), k, mods);
    MessageQueue::Instance().ProcessAll();
}

// Each test gets a shown and active frame with an operand box that has an edit and a drop-down
// list that has none, both filled with the same six items. The focus starts in the other window
// and the log starts empty, so what a test logs is its own doing.
class ComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallKeyPath();
        m_app.SetAccelerators(&Table);
        LOGFONT lf;
        lf.lfHeight = 16;
        lf.lfFaceName = "Tahoma";
        font.CreateFontIndirect(&lf);
        frame = new TestFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_FRAME));
        m_app.m_pMainWnd = frame;
        // The operand box: 280 wide, 220 high with its list; the FEN box: a drop-down list.
        ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN,
                               CRect(10, 10, 290, 230), &frame->host, IDC_BOX));
        box.SetFont(&font);
        box.InitStorage(256, 32);
        box.SetDroppedWidth(280);
        ASSERT_TRUE(listBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                                   CRect(400, 10, 600, 330), &frame->host, IDC_LISTBOX));
        listBox.SetFont(&font);
        listBox.SetDroppedWidth(480);
        // The tests rely on these positions: "alpha" is 0, "beta" is 1, "delta" is 3 and "0xFF" is
        // 5. "delta" is the only item with d, so typing that letter has one possible result.
        for (const char* s : {"alpha", "beta", "gamma", "delta", "0x0F", "0xFF"}) {
            box.AddString(s);
            listBox.AddString(s);
        }
        frame->ShowWindow(SW_SHOW);
        frame->MainWindow()->activateWindow();
        // Activation arrives through the event loop. Without an active window, focus changes and
        // keys would not reach the boxes, so the setup stops at the assertion below.
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), frame->MainWindow());
        FocusOther();
    }
    // The order matters: destroying the window may post messages and queue widgets for deletion.
    // The messages are handled first, and then the deferred deletions are delivered by name, so
    // that nothing is left for the next test.
    void TearDown() override {
        frame->DestroyWindow();
        MessageQueue::Instance().ProcessAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The queue is drained before the log is cleared; otherwise a notification about the lost
    // focus could turn up in the next step's log.
    void FocusOther() {
        frame->other.SetFocus();
        MessageQueue::Instance().ProcessAll();
        g_log.clear();
    }
    // Ask again after each drop, because the list window is made anew when the box opens.
    QWidget* ListView() const { return box.ListWidget(); }
    // The middle of the item's row in the shown list.
    static QPoint ItemPoint(QWidget* listWindow, int row) {
        // visualRect is relative to the viewport, so the point is mapped to the list window, which
        // click() expects. The row has to be scrolled into view.
        auto* view = static_cast<QAbstractItemView*>(listWindow);
        return view->viewport()->mapTo(listWindow,
                                       view->visualRect(view->model()->index(row, 0)).center());
    }

    CWinApp m_app;
    CFont font;
    TestFrame* frame = nullptr;
    CComboBox box, listBox;
};

using Log = std::vector<std::string>;

TEST_F(ComboTest, NotificationsFollowTheWindowSystemsOrder) {
    // How far the box is brought before the act runs: left alone, given the focus, or focused with
    // its list open.
    enum Start { Unfocused, Focused, Dropped };
    // A row gives the state to start from, the act, the exact log and an optional last check. The
    // loop below the table selects item 1, "beta", before each row, so Down leads to "gamma" and
    // Up to "alpha".
    const struct {
        const char* name;
        bool extended;
        bool onList; // the drop-down list rather than the edit box
        Start start;
        std::function<void()> act;
        Log log;
        std::function<void()> check;
    } cases[] = {
        {"SetFocus notifies before it returns",
         true,
         false,
         Unfocused,
         [&] {
             box.SetFocus();
             // Tested inside the act, before the loop drains the queue, so a notification that was
             // merely posted would be missed here.
             EXPECT_EQ(g_log, Log{"SETFOCUS"});
         },
         {"SETFOCUS"},
         [&] { EXPECT_EQ(box.EditWidget()->selectedText().toStdString(), box.GetWindowText()); }},
        {"a click into the edit takes the focus",
         true,
         false,
         Unfocused,
         [&] {
             click(box.EditWidget(), {5, 5});
         },
         {"SETFOCUS"},
         [&] { EXPECT_FALSE(box.GetDroppedState()); }},
        {"losing the focus",
         true,
         false,
         Focused,
         [&] { frame->other.SetFocus(); },
         {"KILLFOCUS"},
         {}},
        {"losing the focus with the list open",
         true,
         false,
         Dropped,
         [&] { frame->other.SetFocus(); },
         {"SELENDCANCEL", "CLOSEUP", "KILLFOCUS"},
         [&] { EXPECT_FALSE(box.GetDroppedState()); }},
        {"a popup menu moves no focus",
         true,
         false,
         Focused,
         [&] {
             // The event loop runs after the popup and again after the close, so that a focus
             // change caused by either has time to arrive. The expected log is empty.
             QMenu menu;
             menu.addAction("Item");
             menu.popup(frame->MainWindow()->mapToGlobal(QPoint(50, 350)));
             QCoreApplication::processEvents();
             menu.close();
             QCoreApplication::processEvents();
         },
         {},
         {}},
        {"a tooltip moves no focus",
         true,
         false,
         Focused,
         [&] {
             QToolTip::showText(frame->MainWindow()->mapToGlobal(QPoint(50, 350)), "Tip",
                                box.Widget());
             QCoreApplication::processEvents();
             QToolTip::hideText();
             QCoreApplication::processEvents();
         },
         {},
         {}},
        {"typing",
         true,
         false,
         Focused,
         [&] { key(Qt::Key_1); },
         {"EDITUPDATE", "EDITCHANGE"},
         [&] { EXPECT_EQ(box.GetWindowText(), "1"); }},
        {"Backspace",
         true,
         false,
         Focused,
         [&] { key(Qt::Key_Backspace); },
         {"EDITUPDATE", "EDITCHANGE"},
         [&] { EXPECT_EQ(box.GetWindowText(), ""); }},
        {"a posted character",
         true,
         false,
         Focused,
         [&] { box.PostMessage(WM_CHAR, '7'); },
         {"EDITUPDATE", "EDITCHANGE"},
         [&] { EXPECT_EQ(box.GetWindowText(), "7"); }},
        {"typing with the list open follows the list",
         true,
         false,
         Dropped,
         [&] {
             // Taking the focus selected the whole text, so the first letter replaces "beta". Each
             // letter sends its own pair of notifications.
             key(Qt::Key_D);
             key(Qt::Key_E);
         },
         {"EDITUPDATE", "EDITCHANGE", "EDITUPDATE", "EDITCHANGE"},
         [&] {
             // The list moves to the first match, "delta" at 3, but the edit keeps the two letters
             // typed.
             EXPECT_EQ(box.GetCurSel(), 3);
             EXPECT_EQ(box.GetWindowText(), "de");
         }},
        {"text set by code",
         true,
         false,
         Focused,
         [&] {
             // Three ways for code to change the text, none of which notifies the parent. The last
             // one wins.
             box.SetWindowText("code");
             box.SetCurSel(2);
             box.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("sent"));
         },
         {},
         [&] { EXPECT_EQ(box.GetWindowText(), "sent"); }},
        {"Down in the open list",
         true,
         false,
         Dropped,
         [&] { key(Qt::Key_Down); },
         {"SELCHANGE"},
         [&] {
             EXPECT_EQ(box.GetCurSel(), 2);
             EXPECT_EQ(box.GetWindowText(), "gamma");
             // Moving in the open list already changes the text, but the list stays open until the
             // choice is confirmed or cancelled.
             EXPECT_TRUE(box.GetDroppedState());
         }},
        {"Up in the open list",
         true,
         false,
         Dropped,
         [&] { key(Qt::Key_Up); },
         {"SELCHANGE"},
         [&] { EXPECT_EQ(box.GetWindowText(), "alpha"); }},
        {"Page Down in the open list",
         true,
         false,
         Dropped,
         [&] { key(Qt::Key_PageDown); },
         {"SELCHANGE"},
         [&] { EXPECT_GT(box.GetCurSel(), 2); }},
        {"Enter in the open list",
         true,
         false,
         Dropped,
         [&] { key(Qt::Key_Return); },
         {"SELENDOK", "CLOSEUP"},
         [&] { EXPECT_FALSE(box.GetDroppedState()); }},
        {"Escape in the open list",
         true,
         false,
         Dropped,
         [&] { key(Qt::Key_Escape); },
         {"SELENDCANCEL", "CLOSEUP"},
         [&] { EXPECT_FALSE(box.ListWidget()->isVisible()); }},
        {"a click on an item",
         true,
         false,
         Dropped,
         [&] { click(box.ListWidget(), ItemPoint(box.ListWidget(), 3)); },
         {"SELCHANGE", "SELENDOK", "CLOSEUP"},
         [&] {
             EXPECT_EQ(box.GetCurSel(), 3);
             EXPECT_EQ(box.GetWindowText(), "delta");
             // The click went to the list window, yet the keyboard has to be back in the edit so
             // that typing can go on.
             EXPECT_EQ(QApplication::focusWidget(), box.EditWidget());
         }},
        {"a click outside is swallowed",
         true,
         false,
         Dropped,
         [&] {
             click(frame->other.Widget(), {100, 100});
         },
         {"SELENDCANCEL", "CLOSEUP"},
         [&] {
             // A click that arrived would count 2. The window below must see neither the press nor
             // the release.
             EXPECT_EQ(frame->other.presses, 0);
             EXPECT_EQ(QApplication::focusWidget(), box.EditWidget());
         }},
        {"a click into the edit closes the open list and places the caret",
         true,
         false,
         Dropped,
         [&] {
             // Three pixels from the left edge lies before the first character, so the caret goes
             // to position 0. GetEditSel then packs start 0 and end 0 into 0.
             click(box.EditWidget(), {3, box.EditWidget()->height() / 2});
         },
         {"SELENDCANCEL", "CLOSEUP"},
         [&] {
             EXPECT_EQ(QApplication::focusWidget(), box.EditWidget());
             EXPECT_EQ(box.GetEditSel(), 0u);
         }},
        {"a popup menu over the open list takes its own click",
         true,
         false,
         Dropped,
         [&] {
             // The list stays open under the menu. The click has to trigger the menu item once and
             // must not be taken for a click outside the list, which would log SELENDCANCEL and
             // CLOSEUP.
             QMenu menu;
             int triggered = 0;
             QObject::connect(menu.addAction("Item"), &QAction::triggered, [&] { ++triggered; });
             menu.popup(frame->MainWindow()->mapToGlobal(QPoint(50, 350)));
             QCoreApplication::processEvents();
             QWidget* item = &menu;
             click(item, menu.actionGeometry(menu.actions().front()).center());
             QCoreApplication::processEvents();
             EXPECT_EQ(triggered, 1);
         },
         {},
         {}},
        {"the arrow opens the list",
         true,
         false,
         Unfocused,
         [&] { click(box.ButtonWidget(), box.ButtonWidget()->rect().center()); },
         {"SETFOCUS", "DROPDOWN"},
         [&] {
             EXPECT_TRUE(box.GetDroppedState());
             EXPECT_EQ(QApplication::focusWidget(), box.EditWidget());
         }},
        {"the arrow closes the list",
         true,
         false,
         Dropped,
         [&] { click(box.ButtonWidget(), box.ButtonWidget()->rect().center()); },
         {"SELENDOK", "CLOSEUP"},
         {}},
        {"ShowDropDown", true, false, Focused, [&] { box.ShowDropDown(); }, {"DROPDOWN"}, {}},
        {"extended UI: Down opens the list",
         true,
         false,
         Focused,
         [&] { key(Qt::Key_Down); },
         {"DROPDOWN"},
         [&] { EXPECT_EQ(box.GetCurSel(), 1); }},
        {"extended UI: F4 does nothing",
         true,
         false,
         Focused,
         [&] { key(Qt::Key_F4); },
         {},
         [&] { EXPECT_FALSE(box.GetDroppedState()); }},
        {"extended UI: the wheel does nothing",
         true,
         false,
         Focused,
         [&] { wheel(box.EditWidget(), -120); },
         {},
         [&] { EXPECT_EQ(box.GetCurSel(), 1); }},
        {"F4 opens the list", false, false, Focused, [&] { key(Qt::Key_F4); }, {"DROPDOWN"}, {}},
        {"F4 closes the list",
         false,
         false,
         Dropped,
         [&] { key(Qt::Key_F4); },
         {"SELENDOK", "CLOSEUP"},
         {}},
        {"Down moves the selection of the closed box",
         false,
         false,
         Focused,
         [&] { key(Qt::Key_Down); },
         {"SELCHANGE"},
         [&] {
             // Without the extended UI the arrow key changes the selection directly, from "beta"
             // to "gamma", and leaves the list closed.
             EXPECT_EQ(box.GetWindowText(), "gamma");
             EXPECT_FALSE(box.GetDroppedState());
         }},
        {"the wheel moves the selection",
         false,
         false,
         Focused,
         [&] { wheel(box.EditWidget(), -120); },
         {"SELCHANGE"},
         [&] { EXPECT_EQ(box.GetCurSel(), 2); }},
        {"drop-down list: a click takes the focus and opens",
         true,
         true,
         Unfocused,
         [&] {
             click(listBox.Widget(), {10, 5});
         },
         {"list:SETFOCUS", "list:DROPDOWN"},
         [&] { EXPECT_TRUE(inside(QApplication::focusWidget(), listBox.Widget())); }},
        {"drop-down list: Down opens",
         true,
         true,
         Focused,
         [&] { key(Qt::Key_Down); },
         {"list:DROPDOWN"},
         {}},
        {"drop-down list: Down in the open list",
         true,
         true,
         Dropped,
         [&] { key(Qt::Key_Down); },
         {"list:SELCHANGE"},
         [&] { EXPECT_EQ(listBox.GetWindowText(), "gamma"); }},
        {"drop-down list: Up moves the selection",
         true,
         true,
         Focused,
         [&] { key(Qt::Key_Up); },
         {"list:SELCHANGE"},
         [&] { EXPECT_EQ(listBox.GetCurSel(), 0); }},
        {"drop-down list: a letter selects by its first character",
         true,
         true,
         Focused,
         [&] { key(Qt::Key_D); },
         {"list:SELCHANGE"},
         [&] { EXPECT_EQ(listBox.GetWindowText(), "delta"); }},
        {"drop-down list: End",
         true,
         true,
         Focused,
         [&] { key(Qt::Key_End); },
         {"list:SELCHANGE"},
         [&] { EXPECT_EQ(listBox.GetCurSel(), 5); }},
        {"drop-down list: Right",
         true,
         true,
         Focused,
         [&] { key(Qt::Key_Right); },
         {"list:SELCHANGE"},
         [&] { EXPECT_EQ(listBox.GetCurSel(), 2); }},
        {"drop-down list: Home at the first item",
         true,
         true,
         Focused,
         [&] {
             // The first Home moves from item 1 to item 0. The second has nowhere to go and sends
             // nothing, so the log has one entry.
             key(Qt::Key_Home);
             key(Qt::Key_Home);
         },
         {"list:SELCHANGE"},
         [&] { EXPECT_EQ(listBox.GetCurSel(), 0); }},
        {"drop-down list: Enter",
         true,
         true,
         Dropped,
         [&] { key(Qt::Key_Return); },
         {"list:SELENDOK", "list:CLOSEUP"},
         {}},
        {"drop-down list: losing the focus",
         true,
         true,
         Dropped,
         [&] { box.SetFocus(); },
         {"list:SELENDCANCEL", "list:CLOSEUP", "list:KILLFOCUS", "SETFOCUS"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both boxes run through the same steps, so the table only has to say which one it means.
        CComboBox& b = c.onList ? listBox : box;
        FocusOther();
        frame->other.presses = 0;
        b.SetExtendedUI(c.extended);
        b.SetCurSel(1);
        // A list is dropped only after its box has the focus, as the Dropped rows expect.
        if (c.start != Unfocused) b.SetFocus();
        if (c.start == Dropped) b.ShowDropDown();
        // The setup causes notifications of its own, such as SETFOCUS and DROPDOWN. They are
        // drained and cleared here so that the log compared below holds only those of the act.
        MessageQueue::Instance().ProcessAll();
        g_log.clear();
        c.act();
        MessageQueue::Instance().ProcessAll();
        EXPECT_EQ(g_log, c.log);
        if (c.check) c.check();
        // Closes a list that the act left open. What this logs is cleared by FocusOther at the
        // start of the next row.
        b.ShowDropDown(FALSE);
    }
}

} // namespace

namespace {

TEST_F(ComboTest, ItemsStayInTheirOrderAndTheSelectionFollowsThem) {
    box.ResetContent();
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_EQ(box.GetWindowText(), "");
    EXPECT_EQ(box.AddString("b"), 0);
    EXPECT_EQ(box.AddString("a"), 1);
    // The items are now head, b, a. An index of -1 appends, an index equal to the count appends
    // too, and 9 lies beyond the end and is refused, which leaves head, b, a, tail, end.
    EXPECT_EQ(box.InsertString(0, "head"), 0);
    EXPECT_EQ(box.InsertString(-1, "tail"), 3);
    EXPECT_EQ(box.InsertString(4, "end"), 4);
    EXPECT_EQ(box.InsertString(9, "nowhere"), CB_ERR);
    EXPECT_EQ(box.GetCount(), 5);
    EXPECT_EQ(box.GetLBText(1), "b");
    std::string text;
    // This form returns the length and fills the string; for an index past the last item it
    // returns CB_ERR.
    EXPECT_EQ(box.GetLBText(3, text), 4);
    EXPECT_EQ(text, "tail");
    EXPECT_EQ(box.GetLBText(5, text), CB_ERR);

    // The selection moves with inserted and deleted items; the edit keeps its text.
    EXPECT_EQ(box.SetCurSel(2), 2);
    EXPECT_EQ(box.GetWindowText(), "a");
    // "a" is selected at 2. An insertion before it moves it to 3, deleting item 0 moves it back to
    // 2 and leaves 5 items, and deleting the item itself ends the selection while the edit keeps
    // "a".
    box.InsertString(1, "new");
    EXPECT_EQ(box.GetCurSel(), 3);
    EXPECT_EQ(box.DeleteString(0), 5);
    EXPECT_EQ(box.GetCurSel(), 2);
    EXPECT_EQ(box.DeleteString(2), 4);
    EXPECT_EQ(box.GetCurSel(), CB_ERR);
    EXPECT_EQ(box.GetWindowText(), "a");
    EXPECT_EQ(box.DeleteString(7), CB_ERR);
    // Here CB_ERR is the regular answer: -1 clears the selection and the edit. An index past the
    // end gives the same value.
    EXPECT_EQ(box.SetCurSel(-1), CB_ERR);
    EXPECT_EQ(box.GetWindowText(), "");
    EXPECT_EQ(box.SetCurSel(10), CB_ERR);
    EXPECT_EQ(box.GetCurSel(), CB_ERR);
    // Changes made by code, failed ones included, notify nobody.
    EXPECT_TRUE(g_log.empty());
}

TEST_F(ComboTest, FindStringExactMatchesWholeTextsInAnyCase) {
    box.ResetContent();
    for (const char* s : {"0xff", "Alpha", "alphabet", "ALPHA", "0xFF - Wenk1"})
        box.AddString(s);
    // The search begins after the start item and wraps round, so the start item is looked at last:
    // from 1 "alpha" finds "ALPHA" at 3, and from 3 it finds "Alpha" at 1. A start of -1 or past
    // the end searches from the top.
    const struct {
        const char* name;
        int start;
        const char* text;
        int found;
    } cases[] = {
        {"from the top", -1, "alpha", 1},
        {"after the first match", 1, "alpha", 3},
        {"wrapping around", 3, "alpha", 1},
        {"the start item itself last", 0, "0XFF", 0},
        {"a prefix is no match", -1, "alph", CB_ERR},
        {"longer text is no match", -1, "0xff - wenk", CB_ERR},
        {"whole entry", -1, "0XFF - WENK1", 4},
        {"start past the end searches all", 9, "alphabet", 2},
        {"empty text", -1, "", CB_ERR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(box.FindStringExact(c.start, c.text), c.found);
        // The same search by message. A start of -1 becomes a huge unsigned WPARAM and has to be
        // read as -1 again on the other side.
        EXPECT_EQ(box.SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(c.start),
                                  reinterpret_cast<LPARAM>(c.text)),
                  c.found);
    }
}

TEST_F(ComboTest, MessagesReachTheOperations) {
    box.ResetContent();
    const auto send = [&](UINT message, WPARAM w = 0, LPARAM l = 0) {
        return box.SendMessage(message, w, l);
    };
    EXPECT_EQ(send(CB_INITSTORAGE, 256, 32), 256);
    EXPECT_EQ(send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one")), 0);
    EXPECT_EQ(send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("three")), 1);
    EXPECT_EQ(send(CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("two")), 1);
    EXPECT_EQ(send(CB_GETCOUNT), 3);
    EXPECT_EQ(send(CB_SETCURSEL, 2), 2);
    EXPECT_EQ(send(CB_GETCURSEL), 2);
    char buffer[16] = {};
    EXPECT_EQ(send(CB_GETLBTEXTLEN, 1), 3);
    // The caller's buffer must hold the text and its NUL; the result, 3, does not count the NUL.
    EXPECT_EQ(send(CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_STREQ(buffer, "two");
    EXPECT_EQ(box.GetWindowText(), "three");
    // The range travels in one value with the start in the low word and the end in the high word,
    // and comes back packed the same way.
    EXPECT_EQ(send(CB_SETEDITSEL, 0, static_cast<LPARAM>(MAKEWPARAM(1, 3))), TRUE);
    EXPECT_EQ(send(CB_GETEDITSEL), static_cast<LRESULT>(MAKEWPARAM(1, 3)));
    EXPECT_EQ(send(CB_SETDROPPEDWIDTH, 300), 300);
    EXPECT_EQ(send(CB_GETDROPPEDWIDTH), 300);
    EXPECT_EQ(send(CB_SETEXTENDEDUI, TRUE), CB_OKAY);
    EXPECT_EQ(send(CB_GETEXTENDEDUI), TRUE);
    EXPECT_EQ(send(CB_SETTOPINDEX, 1), CB_OKAY);
    // There are three items, so the last valid top index is 2.
    EXPECT_EQ(send(CB_SETTOPINDEX, 5), CB_ERR);
    EXPECT_EQ(send(CB_SHOWDROPDOWN, TRUE), TRUE);
    EXPECT_EQ(send(CB_GETDROPPEDSTATE), TRUE);
    EXPECT_EQ(send(CB_SHOWDROPDOWN, FALSE), TRUE);
    EXPECT_EQ(send(CB_GETDROPPEDSTATE), FALSE);
    // Only showing and hiding the list notified. A list closed by code sends CLOSEUP without
    // SELENDOK or SELENDCANCEL.
    EXPECT_EQ(g_log, (Log{"DROPDOWN", "CLOSEUP"}));
    // Returns the number of items left, not the index deleted.
    EXPECT_EQ(send(CB_DELETESTRING, 0), 2);
    EXPECT_EQ(send(CB_LIMITTEXT, 4), TRUE);
    EXPECT_EQ(send(CB_RESETCONTENT), CB_OKAY);
    EXPECT_EQ(send(CB_GETCOUNT), 0);
    // A box without an edit answers CB_ERR as an unsigned 32-bit value. The inner cast matters
    // where LRESULT is wider: the result is then 0xFFFFFFFF and not -1.
    EXPECT_EQ(listBox.SendMessage(CB_GETEDITSEL), static_cast<LRESULT>(static_cast<DWORD>(CB_ERR)));
}

TEST_F(ComboTest, EditSelectionIsClampedAndOrdered) {
    box.SetWindowText("abcdef");
    // The text has six characters. An end of -1 means the end of the text, 6; positions past it,
    // such as 9, become 6; and a backwards range is put in order, so 4 to 1 reads back as 1 to 4.
    const struct {
        const char* name;
        int start, end;
        int selStart, selEnd;
    } cases[] = {
        {"a range", 1, 3, 1, 3},     {"a caret", 2, 2, 2, 2},      {"to the end", 2, -1, 2, 6},
        {"everything", 0, -1, 0, 6}, {"past the end", 9, 9, 6, 6}, {"backwards", 4, 1, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(box.SetEditSel(c.start, c.end));
        EXPECT_EQ(box.GetEditSel(), static_cast<DWORD>(MAKEWPARAM(static_cast<WORD>(c.selStart),
                                                                  static_cast<WORD>(c.selEnd))));
    }
    // -1 removes the selection and leaves the caret.
    box.SetEditSel(1, 3);
    box.SetEditSel(-1, 0);
    EXPECT_FALSE(box.EditWidget()->hasSelectedText());
    EXPECT_EQ(box.GetWindowText(), "abcdef");
}

TEST_F(ComboTest, TypingStopsAtTheVisibleWidthWithoutAutoScroll) {
    // Like the operand box but with CBS_AUTOHSCROLL. Its id is neither of the two known ones, so
    // its notifications are logged with "other:".
    CComboBox scrolling;
    ASSERT_TRUE(scrolling.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                 CRect(10, 60, 290, 280), &frame->host, 112));
    scrolling.SetFont(&font);
    for (CComboBox* b : {&box, &scrolling}) {
        const bool scrolls = b == &scrolling;
        SCOPED_TRACE(scrolls ? "with CBS_AUTOHSCROLL" : "without CBS_AUTOHSCROLL");
        b->SetFocus();
        g_log.clear();
        // Sixty digits are meant to be more than the edit can show; the branches below check that
        // this is so.
        for (int i = 0; i < 60; ++i)
            key(Qt::Key_0);
        const QLineEdit* edit = b->EditWidget();
        const std::string text = b->GetWindowText();
        const auto updates =
            std::count(g_log.begin(), g_log.end(), scrolls ? "other:EDITUPDATE" : "EDITUPDATE");
        // Each accepted key notified; a refused one sent nothing.
        EXPECT_EQ(updates, static_cast<long>(text.size()));
        if (scrolls) {
            EXPECT_EQ(text.size(), 60u);
        } else {
            EXPECT_LT(text.size(), 60u);
            // Keeps the test from passing when the box refuses nearly everything.
            EXPECT_GT(text.size(), 5u);
            const QFontMetrics fm(edit->font());
            EXPECT_LE(fm.horizontalAdvance(edit->text()), edit->width());
            // The limit must not come too early either: with two more digits the text would reach
            // to within 12 pixels of the edge or past it.
            EXPECT_GT(fm.horizontalAdvance(edit->text() + "00"), edit->width() - 12);
            // The caret after the last character has to be visible as well, not just the text.
            EXPECT_LT(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().right(),
                      edit->width());
        }
    }
    // Text set by code is kept whole, and deleting from it still works.
    const std::string longText(60, '1');
    box.SetFocus();
    box.SetWindowText(longText);
    EXPECT_EQ(box.GetWindowText(), longText);
    // The caret is set at the end so that Backspace removes the last digit. The 59 that remain are
    // still wider than the edit, which must not make it refuse the deletion.
    box.SetEditSel(60, 60);
    key(Qt::Key_Backspace);
    EXPECT_EQ(box.GetWindowText(), std::string(59, '1'));
}

TEST_F(ComboTest, LimitTextStopsTypingButNotCode) {
    box.LimitText(3);
    box.SetFocus();
    for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4})
        key(k);
    // A posted character is held to the same limit as a key press.
    box.PostMessage(WM_CHAR, '5');
    MessageQueue::Instance().ProcessAll();
    EXPECT_EQ(box.GetWindowText(), "123");
    box.SetWindowText("12345");
    EXPECT_EQ(box.GetWindowText(), "12345");
}

TEST_F(ComboTest, TheClosedBoxIsOneEditLineHighAndTheListHangsBelowIt) {
    const int line = QFontMetrics(font.Font()).height();
    const QWidget* w = box.Widget();
    // The closed box ignores the 220 pixels of height it was created with and takes its font's
    // line height plus 8. The full height returns as that of the dropped control.
    EXPECT_EQ(w->geometry(), QRect(10, 10, 280, line + 8));
    EXPECT_EQ(listBox.Widget()->geometry(), QRect(400, 10, 200, line + 8));
    CRect dropped;
    box.GetDroppedControlRect(&dropped);
    EXPECT_EQ(dropped.Height(), 220);
    EXPECT_EQ(dropped.Width(), 280);

    // Few items: the list is as high as they are.
    box.SetFocus();
    box.ShowDropDown();
    const auto* view = static_cast<QAbstractItemView*>(box.ListWidget());
    const int row = view->sizeHintForRow(0);
    const QPoint below = w->mapToGlobal(QPoint(0, w->height()));
    // Six rows and one border pixel at the top and bottom, directly below the box in screen
    // coordinates.
    EXPECT_EQ(box.ListWidget()->geometry(), QRect(below.x(), below.y(), 280, 6 * row + 2));
    box.ShowDropDown(FALSE);

    // Many items: the list fills the rectangle's height, in whole rows.
    for (int i = 0; i < 40; ++i)
        box.AddString("item " + std::to_string(i));
    box.ShowDropDown();
    const int height = box.ListWidget()->height();
    EXPECT_LE(height, 220 - (line + 8));
    // Together with the line above: one more row would not fit into the 220 pixels less the closed
    // box.
    EXPECT_GT(height, 220 - (line + 8) - row);
    EXPECT_EQ((height - 2) % row, 0);
    box.ShowDropDown(FALSE);

    // The top index set while closed is the first row shown.
    EXPECT_EQ(box.SetTopIndex(20), CB_OKAY);
    box.ShowDropDown();
    EXPECT_EQ(box.GetTopIndex(), 20);
    box.ShowDropDown(FALSE);

    // The drop-down list is as wide as its dropped width.
    listBox.SetFocus();
    listBox.ShowDropDown();
    EXPECT_EQ(listBox.ListWidget()->width(), 480);
    EXPECT_EQ(listBox.GetDroppedWidth(), 480);
    listBox.ShowDropDown(FALSE);

    // A larger font makes a higher box.
    LOGFONT lf;
    lf.lfHeight = 30;
    lf.lfFaceName = "Tahoma";
    CFont large;
    large.CreateFontIndirect(&lf);
    box.SetFont(&large);
    // Setting the font is enough to change the height; the box is not created again.
    EXPECT_EQ(w->height(), QFontMetrics(large.Font()).height() + 8);
    EXPECT_GT(w->height(), line + 8);
}

TEST_F(ComboTest, AListWithoutRoomBelowOpensAboveTheBox) {
    // Enough items to fill the list's full height, so it cannot fit into the 60 pixels left near
    // the bottom of the screen.
    for (int i = 0; i < 40; ++i)
        box.AddString("item " + std::to_string(i));
    const QRect room = box.Widget()->screen()->availableGeometry();
    QWidget* top = frame->MainWindow();
    const struct {
        const char* name;
        int boxTop; // the box's top in screen coordinates
        bool above;
    } cases[] = {
        {"room below", room.top() + 40, false},
        {"near the bottom", room.bottom() - 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the frame by the difference between the wanted and the present top of the box,
        // since only a top-level window can be placed on the screen.
        top->move(top->pos() + QPoint(0, c.boxTop - box.Widget()->mapToGlobal(QPoint(0, 0)).y()));
        QCoreApplication::processEvents();
        const QRect boxRect(box.Widget()->mapToGlobal(QPoint(0, 0)), box.Widget()->size());
        // If the window system did not move the frame as asked, the comparisons below would mean
        // nothing.
        ASSERT_EQ(boxRect.top(), c.boxTop);
        box.SetFocus();
        box.ShowDropDown();
        const QRect list = box.ListWidget()->geometry();
        if (c.above) {
            // QRect's bottom is the last row inside, so one more is the first row after it: list
            // and box touch without a gap or an overlap.
            EXPECT_EQ(list.bottom() + 1, boxRect.top());
        } else {
            EXPECT_EQ(list.top(), boxRect.bottom() + 1);
        }
        EXPECT_LE(list.bottom(), room.bottom());
        box.ShowDropDown(FALSE);
        FocusOther();
    }
}

TEST_F(ComboTest, AcceleratorsKeepWorkingWhileTheListIsOpen) {
    box.SetFocus();
    box.SetWindowText("12");
    // Puts the caret at the end with nothing selected, so that the 3 is added to the text and does
    // not replace it.
    box.SetEditSel(2, 2);
    box.ShowDropDown();
    g_log.clear();
    key(Qt::Key_Plus, Qt::ShiftModifier);
    key(Qt::Key_F9);
    key(Qt::Key_3);
    // The two accelerators arrive as commands and leave no edit notifications, which shows that
    // the plus sign was not typed. Only the 3 reaches the edit.
    EXPECT_EQ(g_log, (Log{"command " + std::to_string(CMD_ADD),
                          "command " + std::to_string(CMD_FIX), "EDITUPDATE", "EDITCHANGE"}));
    EXPECT_EQ(box.GetWindowText(), "123");
    EXPECT_TRUE(box.GetDroppedState());
    EXPECT_EQ(QApplication::focusWidget(), box.EditWidget());
}

// The application's filter: the edit update drops the list down and removes a character
// that is not part of a number, with a beep.
void filterTyping(CComboBox& b) {
    if (!b.GetDroppedState()) b.ShowDropDown();
    std::string text = b.GetWindowText();
    const DWORD sel = b.GetEditSel();
    const int start = LOWORD(sel), end = HIWORD(sel);
    // A typed character stands just before the caret. With a selection, with the caret at the
    // start or with no text there is no such character to judge.
    if (text.empty() || start != end || start == 0) return;
    if (std::string("0123456789abcdefABCDEFhHxX.")
            .find(text[static_cast<std::size_t>(start - 1)]) != std::string::npos)
        return;
    text.erase(static_cast<std::size_t>(start - 1), 1);
    // Setting the text by code sends no notification, so the filter does not call itself.
    b.SetWindowText(text);
    b.SetEditSel(start, start);
    MessageBeep(0xFFFFFFFF);
}

TEST_F(ComboTest, AnEditUpdateHandlerCanFilterTheTypedText) {
    frame->host.onNotify = [&](int code) {
        if (code == CBN_EDITUPDATE) filterTyping(box);
    };
    box.SetFocus();
    g_log.clear();
    // The count runs on across tests, so the test compares with its value at the start.
    const int beeps = BeepCount();
    for (Qt::Key k : {Qt::Key_0, Qt::Key_X, Qt::Key_1, Qt::Key_G})
        key(k);
    EXPECT_EQ(box.GetWindowText(), "0x1");
    // The rejected key left "0x1g" with the caret at 4. After the removal the filter asks for 4
    // again, which is clamped to the length, 3.
    EXPECT_EQ(box.GetEditSel(), static_cast<DWORD>(MAKEWPARAM(3, 3)));
    EXPECT_EQ(BeepCount(), beeps + 1);
    // The first key's update makes the handler open the list, so DROPDOWN falls between its two
    // notifications. Later keys find the list open. The rejected key still sends both of its own.
    EXPECT_EQ(g_log, (Log{"EDITUPDATE", "DROPDOWN", "EDITCHANGE", "EDITUPDATE", "EDITCHANGE",
                          "EDITUPDATE", "EDITCHANGE", "EDITUPDATE", "EDITCHANGE"}));
    // The handler refers to this test's scope and must not be called after it, not even while the
    // fixture is torn down.
    frame->host.onNotify = nullptr;
}

TEST_F(ComboTest, ATypedKeyIsFilteredAndNotifiedWellUnderAMillisecond) {
    frame->host.onNotify = [&](int code) {
        if (code == CBN_EDITUPDATE) filterTyping(box);
    };
    box.SetFocus();
    // The first key opens the list, which would be the slow step, so it is typed before the
    // measuring starts.
    key(Qt::Key_1);
    std::vector<qint64> ns;
    QElapsedTimer timer;
    for (int i = 0; i < 200; ++i) {
        timer.start();
        key(Qt::Key_G); // typed, notified, then removed again by the filter
        ns.push_back(timer.nsecsElapsed());
    }
    EXPECT_EQ(box.GetWindowText(), "1");
    // Places the middle value at index 100 without a full sort. The median ignores a few slow keys
    // when the machine is busy.
    std::nth_element(ns.begin(), ns.begin() + 100, ns.end());
    RecordProperty("median_ns", std::to_string(ns[100]));
    EXPECT_LT(ns[100], 1'000'000) << "median " << ns[100] << " ns";
    frame->host.onNotify = nullptr;
}

TEST_F(ComboTest, TheDropDownListShowsTheSelectionAndTakesTheFocusItself) {
    EXPECT_EQ(listBox.EditWidget(), nullptr);
    listBox.SetCurSel(4);
    EXPECT_EQ(listBox.GetWindowText(), "0x0F");
    // A list without an edit takes the text as a search in any case, selects the item found and
    // shows the item's own spelling.
    listBox.SetWindowText("BETA");
    EXPECT_EQ(listBox.GetCurSel(), 1);
    EXPECT_EQ(listBox.GetWindowText(), "beta");
    listBox.SetFocus();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The focus belongs to a child of the box's widget, which does the work that the edit does in
    // the other kind.
    EXPECT_EQ(focus->parentWidget(), listBox.Widget());
    EXPECT_EQ(g_log, Log{"list:SETFOCUS"});
    listBox.PostMessage(WM_CHAR, 'g');
    MessageQueue::Instance().ProcessAll();
    EXPECT_EQ(listBox.GetWindowText(), "gamma");
}

// Most boxes are never dropped, and a shown window keeps a list-sized backing store: the
// list window is made when the box drops, with the items, their order and the selection the
// box got before, and goes when the list closes.
TEST_F(ComboTest, TheListWindowLivesOnlyWhileTheBoxIsDropped) {
    const auto listWindows = [&] {
        // Closed lists are only queued for deletion, so that queue is emptied before counting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        // Follows the parents of each top-level widget up to the frame. The frame itself is not
        // counted, because the walk starts at a widget's parent.
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QWidget* w = top->parentWidget(); w; w = w->parentWidget())
                if (w == frame->MainWindow()) ++n;
        return n;
    };
    EXPECT_EQ(listWindows(), 0);
    // The list does not exist yet, so the box has to remember these changes. Item 0, "alpha",
    // goes, which leaves "between", "beta", "gamma", and index 2 is "gamma".
    box.InsertString(1, "between");
    box.DeleteString(0);
    box.SetCurSel(2);
    EXPECT_EQ(box.GetWindowText(), "gamma");
    EXPECT_EQ(listWindows(), 0);
    box.SetFocus();
    MessageQueue::Instance().ProcessAll();
    const std::vector<std::string> items{"between", "beta", "gamma", "delta", "0x0F", "0xFF"};
    // The second pass starts where the first one ends: from 2, Down and Enter leave 3 selected.
    for (const int sel : {2, 3}) {
        SCOPED_TRACE(sel);
        click(box.ButtonWidget(), box.ButtonWidget()->rect().center());
        MessageQueue::Instance().ProcessAll();
        ASSERT_TRUE(box.GetDroppedState());
        EXPECT_EQ(listWindows(), 1);
        auto* view = static_cast<QListWidget*>(ListView());
        ASSERT_TRUE(view->isVisible());
        std::vector<std::string> shown;
        shown.reserve(static_cast<std::size_t>(view->count()));
        for (int i = 0; i < view->count(); ++i)
            shown.push_back(view->item(i)->text().toStdString());
        EXPECT_EQ(shown, items);
        EXPECT_EQ(view->currentRow(), sel);
        // A row is as high as the list draws it, and the list shows as many as the box
        // leaves room for (220 less the closed box and the border).
        const int row = view->sizeHintForRow(0);
        EXPECT_EQ(view->height(), std::min(6, (220 - box.Widget()->height() - 2) / row) * row + 2);
        key(Qt::Key_Down);
        EXPECT_EQ(view->currentRow(), sel + 1);
        key(Qt::Key_Return);
        EXPECT_FALSE(box.GetDroppedState());
        EXPECT_EQ(listWindows(), 0);
        EXPECT_EQ(box.GetWindowText(), items[static_cast<std::size_t>(sel + 1)]);
    }
    // A handler that closes the list while a click on an item is being handled.
    frame->host.onNotify = [&](int code) {
        // Closes the list in the middle of its own click, when the code that handles the click
        // still has steps to do after the notification.
        if (code == CBN_SELCHANGE) box.ShowDropDown(FALSE);
    };
    click(box.ButtonWidget(), box.ButtonWidget()->rect().center());
    MessageQueue::Instance().ProcessAll();
    ASSERT_TRUE(box.GetDroppedState());
    g_log.clear();
    click(ListView(), ItemPoint(ListView(), 1));
    MessageQueue::Instance().ProcessAll();
    frame->host.onNotify = nullptr;
    EXPECT_FALSE(box.GetDroppedState());
    EXPECT_EQ(listWindows(), 0);
    EXPECT_EQ(box.GetWindowText(), "beta");
    // The list is already closed when the handler returns, so the click goes on to send neither
    // SELENDOK nor a second CLOSEUP.
    EXPECT_EQ(g_log, (Log{"SELCHANGE", "CLOSEUP"}));
}

TEST_F(ComboTest, ABoxDestroyedWithItsListOpenLeavesNothingBehind) {
    // The box goes away in two ways: deleted while its window still exists, and with the window
    // destroyed before the object is deleted.
    for (const bool destroyWindow : {false, true}) {
        SCOPED_TRACE(destroyWindow ? "DestroyWindow" : "delete");
        auto* b = new CComboBox;
        ASSERT_TRUE(b->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 60, 290, 280),
                              &frame->host, 113));
        b->AddString("x");
        b->SetFocus();
        b->ShowDropDown();
        // A QPointer turns null when its widget is destroyed, so it can be asked after the box is
        // gone.
        QPointer<QWidget> list = b->ListWidget();
        ASSERT_TRUE(list && list->isVisible());
        if (destroyWindow) b->DestroyWindow();
        delete b;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(list.isNull());
        // Input afterwards reaches the other windows undisturbed.
        frame->other.presses = 0;
        click(frame->other.Widget(), {20, 20});
        // The press and the release both arrive. A handler left over from the open list would
        // swallow the click and leave 0.
        EXPECT_EQ(frame->other.presses, 2);
    }
}

} // namespace
