// The drop-down combobox: its list and edit operations, and the notifications it sends its
// parent for real key and mouse input, in the window system's order.
#include "framework/Accelerators.h"
#include "framework/ComboBox.h"
#include "framework/DC.h"
#include "framework/FrameWnd.h"
#include "framework/MessageQueue.h"
#include "framework/WinApp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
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

const AcceleratorResource Table{128, {
    {FNOINVERT, '+', CMD_ADD},
    {FVIRTKEY | FNOINVERT, VK_F9, CMD_FIX},
}};

std::vector<std::string> g_log;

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
    std::function<void(int code)> onNotify;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && lParam != 0) {
            CWnd* from = CWnd::FromHandle(static_cast<HWND>(lParam));
            EXPECT_NE(from, nullptr);
            EXPECT_EQ(from ? from->GetDlgCtrlID() : 0u, LOWORD(wParam));
            const int code = static_cast<std::int16_t>(HIWORD(wParam));
            g_log.push_back(std::string(LOWORD(wParam) == IDC_BOX ? "" : "list:") + codeName(code));
            if (onNotify) onNotify(code);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A window under the dropped list, which must not see a click that closes the list.
class OtherWnd : public CWnd {
public:
    int presses = 0;
    void OnLButtonDown(UINT, CPoint) override { ++presses; }
    void OnLButtonUp(UINT, CPoint) override { ++presses; }
};

class TestFrame : public CMDIFrameWnd {
public:
    HostWnd host;
    OtherWnd other;
    int OnCreate() override {
        if (!host.Create(this, CRect(0, 0, 900, 300), WS_CHILD | WS_VISIBLE, 1)) return -1;
        return other.Create(this, CRect(0, 400, 900, 700), WS_CHILD | WS_VISIBLE, 2) ? 0 : -1;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && lParam == 0) g_log.push_back("command " + std::to_string(LOWORD(wParam)));
        return CMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
};

bool inside(const QWidget* w, const QWidget* root) { return w && (w == root || root->isAncestorOf(w)); }

QWindow* windowOf(QWidget* w) { return w->window()->windowHandle(); }

// Clicks at a point of the widget through its top-level window, as real input arrives.
void click(QWidget* w, QPoint at) { QTest::mouseClick(windowOf(w), Qt::LeftButton, {}, w->mapTo(w->window(), at)); }

void wheel(QWidget* w, int angle) {
    const QPointF at = w->mapTo(w->window(), w->rect().center());
    QWheelEvent e(at, w->mapToGlobal(w->rect().center()), {}, {0, angle}, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(windowOf(w), &e);
}

// Presses and releases a key at the focus window, then drains the queue.
void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(QGuiApplication::focusWindow(), k, mods);
    MessageQueue::Instance().ProcessAll();
}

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
        ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(10, 10, 290, 230), &frame->host,
                               IDC_BOX));
        box.SetFont(&font);
        box.InitStorage(256, 32);
        box.SetDroppedWidth(280);
        ASSERT_TRUE(listBox.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(400, 10, 600, 330),
                                   &frame->host, IDC_LISTBOX));
        listBox.SetFont(&font);
        listBox.SetDroppedWidth(480);
        for (const char* s : {"alpha", "beta", "gamma", "delta", "0x0F", "0xFF"}) {
            box.AddString(s);
            listBox.AddString(s);
        }
        frame->ShowWindow(SW_SHOW);
        frame->MainWindow()->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), frame->MainWindow());
        FocusOther();
    }
    void TearDown() override {
        frame->DestroyWindow();
        MessageQueue::Instance().ProcessAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void FocusOther() {
        frame->other.SetFocus();
        MessageQueue::Instance().ProcessAll();
        g_log.clear();
    }
    QWidget* ListView() const { return box.ListWidget(); }
    // The middle of the item's row in the shown list.
    static QPoint ItemPoint(QWidget* listWindow, int row) {
        auto* view = static_cast<QAbstractItemView*>(listWindow);
        return view->viewport()->mapTo(listWindow, view->visualRect(view->model()->index(row, 0)).center());
    }

    CWinApp m_app;
    CFont font;
    TestFrame* frame = nullptr;
    CComboBox box, listBox;
};

using Log = std::vector<std::string>;

TEST_F(ComboTest, NotificationsFollowTheWindowSystemsOrder) {
    enum Start { Unfocused, Focused, Dropped };
    const struct {
        const char* name;
        bool extended;
        bool onList; // the drop-down list rather than the edit box
        Start start;
        std::function<void()> act;
        Log log;
        std::function<void()> check;
    } cases[] = {
        {"SetFocus notifies before it returns", true, false, Unfocused,
         [&] {
             box.SetFocus();
             EXPECT_EQ(g_log, Log{"SETFOCUS"});
         },
         {"SETFOCUS"}, [&] { EXPECT_EQ(box.EditWidget()->selectedText().toStdString(), box.GetWindowText()); }},
        {"a click into the edit takes the focus", true, false, Unfocused,
         [&] { click(box.EditWidget(), {5, 5}); }, {"SETFOCUS"}, [&] { EXPECT_FALSE(box.GetDroppedState()); }},
        {"losing the focus", true, false, Focused, [&] { frame->other.SetFocus(); }, {"KILLFOCUS"}, {}},
        {"losing the focus with the list open", true, false, Dropped, [&] { frame->other.SetFocus(); },
         {"SELENDCANCEL", "CLOSEUP", "KILLFOCUS"}, [&] { EXPECT_FALSE(box.GetDroppedState()); }},
        {"a popup menu moves no focus", true, false, Focused,
         [&] {
             QMenu menu;
             menu.addAction("Item");
             menu.popup(frame->MainWindow()->mapToGlobal(QPoint(50, 350)));
             QCoreApplication::processEvents();
             menu.close();
             QCoreApplication::processEvents();
         },
         {}, {}},
        {"a tooltip moves no focus", true, false, Focused,
         [&] {
             QToolTip::showText(frame->MainWindow()->mapToGlobal(QPoint(50, 350)), "Tip", box.Widget());
             QCoreApplication::processEvents();
             QToolTip::hideText();
             QCoreApplication::processEvents();
         },
         {}, {}},
        {"typing", true, false, Focused, [&] { key(Qt::Key_1); }, {"EDITUPDATE", "EDITCHANGE"},
         [&] { EXPECT_EQ(box.GetWindowText(), "1"); }},
        {"Backspace", true, false, Focused, [&] { key(Qt::Key_Backspace); },
         {"EDITUPDATE", "EDITCHANGE"}, [&] { EXPECT_EQ(box.GetWindowText(), ""); }},
        {"a posted character", true, false, Focused, [&] { box.PostMessage(WM_CHAR, '7'); },
         {"EDITUPDATE", "EDITCHANGE"}, [&] { EXPECT_EQ(box.GetWindowText(), "7"); }},
        {"typing with the list open follows the list", true, false, Dropped,
         [&] {
             key(Qt::Key_D);
             key(Qt::Key_E);
         },
         {"EDITUPDATE", "EDITCHANGE", "EDITUPDATE", "EDITCHANGE"},
         [&] {
             EXPECT_EQ(box.GetCurSel(), 3);
             EXPECT_EQ(box.GetWindowText(), "de");
         }},
        {"text set by code", true, false, Focused,
         [&] {
             box.SetWindowText("code");
             box.SetCurSel(2);
             box.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("sent"));
         },
         {}, [&] { EXPECT_EQ(box.GetWindowText(), "sent"); }},
        {"Down in the open list", true, false, Dropped, [&] { key(Qt::Key_Down); }, {"SELCHANGE"},
         [&] {
             EXPECT_EQ(box.GetCurSel(), 2);
             EXPECT_EQ(box.GetWindowText(), "gamma");
             EXPECT_TRUE(box.GetDroppedState());
         }},
        {"Up in the open list", true, false, Dropped, [&] { key(Qt::Key_Up); }, {"SELCHANGE"},
         [&] { EXPECT_EQ(box.GetWindowText(), "alpha"); }},
        {"Page Down in the open list", true, false, Dropped, [&] { key(Qt::Key_PageDown); },
         {"SELCHANGE"}, [&] { EXPECT_GT(box.GetCurSel(), 2); }},
        {"Enter in the open list", true, false, Dropped, [&] { key(Qt::Key_Return); },
         {"SELENDOK", "CLOSEUP"}, [&] { EXPECT_FALSE(box.GetDroppedState()); }},
        {"Escape in the open list", true, false, Dropped, [&] { key(Qt::Key_Escape); },
         {"SELENDCANCEL", "CLOSEUP"}, [&] { EXPECT_FALSE(box.ListWidget()->isVisible()); }},
        {"a click on an item", true, false, Dropped,
         [&] { click(box.ListWidget(), ItemPoint(box.ListWidget(), 3)); }, {"SELCHANGE", "SELENDOK", "CLOSEUP"},
         [&] {
             EXPECT_EQ(box.GetCurSel(), 3);
             EXPECT_EQ(box.GetWindowText(), "delta");
             EXPECT_EQ(QApplication::focusWidget(), box.EditWidget());
         }},
        {"a click outside is swallowed", true, false, Dropped,
         [&] { click(frame->other.Widget(), {100, 100}); }, {"SELENDCANCEL", "CLOSEUP"},
         [&] {
             EXPECT_EQ(frame->other.presses, 0);
             EXPECT_EQ(QApplication::focusWidget(), box.EditWidget());
         }},
        {"the arrow opens the list", true, false, Unfocused,
         [&] { click(box.ButtonWidget(), box.ButtonWidget()->rect().center()); }, {"SETFOCUS", "DROPDOWN"},
         [&] {
             EXPECT_TRUE(box.GetDroppedState());
             EXPECT_EQ(QApplication::focusWidget(), box.EditWidget());
         }},
        {"the arrow closes the list", true, false, Dropped,
         [&] { click(box.ButtonWidget(), box.ButtonWidget()->rect().center()); }, {"SELENDOK", "CLOSEUP"}, {}},
        {"ShowDropDown", true, false, Focused, [&] { box.ShowDropDown(); }, {"DROPDOWN"}, {}},
        {"extended UI: Down opens the list", true, false, Focused, [&] { key(Qt::Key_Down); },
         {"DROPDOWN"}, [&] { EXPECT_EQ(box.GetCurSel(), 1); }},
        {"extended UI: F4 does nothing", true, false, Focused, [&] { key(Qt::Key_F4); }, {},
         [&] { EXPECT_FALSE(box.GetDroppedState()); }},
        {"extended UI: the wheel does nothing", true, false, Focused,
         [&] { wheel(box.EditWidget(), -120); }, {}, [&] { EXPECT_EQ(box.GetCurSel(), 1); }},
        {"F4 opens the list", false, false, Focused, [&] { key(Qt::Key_F4); }, {"DROPDOWN"}, {}},
        {"F4 closes the list", false, false, Dropped, [&] { key(Qt::Key_F4); }, {"SELENDOK", "CLOSEUP"},
         {}},
        {"Down moves the selection of the closed box", false, false, Focused, [&] { key(Qt::Key_Down); },
         {"SELCHANGE"}, [&] {
             EXPECT_EQ(box.GetWindowText(), "gamma");
             EXPECT_FALSE(box.GetDroppedState());
         }},
        {"the wheel moves the selection", false, false, Focused, [&] { wheel(box.EditWidget(), -120); },
         {"SELCHANGE"}, [&] { EXPECT_EQ(box.GetCurSel(), 2); }},
        {"drop-down list: a click takes the focus and opens", true, true, Unfocused,
         [&] { click(listBox.Widget(), {10, 5}); }, {"list:SETFOCUS", "list:DROPDOWN"},
         [&] { EXPECT_TRUE(inside(QApplication::focusWidget(), listBox.Widget())); }},
        {"drop-down list: Down opens", true, true, Focused, [&] { key(Qt::Key_Down); },
         {"list:DROPDOWN"}, {}},
        {"drop-down list: Down in the open list", true, true, Dropped, [&] { key(Qt::Key_Down); },
         {"list:SELCHANGE"}, [&] { EXPECT_EQ(listBox.GetWindowText(), "gamma"); }},
        {"drop-down list: Up moves the selection", true, true, Focused, [&] { key(Qt::Key_Up); },
         {"list:SELCHANGE"}, [&] { EXPECT_EQ(listBox.GetCurSel(), 0); }},
        {"drop-down list: a letter selects by its first character", true, true, Focused,
         [&] { key(Qt::Key_D); }, {"list:SELCHANGE"}, [&] { EXPECT_EQ(listBox.GetWindowText(), "delta"); }},
        {"drop-down list: End", true, true, Focused, [&] { key(Qt::Key_End); }, {"list:SELCHANGE"},
         [&] { EXPECT_EQ(listBox.GetCurSel(), 5); }},
        {"drop-down list: Enter", true, true, Dropped, [&] { key(Qt::Key_Return); },
         {"list:SELENDOK", "list:CLOSEUP"}, {}},
        {"drop-down list: losing the focus", true, true, Dropped, [&] { box.SetFocus(); },
         {"list:SELENDCANCEL", "list:CLOSEUP", "list:KILLFOCUS", "SETFOCUS"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CComboBox& b = c.onList ? listBox : box;
        FocusOther();
        frame->other.presses = 0;
        b.SetExtendedUI(c.extended);
        b.SetCurSel(1);
        if (c.start != Unfocused) b.SetFocus();
        if (c.start == Dropped) b.ShowDropDown();
        MessageQueue::Instance().ProcessAll();
        g_log.clear();
        c.act();
        MessageQueue::Instance().ProcessAll();
        EXPECT_EQ(g_log, c.log);
        if (c.check) c.check();
        b.ShowDropDown(FALSE);
    }
}

} // namespace
