// The board window's bars and controls as it is created, the speed slider, and the FEN box.
#include "frame_fixture.h"

#include "framework/MDIChildWnd.h"
#include "framework/ToolBar.h"

#include <QAccessible>
#include <QMainWindow>
#include <QMenu>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <map>

namespace {

CRect itemRect(CToolBar& bar, UINT id) {
    CRect r;
    bar.GetItemRect(bar.CommandToIndex(id), &r);
    return r;
}
CRect geometry(const QWidget* w) {
    return CRect(w->x(), w->y(), w->x() + w->width(), w->y() + w->height());
}

TEST_F(FrameTest, CreationLaysEveryControlOverItsSlot) {
    CommandLogFrame* f = frame();
    CToolBar& bar = f->m_wndOperandBar;
    EXPECT_EQ(bar.GetStyle(), 0x50002834u);
    EXPECT_EQ(f->m_wndFenBar.GetStyle(), 0x50001434u);
    EXPECT_EQ(f->MainWindow()->toolBarArea(bar.Bar()), Qt::TopToolBarArea);
    EXPECT_EQ(f->MainWindow()->toolBarArea(f->m_wndFenBar.Bar()), Qt::LeftToolBarArea);
    for (CToolBar* b : {&bar, &f->m_wndFenBar}) {
        EXPECT_EQ(b->GetDlgCtrlID(), AFX_IDW_TOOLBAR);
        EXPECT_EQ(b->GetExtendedStyle(), TBSTYLE_EX_DRAWDDARROWS);
        EXPECT_FALSE(b->Bar()->isMovable());
    }
    EXPECT_TRUE(bar.GetButtonStyle(bar.CommandToIndex(ID_BINARY_ASSIGN)) & TBSTYLE_DROPDOWN);

    // The operand box runs from its slot to the end slot; 220 pixels with its list.
    const CRect slot = itemRect(bar, IDC_OPERAND_COMBO),
                end = itemRect(bar, ID_OPERAND_PLACEHOLDER_END);
    EXPECT_EQ(slot, CRect(33, 4, 56, 27));
    EXPECT_EQ(end.right, 263);
    CComboBox& box = f->m_wndOperandCombo;
    EXPECT_EQ(box.Widget()->parentWidget(), bar.Bar());
    EXPECT_EQ(box.GetDlgCtrlID(), IDC_OPERAND_COMBO);
    EXPECT_EQ(box.GetStyle(), 0x50200002u);
    EXPECT_EQ(geometry(box.Widget()).left, 33);
    EXPECT_EQ(geometry(box.Widget()).right, 263);
    EXPECT_EQ(geometry(box.Widget()).top, 4);
    CRect dropped;
    box.GetDroppedControlRect(&dropped);
    EXPECT_EQ(dropped.Height(), 220);
    EXPECT_EQ(dropped.Width(), 280);
    EXPECT_TRUE(box.GetExtendedUI());
    EXPECT_EQ(box.GetFont(), &m_app->m_font);

    // The FEN box over slot 111 of the left bar, 320 pixels with its list, two entries.
    CComboBox& fen = f->m_wndFenCombo;
    const CRect fenSlot = itemRect(f->m_wndFenBar, IDC_FEN_COMBO);
    EXPECT_EQ(fenSlot, CRect(4, 252, 28, 275));
    EXPECT_EQ(fen.Widget()->parentWidget(), f->m_wndFenBar.Bar());
    EXPECT_EQ(fen.GetStyle(), 0x50200003u);
    EXPECT_EQ(geometry(fen.Widget()).left, 4);
    EXPECT_EQ(geometry(fen.Widget()).top, 252);
    fen.GetDroppedControlRect(&dropped);
    EXPECT_EQ(dropped.Height(), 320);
    EXPECT_EQ(dropped.Width(), 480);
    EXPECT_TRUE(f->m_bFenCombo);
    EXPECT_EQ(fen.EditWidget(), nullptr);
    ASSERT_EQ(fen.GetCount(), 2);
    EXPECT_EQ(fen.GetLBText(0), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - KQkq");
    EXPECT_EQ(fen.GetLBText(1), "Clear local Fen");

    // The slider: 12 pixels right of its slot's left edge, 80 past its right, 2 short, as the
    // slot stood before Assign got its arrow; the arrow has moved the slot on since.
    EXPECT_EQ(itemRect(bar, ID_AUTO_SPEED), CRect(569, 4, 592, 27));
    EXPECT_EQ(geometry(f->m_wndSpeedSlider.Widget()), CRect(569, 4, 660, 25));
    EXPECT_EQ(f->m_wndSpeedSlider.GetStyle(), 0x50040001u);
    int lo = 0, hi = 0;
    f->m_wndSpeedSlider.GetRange(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 799);
    EXPECT_EQ(f->m_wndSpeedSlider.GetPos(), 401);
    EXPECT_EQ(f->m_wndSpeedSlider.GetTicFreq(), 100);
    EXPECT_EQ(f->m_nSpeed, 399);

    EXPECT_TRUE(Checked(bar, ID_TYPE_INT64));
    EXPECT_FALSE(Checked(bar, ID_TYPE_FLOAT));
}

// The slider's rule starts from its slot as the bar stands when the slider is placed, before
// Assign gets its arrow: at the bar's pitch (23-pixel buttons, 6-pixel separators, from x 4)
// the slot is the 24th button, after four separators. The arrow moves the slot on later;
// the slider stays.
TEST_F(FrameTest, TheSliderStandsWhereItsRuleTakesItFromTheSlotAtThatMoment) {
    CToolBar& bar = frame()->m_wndOperandBar;
    const int buttonsBefore = 23, separatorsBefore = 4;
    const CRect slotThen(4 + 23 * buttonsBefore + 6 * separatorsBefore, 4,
                         4 + 23 * (buttonsBefore + 1) + 6 * separatorsBefore, 27);
    EXPECT_EQ(slotThen, CRect(557, 4, 580, 27));
    // Every item before the slot keeps the pitch but Assign, which the arrow widens.
    const int arrow = itemRect(bar, ID_BINARY_ASSIGN).Width() - 23;
    EXPECT_GT(arrow, 0);
    EXPECT_EQ(itemRect(bar, ID_AUTO_SPEED),
              CRect(slotThen.left + arrow, 4, slotThen.right + arrow, 27));
    EXPECT_EQ(itemRect(bar, ID_AUTO_REPEAT).right, itemRect(bar, ID_AUTO_SPEED).left);
    const CRect slider = geometry(frame()->m_wndSpeedSlider.Widget());
    EXPECT_EQ(slider,
              CRect(slotThen.left + 12, slotThen.top, slotThen.right + 80, slotThen.bottom - 2));
}

// The bars' tooltips and fly-by prompts cover the controls laid on them: the mouse over the
// operand box (its edit field and arrow too), the FEN box or the slider.
TEST_F(FrameTest, TheControlsShowTheirTooltipsAndPromptsUnderTheMouse) {
    CommandLogFrame* f = frame();
    const std::string operandTip = "Choose/Assign Operand [Ctrl Down] / [F2] ",
                      operandPrompt =
                          "Select a Bitboard as Second Operand [Ctrl Down]  - [F2]  Assignment";
    const std::string fenTip = "Choose from Fen-Clipboard [Alt F]",
                      fenPrompt = "Choose from Fen-Clipboard  [Alt F]";
    const struct {
        const char* name;
        QWidget* widget;
        std::string tooltip, prompt;
    } cases[] = {
        {"operand box's edit field", f->m_wndOperandCombo.EditWidget(), operandTip, operandPrompt},
        {"operand box's arrow", f->m_wndOperandCombo.ButtonWidget(), operandTip, operandPrompt},
        {"FEN box", f->m_wndFenCombo.Widget(), fenTip, fenPrompt},
        {"speed slider", f->m_wndSpeedSlider.Slider(), "Animation Speed",
         "Auto-Operand Animation Speed"},
    };
    QWidget* elsewhere = view()->Widget();
    QWindow* window = main()->Widget()->windowHandle();
    const auto moveTo = [&](QWidget* w, QPoint at) {
        QTest::mouseMove(window, w->mapTo(main()->Widget(), at));
        Pump();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.widget && c.widget->isVisible());
        moveTo(elsewhere, QPoint(5, 5));
        ASSERT_EQ(main()->m_wndStatusBar.GetPaneText(0), "ready");
        const QPoint at(c.widget->width() / 2, c.widget->height() / 2);
        moveTo(c.widget, at);
        const QWidget* hit = QApplication::widgetAt(c.widget->mapToGlobal(at));
        ASSERT_TRUE(hit == c.widget || c.widget->isAncestorOf(hit));
        EXPECT_EQ(main()->m_wndStatusBar.GetPaneText(0), c.prompt);
        // The tooltip shows what the window system's tooltip of the bar would.
        QHelpEvent help(QEvent::ToolTip, at, c.widget->mapToGlobal(at));
        QApplication::sendEvent(c.widget, &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text().toStdString(), c.tooltip);
        QToolTip::hideText();
        moveTo(elsewhere, QPoint(5, 5));
        EXPECT_EQ(main()->m_wndStatusBar.GetPaneText(0), "ready");
    }
}

// The window system's keys of every board window: Ctrl+F6 and Ctrl+Shift+F6 step through
// the windows, Ctrl+F4 closes the active one, whether the view, the operand box or the FEN
// box has the focus.
TEST_F(FrameTest, TheWindowKeysWorkFromTheViewAndBothBoxes) {
    OpenBoard();
    OpenBoard();
    const auto focusIn = [this](const char* where) {
        auto* child = static_cast<CChildFrame*>(main()->MDIGetActive());
        ASSERT_NE(child, nullptr);
        const std::string w = where;
        if (w == "view") {
            QApplication::setActiveWindow(main()->Widget());
            child->GetActiveView()->SetFocus();
            Pump();
        } else if (w == "operand box") {
            Click(child->m_wndOperandCombo.EditWidget(), QPoint(5, 5));
        } else {
            child->m_wndFenCombo.SetFocus();
            Pump();
        }
        const QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus && child->SubWindow()->isAncestorOf(focus)) << where;
    };
    for (const char* where : {"view", "operand box", "FEN box"}) {
        SCOPED_TRACE(where);
        const std::vector<CMDIChildWnd*> windows = main()->Children();
        ASSERT_EQ(windows.size(), 3u);
        CMDIChildWnd* start = main()->MDIGetActive();
        std::vector<CMDIChildWnd*> visited{start};
        for (int i = 0; i < 3; ++i) {
            focusIn(where);
            Key(Qt::Key_F6, Qt::ControlModifier);
            visited.push_back(main()->MDIGetActive());
        }
        EXPECT_EQ(visited.back(), start) << "three steps come round";
        EXPECT_TRUE(std::is_permutation(visited.begin() + 1, visited.end(), windows.begin()));
        focusIn(where);
        Key(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(main()->MDIGetActive(), visited[2]) << "back one step";
        focusIn(where);
        Key(Qt::Key_F6, Qt::ControlModifier);
        EXPECT_EQ(main()->MDIGetActive(), start);
        // F6 and Shift+F6 stay the pane commands' keys, which move nothing here.
        for (const Qt::KeyboardModifiers mods :
             {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            focusIn(where);
            Key(Qt::Key_F6, mods);
            EXPECT_EQ(main()->MDIGetActive(), start);
        }
        // Ctrl+F4 closes the active window and leaves the other two.
        focusIn(where);
        Key(Qt::Key_F4, Qt::ControlModifier);
        const std::vector<CMDIChildWnd*> left = main()->Children();
        EXPECT_EQ(left.size(), 2u);
        EXPECT_EQ(documents().size(), 2u) << "its document closes with it";
        EXPECT_EQ(std::find(left.begin(), left.end(), start), left.end());
        if (left.size() == 2u) OpenBoard();
    }
}

// The window menu names the keys and shows the framework's prompts while the mouse is over
// its items; Next activates the next window.
TEST_F(FrameTest, TheWindowMenuShowsThePromptsAndNamesTheKeys) {
    OpenBoard();
    CMDIChildWnd* start = main()->MDIGetActive();
    QMdiSubWindow* sub = start->SubWindow();
    QMenu* menu = sub->systemMenu();
    // Close and Next come with the first opening, once.
    EXPECT_EQ(menu->actions().size(), 5);
    for (int open = 0; open < 2; ++open) {
        sub->showSystemMenu();
        Pump();
        menu->hide();
        Pump();
    }
    sub->showSystemMenu();
    Pump();
    ASSERT_TRUE(menu->isVisible());
    const struct {
        const char* text;
        const char* prompt;
    } items[] = {
        {"&Restore", "Restore the window to normal size"},
        {"&Move", "Change the window position"},
        {"&Size", "Change the window size"},
        {"Mi&nimize", "Reduce the window to an icon"},
        {"Ma&ximize", "Enlarge the window to full size"},
        {"&Close\tCtrl+F4", "Close the active window and prompts to save the documents"},
        {"Nex&t\tCtrl+F6", "Switch to the next document window"},
    };
    std::vector<QAction*> actions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) actions.push_back(a);
    ASSERT_EQ(actions.size(), std::size(items));
    for (std::size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(items[i].text);
        EXPECT_EQ(actions[i]->text().toStdString(), items[i].text);
        EXPECT_TRUE(actions[i]->shortcut().isEmpty()) << "the key path owns the keys";
        QTest::mouseMove(menu->windowHandle(), menu->actionGeometry(actions[i]).center());
        Pump();
        EXPECT_EQ(main()->m_wndStatusBar.GetPaneText(0), items[i].prompt);
    }
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {},
                      menu->actionGeometry(actions.back()).center());
    Pump();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_NE(main()->MDIGetActive(), start);
    EXPECT_EQ(main()->m_wndStatusBar.GetPaneText(0), "ready");
}

TEST_F(FrameTest, TheSliderSetsTheSpeedAsItMoves) {
    QSlider* slider = frame()->m_wndSpeedSlider.Slider();
    slider->setFocus(Qt::MouseFocusReason);
    Pump();
    const struct {
        Qt::Key key;
        int pos, speed;
    } steps[] = {{Qt::Key_Home, 1, 799},
                 {Qt::Key_Right, 2, 798},
                 {Qt::Key_End, 799, 1},
                 {Qt::Key_Left, 798, 2}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pos);
        Key(s.key);
        EXPECT_EQ(frame()->m_wndSpeedSlider.GetPos(), s.pos);
        EXPECT_EQ(frame()->m_nSpeed, s.speed);
    }
}

TEST_F(FrameTest, AltFOpensTheFenBoxAndAChoicePostsItToTheView) {
    FocusView();
    Key(Qt::Key_F, Qt::AltModifier);
    CComboBox& fen = frame()->m_wndFenCombo;
    EXPECT_TRUE(fen.GetDroppedState());
    EXPECT_EQ(CWnd::GetFocus(), &fen);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_EQ(frame()->m_strFen, "Clear local Fen");
    EXPECT_EQ(frame()->Operations(), std::vector<UINT>{ID_OP_FEN_SELECTED});
    EXPECT_EQ(QApplication::focusWidget(), view()->Widget());
}

TEST_F(FrameTest, APastedFenIsListedOnceAtTheTopAndOnlyWithAFenBox) {
    CComboBox& fen = frame()->m_wndFenCombo;
    fen.SetCurSel(1);
    frame()->AddFenEntry("8/8/8/8/8/8/8/8");
    frame()->AddFenEntry("8/8/8/8/8/8/8/8");
    ASSERT_EQ(fen.GetCount(), 3);
    EXPECT_EQ(fen.GetLBText(0), "8/8/8/8/8/8/8/8");
    EXPECT_EQ(fen.GetLBText(fen.GetCurSel()), "Clear local Fen");
    // A frame without the FEN box lists nothing, and Alt+F does nothing.
    frame()->m_bFenCombo = false;
    frame()->AddFenEntry("k7/8/8/8/8/8/8/K7");
    EXPECT_EQ(fen.GetCount(), 3);
    FocusView();
    Key(Qt::Key_F, Qt::AltModifier);
    EXPECT_FALSE(fen.GetDroppedState());
    EXPECT_EQ(QApplication::focusWidget(), view()->Widget());
}

// Counts, per object, the interfaces that had to be made for it, leaving the making to the
// factories installed before it.
std::map<QObject*, int>* accessibilityMade = nullptr;
QAccessibleInterface* countingFactory(const QString&, QObject* object) {
    if (accessibilityMade) ++(*accessibilityMade)[object];
    return nullptr;
}

} // namespace

TEST_F(FrameTest, AShownWindowHoldsNoAccessibilityInterfacesWhileNoToolListens) {
    ASSERT_FALSE(QAccessible::isActive());
    std::map<QObject*, int> made;
    accessibilityMade = &made;
    QAccessible::installFactory(countingFactory);
    CTavikDoc* doc = OpenBoard();
    Pump();
    QMdiSubWindow* sub =
        static_cast<CMDIChildWnd*>(doc->Views().front()->GetParentFrame())->SubWindow();
    QList<QWidget*> widgets = sub->findChildren<QWidget*>();
    widgets.push_back(sub);
    ASSERT_GT(made.size(), 0u); // showing did make them
    made.clear();
    // Nothing watches the end of a bar's buttons: a watch kept for a dropped interface would
    // cost as much as the interface.
    struct SignalReceivers : QObject {
        using QObject::receivers;
    };
    int (QObject::*receivers)(const char*) const = &SignalReceivers::receivers;
    int watched = 0, buttons = 0;
    for (ToolBarButton* b : sub->findChildren<ToolBarButton*>()) {
        ++buttons;
        if ((b->*receivers)(SIGNAL(destroyed(QObject*))) != 0) ++watched;
    }
    EXPECT_GT(buttons, 0);
    EXPECT_EQ(watched, 0) << "of " << buttons << " buttons";
    // An interface kept since the window was shown would be found without making one.
    int kept = 0;
    for (QWidget* w : widgets) {
        QAccessible::queryAccessibleInterface(w);
        if (made[w] == 0) ++kept;
    }
    QAccessible::removeFactory(countingFactory);
    accessibilityMade = nullptr;
    EXPECT_EQ(kept, 0) << "of " << widgets.size() << " widgets";
}

TEST_F(FrameTest, EveryWindowSharesTheStyleIconsOfItsMenuAndBars) {
    const auto subOf = [](CTavikDoc* d) {
        return static_cast<CMDIChildWnd*>(d->Views().front()->GetParentFrame())->SubWindow();
    };
    CTavikDoc* other = OpenBoard();
    Pump();
    QMdiSubWindow* first = subOf(m_doc);
    QMdiSubWindow* second = subOf(other);
    // The icons of the sub-window's own items in its menu.
    const QList<QAction*> a = first->systemMenu()->actions();
    const QList<QAction*> b = second->systemMenu()->actions();
    ASSERT_EQ(a.size(), b.size());
    int icons = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i]->icon().isNull()) continue;
        ++icons;
        EXPECT_EQ(a[i]->icon().cacheKey(), b[i]->icon().cacheKey()) << a[i]->text().toStdString();
    }
    EXPECT_GE(icons, 3); // Restore, Minimize, Maximize
    // The extension button of each bar.
    const auto extensions = [](QMdiSubWindow* sub) {
        std::vector<qint64> keys;
        for (QToolBar* bar : sub->findChildren<QToolBar*>())
            for (QToolButton* own : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
                keys.push_back(own->icon().cacheKey());
        return keys;
    };
    const std::vector<qint64> mine = extensions(first);
    EXPECT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine, extensions(second));
}
