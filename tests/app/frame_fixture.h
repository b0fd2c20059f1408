// Board windows whose frames log every command that reaches the frame window (posted,
// sent or routed), on a manual timer clock, with the main window active so that focus and
// real key and mouse input work offscreen.
#pragma once

#include "app_fixture.h"

#include "framework/Accelerators.h"
#include "framework/DocTemplate.h"
#include "framework/FrameWnd.h"
#include "framework/MDIChildWnd.h"
#include "framework/ToolBar.h"
#include "framework/WinApp.h"

#include "framework/ToolBarButton.h"
#include <QAbstractItemView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <string>
#include <vector>

class CommandLogFrame : public CChildFrame {
public:
    std::vector<UINT> m_commands;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && lParam == 0) m_commands.push_back(LOWORD(wParam));
        return CChildFrame::WindowProc(message, wParam, lParam);
    }
    // Stands in for the view's operation handlers where the view has none yet, so that their
    // buttons stay enabled; a view that handles them takes them first.
    bool OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra) override {
        if (CChildFrame::OnCmdMsg(nID, nCode, extra)) return true;
        if (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) return false;
        return IsViewOperation(nID) && nID != ID_OPERAND_PLACEHOLDER && nCode == CN_COMMAND;
    }
    static bool IsViewOperation(UINT id) {
        return (id >= ID_OP_ADD && id <= ID_OP_MOD && id != IDC_OPERAND_COMBO &&
                id != IDC_FEN_COMBO) ||
               id == ID_UNARY_NEGATE || id == ID_UNARY_INCREMENT || id == ID_UNARY_DECREMENT ||
               (id >= ID_SHIFT_RIGHT_1 && id <= ID_SHIFT_LEFT_8) || id == ID_BOARD_SET_ALL ||
               id == ID_OPERAND_PLACEHOLDER;
    }
    // The commands that run an operation in the view: the internal codes and the commands
    // that the timer repeats.
    std::vector<UINT> Operations() const {
        std::vector<UINT> ops;
        for (UINT id : m_commands)
            if (IsViewOperation(id) || id == ID_OP_FEN_SELECTED) ops.push_back(id);
        return ops;
    }
};

class FrameTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        InstallKeyPath();
        MessageQueue::Instance().UseManualClock();
        command(ID_WINDOW_CLOSE_ALL);
        m_template = new CMultiDocTemplate(IDR_BOARDTYPE, RuntimeClassOf<CTavikDoc>("CTavikDoc"),
                                           RuntimeClassOf<CommandLogFrame>("CChildFrame"),
                                           RuntimeClassOf<CTavikView>("CTavikView"));
        m_app->AddDocTemplate(m_template);
        m_app->m_pDocTemplate = m_template;
        main()->Widget()->resize(1200, 900);
        m_doc = OpenBoard();
        QApplication::setActiveWindow(main()->Widget());
        Pump();
        frame()->m_commands.clear();
    }

    CTavikDoc* OpenBoard() {
        auto* doc = static_cast<CTavikDoc*>(m_template->OpenDocumentFile(""));
        // Wide enough to show the whole operand bar with its slider.
        static_cast<CMDIChildWnd*>(doc->Views().front()->GetParentFrame())
            ->SubWindow()
            ->resize(760, 560);
        Pump();
        return doc;
    }
    // A second board window of the document (Window > New Window).
    CommandLogFrame* NewWindow(CTavikDoc* doc) {
        main()->MDIActivate(static_cast<CMDIChildWnd*>(doc->Views().front()->GetParentFrame()));
        command(ID_WINDOW_NEW);
        return static_cast<CommandLogFrame*>(main()->MDIGetActive());
    }
    CommandLogFrame* frame(CTavikDoc* doc = nullptr, std::size_t view = 0) const {
        return static_cast<CommandLogFrame*>(
            (doc ? doc : m_doc)->Views().at(view)->GetParentFrame());
    }
    CComboBox& combo() const { return frame()->m_wndOperandCombo; }
    QLineEdit* edit() const { return combo().EditWidget(); }
    CView* view() const { return m_doc->Views().front(); }

    void FocusView() {
        QApplication::setActiveWindow(main()->Widget());
        view()->SetFocus();
        Pump();
        ASSERT_EQ(QApplication::focusWidget(), view()->Widget());
    }
    // Presses and releases a key at the focus window, as real input arrives.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QGuiApplication::focusWindow(), key, mods);
        Pump();
    }
    void Type(const char* text) {
        for (const char* c = text; *c; ++c) {
            QTest::keyClick(QGuiApplication::focusWindow(), *c);
            Pump();
        }
    }
    // Clicks at a point of a widget through its top-level window, after the command-state
    // updates that idle time runs.
    void Click(QWidget* w, QPoint at) {
        main()->OnIdleUpdateCmdUI();
        for (CMDIChildWnd* child : main()->Children())
            child->OnIdleUpdateCmdUI();
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {},
                          w->mapTo(w->window(), at));
        Pump();
    }
    void ClickButton(CToolBar& bar, UINT id) {
        ToolBarButton* b = bar.Button(bar.CommandToIndex(id));
        ASSERT_NE(b, nullptr);
        Click(b, QPoint(5, b->height() / 2));
    }
    void ClickArrow(CToolBar& bar, UINT id) {
        ToolBarButton* b = bar.Button(bar.CommandToIndex(id));
        ASSERT_NE(b, nullptr);
        Click(b, QPoint(b->width() - 3, b->height() / 2));
    }
    // Clicks the item's row in the shown operand list.
    void ClickItem(int row) {
        auto* list = static_cast<QAbstractItemView*>(combo().ListWidget());
        ASSERT_TRUE(list->isVisible());
        list->scrollTo(list->model()->index(row, 0));
        const QRect r = list->visualRect(list->model()->index(row, 0));
        ASSERT_FALSE(r.isEmpty());
        Click(list, list->viewport()->mapTo(list, r.center()));
    }
    void Advance(int ms) {
        MessageQueue::Instance().AdvanceClock(ms);
        Pump();
    }
    // Lets time pass a millisecond at a time, so that no tick is skipped.
    void Run(int ms) {
        for (int i = 0; i < ms; ++i) {
            MessageQueue::Instance().AdvanceClock(1);
            MessageQueue::Instance().ProcessAll();
        }
        Pump();
    }
    // Runs the command-state updates of the bar's frame, as idle time does.
    static void IdleUpdate(CToolBar& bar) {
        static_cast<CFrameWnd*>(bar.GetParent())->OnIdleUpdateCmdUI();
    }
    static bool Checked(CToolBar& bar, UINT id) {
        IdleUpdate(bar);
        return bar.IsChecked(bar.CommandToIndex(id));
    }
    static bool Enabled(CToolBar& bar, UINT id) {
        IdleUpdate(bar);
        return bar.IsEnabled(bar.CommandToIndex(id));
    }
    // Clicks the item with the text in the shown operand list.
    void ClickItem(const char* text) {
        const int row = combo().FindStringExact(-1, text);
        ASSERT_NE(row, CB_ERR) << text;
        ClickItem(row);
    }
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        items.reserve(static_cast<std::size_t>(combo().GetCount()));
        for (int i = 0; i < combo().GetCount(); ++i)
            items.push_back(combo().GetLBText(i));
        return items;
    }

    CMultiDocTemplate* m_template = nullptr;
    CTavikDoc* m_doc = nullptr;
};
