// When operations run: the binary commands, the drop-down arrows of the frame's and the
// main frame's bars, and the timer that highlights and repeats, on the manual clock.
#include "frame_fixture.h"

#include "framework/ToolBar.h"

#include <QMenu>
#include <QTimer>

#include <functional>

namespace {

// The tests expect this placeholder id in m_nCommand and m_nLastCommand wherever no command is
// set. It is a real command id and not 0, so a repetition with nothing recorded can still post it,
// as one row of StateTable expects.
constexpr UINT None = ID_OPERAND_PLACEHOLDER;

// The binary and unary bars belong to the main window and act on its active frame, while the
// operand bar belongs to the frame itself. Tests with several windows must therefore activate a
// frame before they click a main bar.
class AutoTest : public FrameTest {
protected:
    // The base fixture must run first because it provides the frame. A valid operand lets a binary
    // button run at once; without one the click would drop the operand list and wait.
    void SetUp() override {
        FrameTest::SetUp();
        frame()->SetOperandFromText("0x0F0F0F0F0F0F0F0F");
        FocusView();
    }
    CToolBar& binaryBar() { return main()->m_wndBinaryBar; }
    CToolBar& unaryBar() { return main()->m_wndUnaryBar; }
    CToolBar& operandBar() { return frame()->m_wndOperandBar; }
    // Timers are looked up by window and id together, and the ids are command codes. The tests
    // read a period of 0 as "no such timer".
    UINT TimerPeriod(UINT id) const {
        return MessageQueue::Instance().TimerPeriod(frame()->m_hWnd, id);
    }
    // Reading also empties the log, so each call returns only what was logged since the previous
    // one. Tests also call it just to discard what their setup posted.
    std::vector<UINT> Ops() {
        std::vector<UINT> ops = frame()->Operations();
        frame()->m_commands.clear();
        return ops;
    }
};

// Pairs a button's command with the operation code that the frame logs and uses as its timer id.
// The order matters: the division by zero test picks Div and Mod as entries 4 and 5.
const struct Binary {
    UINT command, code;
} Binaries[] = {
    {ID_BINARY_ASSIGN, ID_OP_ASSIGN}, {ID_BINARY_ADD, ID_OP_ADD}, {ID_BINARY_SUB, ID_OP_SUB},
    {ID_BINARY_MUL, ID_OP_MUL},       {ID_BINARY_DIV, ID_OP_DIV}, {ID_BINARY_MOD, ID_OP_MOD},
    {ID_BINARY_MULH, ID_OP_MULH},     {ID_BINARY_AND, ID_OP_AND}, {ID_BINARY_ANDNOT, ID_OP_ANDNOT},
    {ID_BINARY_OR, ID_OP_OR},         {ID_BINARY_XOR, ID_OP_XOR},
};

TEST_F(AutoTest, EveryBinaryButtonRunsItsCodeAtOnceAndStaysChecked320Ms) {
    for (const Binary& b : Binaries) {
        SCOPED_TRACE(b.command);
        ClickButton(binaryBar(), b.command);
        EXPECT_EQ(Ops(), std::vector<UINT>{b.code});
        EXPECT_EQ(frame()->m_nCommand, b.code);
        EXPECT_EQ(frame()->m_nTimerId, b.code);
        EXPECT_EQ(TimerPeriod(b.code), 320u);
        EXPECT_TRUE(Checked(binaryBar(), b.command));
        // The check must survive 319 ms and fall at exactly 320, so the two steps pin the limit
        // from both sides.
        Advance(319);
        EXPECT_TRUE(Checked(binaryBar(), b.command));
        Advance(1);
        EXPECT_FALSE(Checked(binaryBar(), b.command));
        EXPECT_EQ(frame()->m_nCommand, None);
        // The end of the highlight is what records the command as the last one, and Auto-Repeat
        // later picks it up from there.
        EXPECT_EQ(frame()->m_nLastCommand, b.code);
        EXPECT_EQ(frame()->m_nTimerId, 0u);
        EXPECT_EQ(TimerPeriod(b.code), 0u);
        EXPECT_FALSE(frame()->m_bAutoActive);
        // The tick that ends the highlight must not post the command a second time.
        EXPECT_TRUE(Ops().empty());
    }
}

TEST_F(AutoTest, WithoutFixOperandOrAValidOperandTheCommandWaitsForAChoice) {
    // A command runs at once only with a valid operand and, except for Assign, with Fix Operand
    // on. In every other combination it drops the list and waits.
    const struct {
        const char* name;
        bool fix, valid;
        UINT command, code;
        bool atOnce;
    } cases[] = {
        {"Add, fixed operand", true, true, ID_BINARY_ADD, ID_OP_ADD, true},
        {"Add, Fix Operand off", false, true, ID_BINARY_ADD, ID_OP_ADD, false},
        {"Add, no operand", true, false, ID_BINARY_ADD, ID_OP_ADD, false},
        {"Xor, Fix Operand off", false, true, ID_BINARY_XOR, ID_OP_XOR, false},
        {"Assign ignores Fix Operand", false, true, ID_BINARY_ASSIGN, ID_OP_ASSIGN, true},
        {"Assign, no operand", true, false, ID_BINARY_ASSIGN, ID_OP_ASSIGN, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FocusView();
        // An at-once row leaves its 320 ms highlight running; 400 ms lets it expire before the
        // next row starts.
        Advance(400);
        Ops();
        frame()->m_bFixOperand = c.fix;
        frame()->m_bOperandValid = c.valid;
        ClickButton(binaryBar(), c.command);
        if (c.atOnce) {
            EXPECT_EQ(Ops(), std::vector<UINT>{c.code});
            EXPECT_FALSE(combo().GetDroppedState());
            continue;
        }
        // Waiting means that nothing has been posted yet, although m_nCommand already holds the
        // code that the choice will run.
        EXPECT_TRUE(Ops().empty());
        EXPECT_TRUE(combo().GetDroppedState());
        EXPECT_TRUE(frame()->m_bCommandPending);
        EXPECT_EQ(frame()->m_nCommand, c.code);
        ClickItem("0x0000000000FF0000");
        EXPECT_EQ(frame()->m_operand, 0x0000000000FF0000u);
        EXPECT_EQ(Ops(), std::vector<UINT>{c.code}) << "runs once";
        // A command run by choosing an item goes straight back to none, with no highlight to wait
        // for.
        EXPECT_EQ(frame()->m_nCommand, None);
        // Choosing an operand fills it in but must not switch Fix Operand on or off as a side
        // effect.
        EXPECT_EQ(frame()->m_bFixOperand, c.fix);
        // A full second covers both the highlight and the repeat periods, so a stray timer left by
        // the choice would show up here as a second run.
        Advance(1000);
        EXPECT_TRUE(Ops().empty());
    }
}

TEST_F(AutoTest, DropDownArrowsOfEveryBar) {
    // Both are filled by the closer timer while ClickArrow is still inside the popup's menu loop,
    // and are read by the Set All check afterwards.
    QPoint popupAt;
    QStringList popupItems;
    const struct {
        const char* name;
        // Returns the bar by reference. The lambdas need their explicit return type, since a
        // deduced one would drop the reference and try to return a copy of the bar.
        std::function<CToolBar&()> bar;
        UINT button;
        std::function<void()> check;
    } cases[] = {
        {"Negate negates once", [&]() -> CToolBar& { return unaryBar(); }, ID_UNARY_NEGATE,
         [&] {
             EXPECT_EQ(Ops(), std::vector<UINT>{ID_UNARY_NEGATE});
             // Negating repeatedly would only flip back and forth, so this arrow is a single run:
             // no animation and no timer.
             EXPECT_FALSE(frame()->m_bAutoActive);
             EXPECT_EQ(frame()->m_nTimerId, 0u);
         }},
        {"Increment animates", [&]() -> CToolBar& { return unaryBar(); }, ID_UNARY_INCREMENT,
         [&] {
             EXPECT_TRUE(frame()->m_bAutoActive);
             EXPECT_EQ(frame()->m_nCommand, ID_UNARY_INCREMENT);
             // The first repetition comes after 50 ms whatever the speed; the speed's own period
             // takes over from the first tick.
             EXPECT_EQ(TimerPeriod(ID_UNARY_INCREMENT), 50u);
             EXPECT_TRUE(Checked(unaryBar(), ID_UNARY_INCREMENT));
         }},
        {"Decrement animates", [&]() -> CToolBar& { return unaryBar(); }, ID_UNARY_DECREMENT,
         [&] {
             EXPECT_EQ(frame()->m_nCommand, ID_UNARY_DECREMENT);
             EXPECT_TRUE(Checked(unaryBar(), ID_UNARY_DECREMENT));
         }},
        {"shr 1 animates", [&]() -> CToolBar& { return unaryBar(); }, ID_SHIFT_RIGHT_1,
         [&] { EXPECT_EQ(frame()->m_nCommand, ID_SHIFT_RIGHT_1); }},
        {"shl 1 animates", [&]() -> CToolBar& { return unaryBar(); }, ID_SHIFT_LEFT_1,
         [&] { EXPECT_EQ(frame()->m_nCommand, ID_SHIFT_LEFT_1); }},
        {"right 8 animates", [&]() -> CToolBar& { return unaryBar(); }, ID_SHIFT_RIGHT_8,
         [&] { EXPECT_EQ(frame()->m_nCommand, ID_SHIFT_RIGHT_8); }},
        {"left 8 animates", [&]() -> CToolBar& { return unaryBar(); }, ID_SHIFT_LEFT_8,
         [&] {
             EXPECT_EQ(frame()->m_nCommand, ID_SHIFT_LEFT_8);
             EXPECT_FALSE(Checked(unaryBar(), ID_SHIFT_LEFT_8)) << "shifts show no check";
         }},
        {"Set All opens the Constants popup", [&]() -> CToolBar& { return unaryBar(); },
         ID_BOARD_SET_ALL,
         [&] {
             EXPECT_EQ(popupItems, (QStringList{"Pi", "e"}));
             CRect rect;
             // The button's rectangle comes back in the bar's client coordinates, so it has to be
             // converted to the screen before it is compared with the popup's position. The popup
             // hangs from the button's bottom left corner.
             unaryBar().SendMessage(TB_GETRECT, ID_BOARD_SET_ALL, reinterpret_cast<LPARAM>(&rect));
             unaryBar().ClientToScreen(&rect);
             EXPECT_EQ(popupAt, QPoint(rect.left, rect.bottom));
             // The popup was closed without a choice, so nothing may be posted and the word stays
             // 0.
             EXPECT_TRUE(Ops().empty());
             EXPECT_EQ(m_doc->m_bitboard, 0u);
         }},
        {"Add lets the user choose", [&]() -> CToolBar& { return binaryBar(); }, ID_BINARY_ADD,
         [&] {
             // The operand is valid and Fix Operand is on here, so the button itself would run at
             // once; its arrow asks for an operand all the same.
             EXPECT_TRUE(Ops().empty());
             EXPECT_TRUE(combo().GetDroppedState());
             EXPECT_TRUE(frame()->m_bCommandPending);
             EXPECT_EQ(frame()->m_nCommand, ID_OP_ADD);
             EXPECT_TRUE(frame()->m_bFixOperand) << "Fix Operand keeps its setting";
         }},
        {"the main bar's Assign lets the user choose", [&]() -> CToolBar& { return binaryBar(); },
         ID_BINARY_ASSIGN,
         [&] {
             EXPECT_TRUE(combo().GetDroppedState());
             EXPECT_EQ(frame()->m_nCommand, ID_OP_ASSIGN);
             EXPECT_TRUE(frame()->m_bCommandPending);
         }},
        {"the frame's Assign lets the user choose", [&]() -> CToolBar& { return operandBar(); },
         ID_BINARY_ASSIGN,
         [&] {
             EXPECT_TRUE(combo().GetDroppedState());
             EXPECT_EQ(frame()->m_nCommand, ID_OP_ASSIGN);
             EXPECT_TRUE(frame()->m_bCommandPending);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FocusView();
        // Ends the animation that the previous row may have started, so that its timer and command
        // are not mistaken for this row's result.
        frame()->StopAutoOperation();
        Ops();
        popupItems.clear();
        // Reads and closes the popup from inside its menu loop.
        QTimer closer;
        // With an interval of 0 the timer fires on every pass of the event loop. Passes without an
        // open popup fall through the null check, so the rows that open no menu are unaffected.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // Position and texts must be read before the close, which ends the menu loop and
                // lets ClickArrow return.
                popupAt = menu->pos();
                for (QAction* a : menu->actions())
                    popupItems << a->text();
                menu->close();
            }
        });
        // Must start before the click: ClickArrow does not return while the popup is open, so
        // nothing after it could close the menu.
        closer.start(0);
        ClickArrow(c.bar(), c.button);
        closer.stop();
        c.check();
    }
}

TEST_F(AutoTest, TheSpeedSetsThePeriodAtEveryTickWithATenMillisecondFloor) {
    ClickArrow(unaryBar(), ID_UNARY_INCREMENT);
    Advance(49);
    EXPECT_TRUE(Ops().empty());
    Advance(1);
    EXPECT_EQ(Ops(), std::vector<UINT>{ID_UNARY_INCREMENT});
    // The period does not grow in step with the speed value: 399 gives 199 ms but 799 gives 799
    // ms. The last three rows all land on the 10 ms floor.
    const struct {
        int speed;
        UINT period; // as the timer service runs it
    } cases[] = {{399, 199}, {799, 799}, {100, 12}, {29, 10}, {28, 10}, {1, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // A new speed does not disturb the period already running. The old period has to pass
        // first, and the tick at its end installs the new one.
        const UINT before = TimerPeriod(ID_UNARY_INCREMENT);
        frame()->m_nSpeed = c.speed;
        Advance(static_cast<int>(before)); // the tick reads the new speed
        EXPECT_EQ(Ops(), std::vector<UINT>{ID_UNARY_INCREMENT});
        EXPECT_EQ(TimerPeriod(ID_UNARY_INCREMENT), c.period);
        // One millisecond short of the period nothing may run. This also leaves the next tick 1 ms
        // away, which the code after the loop relies on.
        Advance(static_cast<int>(c.period) - 1);
        EXPECT_TRUE(Ops().empty());
    }
    // The slider moved by keys: fully right is speed 1.
    frame()->m_wndSpeedSlider.Slider()->setFocus(Qt::MouseFocusReason);
    // Home goes to the left end, the slowest setting, since the slider runs opposite to the speed
    // value.
    Key(Qt::Key_Home);
    EXPECT_EQ(frame()->m_nSpeed, 799);
    // The last row stopped 9 ms into a 10 ms period, so 1 ms fires the pending tick, which reads
    // 799. The second run then needs the full 799 ms, making two in all.
    Advance(1);
    Advance(799);
    EXPECT_EQ(TimerPeriod(ID_UNARY_INCREMENT), 799u);
    EXPECT_EQ(Ops().size(), 2u);
}

// Each row starts from a state, applies one event and checks the state after it: the rows
// of the state table, each with real input where a user gives it.
TEST_F(AutoTest, StateTable) {
    struct State {
        bool active;
        // The last command is recorded when a command ends, by the highlight's tick or by Stop,
        // and not when it starts. That is why the rows that are still repeating expect none,
        // unless one was recorded earlier.
        UINT command, timer, last;
    };
    const auto state = [&] {
        return State{frame()->m_bAutoActive, frame()->m_nCommand, frame()->m_nTimerId,
                     frame()->m_nLastCommand};
    };
    const auto add = [&] { ClickButton(binaryBar(), ID_BINARY_ADD); };
    const auto animate = [&] { ClickArrow(unaryBar(), ID_UNARY_INCREMENT); };
    const auto repeat = [&] { ClickButton(operandBar(), ID_AUTO_REPEAT); };
    const auto idle = [] {};
    const struct {
        const char* name;
        std::function<void()> from, event;
        State to;
        // An animation ticks at 50, 249, 448, 647 and 846 ms, which gives five posts in the
        // second. Add pressed during a repetition also gives five: one at once, then ticks at 320,
        // 519, 718 and 917 ms.
        std::vector<UINT> posted; // by the event and 1 s after it
    } rows[] = {
        {"Idle, Add at once: Highlight, then Idle",
         idle,
         add,
         {false, None, 0, ID_OP_ADD},
         {ID_OP_ADD}},
        {"Repeating, Add at once: Add repeats",
         animate,
         add,
         {true, ID_OP_ADD, ID_OP_ADD, None},
         {ID_OP_ADD, ID_OP_ADD, ID_OP_ADD, ID_OP_ADD, ID_OP_ADD}},
        {"Idle, Increment arrow: Repeating",
         idle,
         animate,
         {true, ID_UNARY_INCREMENT, ID_UNARY_INCREMENT, None},
         std::vector<UINT>(5, ID_UNARY_INCREMENT)},
        {"Highlight of Add, Auto-Repeat",
         [&] {
             add();
             // Lets the highlight run out, because only then is Add recorded as the last command
             // for Auto-Repeat to resume.
             Advance(320);
             Ops();
         },
         repeat,
         {true, ID_OP_ADD, ID_OP_ADD, ID_OP_ADD},
         std::vector<UINT>(5, ID_OP_ADD)},
        {"Repeating, Stop",
         animate,
         [&] { frame()->StopAutoOperation(); },
         {false, None, 0, ID_UNARY_INCREMENT},
         {}},
        {"Idle, Stop records none",
         idle,
         [&] { frame()->StopAutoOperation(); },
         {false, None, 0, None},
         {}},
        {"Auto-Repeat of none posts the placeholder",
         idle,
         repeat,
         {true, None, None, None},
         std::vector<UINT>(5, None)},
        {"Repeating, the box loses the focus: no more runs",
         animate,
         [&] {
             Key(Qt::Key_Down, Qt::AltModifier);
             // Leaving the box clears the command but does not stop the timer. The row therefore
             // expects an active state with no command, the old timer id and no further posts.
             FocusView();
         },
         {true, None, ID_UNARY_INCREMENT, None},
         {}},
        {"Waiting during a highlight: the tick keeps the waiting command",
         add,
         [&] { ClickArrow(binaryBar(), ID_BINARY_ADD); },
         {false, ID_OP_ADD, 0, None},
         {}},
        {"Waiting after Add without Fix Operand",
         [&] {
             // The first Add runs at once and starts a highlight, the click on Fix Operand
             // switches it off, and the second Add then has to wait. The old highlight's tick must
             // remove its timer without clearing the waiting command.
             add();
             ClickButton(operandBar(), ID_OPERAND_FIX);
             add();
         },
         [] {},
         {false, ID_OP_ADD, 0, None},
         {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        FocusView();
        // Restored for every row because the last one switches it off with a real click.
        frame()->m_bFixOperand = true;
        frame()->m_nLastCommand = None;
        frame()->StopAutoOperation();
        // Cleared again because Stop records the command that it interrupts, here the one left
        // running by the previous row.
        frame()->m_nLastCommand = None;
        r.from();
        // Drops what the preparation posted, so that the comparison below covers the event and the
        // second after it only.
        Ops();
        r.event();
        Run(1000);
        const State s = state();
        EXPECT_EQ(s.active, r.to.active);
        EXPECT_EQ(s.command, r.to.command);
        EXPECT_EQ(s.timer, r.to.timer);
        EXPECT_EQ(s.last, r.to.last);
        EXPECT_EQ(Ops(), r.posted);
        // The buttons take their enabled state from the idle update, so it is run by hand before
        // they are read. Stop and Auto-Repeat are enabled in turn, never together.
        IdleUpdate(operandBar());
        EXPECT_EQ(Enabled(operandBar(), ID_AUTO_STOP), r.to.active);
        EXPECT_EQ(Enabled(operandBar(), ID_AUTO_REPEAT), !r.to.active);
    }
}

// The waiting command of the last two rows still runs once an operand is chosen.
TEST_F(AutoTest, ACommandChosenDuringItsHighlightStillRuns) {
    ClickButton(binaryBar(), ID_BINARY_ADD);
    ClickArrow(binaryBar(), ID_BINARY_ADD);
    // The highlight of the first click expires while the second command waits for its operand. If
    // this tick cleared m_nCommand, the choice below would have nothing to run.
    Advance(320);
    ASSERT_EQ(frame()->m_nCommand, ID_OP_ADD);
    // Discards the run of the first click, so the single Add expected below can come only from the
    // choice.
    Ops();
    ClickItem("0x0101010101010101");
    EXPECT_EQ(Ops(), std::vector<UINT>{ID_OP_ADD});
    EXPECT_EQ(frame()->m_operand, 0x0101010101010101u);
}

TEST_F(AutoTest, DivAndModAreEnabledUnderFloatAndInt64Only) {
    const struct {
        UINT type;
        bool enabled;
    } cases[] = {{ID_TYPE_FLOAT, true},
                 {ID_TYPE_INT64, true},
                 {ID_TYPE_SIMD32, false},
                 {ID_TYPE_SIMD16, false},
                 {ID_TYPE_SIMD8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ClickButton(operandBar(), c.type);
        EXPECT_TRUE(Checked(operandBar(), c.type));
        EXPECT_EQ(Enabled(binaryBar(), ID_BINARY_DIV), c.enabled);
        EXPECT_EQ(Enabled(binaryBar(), ID_BINARY_MOD), c.enabled);
        EXPECT_TRUE(Enabled(binaryBar(), ID_BINARY_MUL));
        FocusView();
        Ops();
        // The key must obey the same enabled state as the button: under the SIMD types it posts
        // nothing.
        Key(Qt::Key_Slash, Qt::KeypadModifier); // numeric-pad /
        EXPECT_EQ(Ops(), c.enabled ? std::vector<UINT>{ID_OP_DIV} : std::vector<UINT>{});
        // Lets a Div highlight end before the next type is tried.
        Advance(320);
    }
}

// A repeated division by 0 beeps at every repetition and never touches the word.
TEST_F(AutoTest, AnAnimatedDivisionByZeroBeepsAtEveryRepetition) {
    for (const Binary& b : {Binaries[4], Binaries[5]}) {
        SCOPED_TRACE(b.command);
        m_doc->m_bitboard = 0xFF;
        // Zero is a valid operand, so the click runs at once and fails in the division itself; it
        // does not drop the list.
        frame()->SetOperandFromText("0");
        int beeps = BeepCount();
        ClickButton(binaryBar(), b.command);
        EXPECT_EQ(BeepCount() - beeps, 1);
        Advance(320);
        // Auto-Repeat resumes the last command, so the rest of the test means nothing unless the
        // highlight's end has recorded this one.
        ASSERT_EQ(frame()->m_nLastCommand, b.code);
        ClickButton(operandBar(), ID_AUTO_REPEAT);
        beeps = BeepCount();
        Run(50); // the first run
        EXPECT_EQ(BeepCount() - beeps, 1);
        const int period = static_cast<int>(frame()->RepeatPeriod());
        // Starts at 2 because the run after 50 ms has already beeped once; the total since
        // Auto-Repeat must then equal i.
        for (int i = 2; i <= 5; ++i) {
            Run(period);
            EXPECT_EQ(BeepCount() - beeps, i);
        }
        EXPECT_EQ(m_doc->m_bitboard, 0xFFu);
        // A failing division does not end the animation, so the test has to stop it before the
        // next command's turn.
        EXPECT_TRUE(frame()->m_bAutoActive);
        ClickButton(operandBar(), ID_AUTO_STOP);
        EXPECT_FALSE(frame()->m_bAutoActive);
    }
}

} // namespace

namespace {

// The request from end to end: an operand chosen in the box, "+" in the board.
TEST_F(AutoTest, PlusAddsTheChosenOperandToTheWord) {
    m_doc->m_bitboard = 0x0101010101010101ULL;
    ClickArrow(operandBar(), ID_BINARY_ASSIGN);
    ClickItem("0x0F0F0F0F0F0F0F0F");
    EXPECT_EQ(m_doc->m_bitboard, 0x0F0F0F0F0F0F0F0FULL) << "the arrow's Assign ran once";
    // Choosing an item must hand the focus back to the board, or the "+" typed next would go to
    // another widget.
    ASSERT_EQ(QApplication::focusWidget(), view()->Widget());
    Type("+");
    // Each byte is 0x0F + 0x0F = 0x1E, with no carry into its neighbour.
    EXPECT_EQ(m_doc->m_bitboard, 0x1E1E1E1E1E1E1E1EULL);
    EXPECT_TRUE(Checked(binaryBar(), ID_BINARY_ADD));
    Advance(320);
    EXPECT_FALSE(Checked(binaryBar(), ID_BINARY_ADD));
    ClickButton(operandBar(), ID_AUTO_REPEAT);
    // Covers exactly two runs, the first after 50 ms and the next one period of 199 ms later: 0x1E
    // + 0x0F = 0x2D, then 0x2D + 0x0F = 0x3C in each byte.
    Run(50 + 199);
    EXPECT_EQ(m_doc->m_bitboard, 0x3C3C3C3C3C3C3C3CULL);
}

TEST_F(AutoTest, StopInOneWindowStopsEveryWindowOfItsDocumentAndNoOther) {
    CommandLogFrame* second = NewWindow(m_doc);
    CTavikDoc* other = OpenBoard();
    CommandLogFrame* first = frame(m_doc, 0);
    CommandLogFrame* third = frame(other);
    command(ID_WINDOW_TILE_HORZ); // every bar in sight for the clicks
    for (CommandLogFrame* f : {first, second, third}) {
        // The unary bar is shared by all windows and acts on the active one, so each frame has to
        // be activated before its arrow is clicked.
        main()->MDIActivate(f);
        Pump();
        ClickArrow(unaryBar(), ID_UNARY_INCREMENT);
        EXPECT_TRUE(f->m_bAutoActive);
    }
    Run(50);
    EXPECT_EQ(m_doc->m_bitboard, 2u) << "two windows increment the document";
    EXPECT_EQ(other->m_bitboard, 1u);
    // The click goes to the first window's own bar, but the stop has to reach every window of the
    // same document, so the second must go idle too.
    ClickButton(first->m_wndOperandBar, ID_AUTO_STOP);
    for (CommandLogFrame* f : {first, second}) {
        EXPECT_FALSE(f->m_bAutoActive);
        EXPECT_EQ(f->m_nCommand, None);
        EXPECT_EQ(f->m_nLastCommand, ID_UNARY_INCREMENT);
        EXPECT_FALSE(Enabled(f->m_wndOperandBar, ID_AUTO_STOP));
        EXPECT_TRUE(Enabled(f->m_wndOperandBar, ID_AUTO_REPEAT));
    }
    EXPECT_TRUE(third->m_bAutoActive);
    EXPECT_TRUE(Enabled(third->m_wndOperandBar, ID_AUTO_STOP));
    // One more period: the other document's window runs again and goes from 1 to 2, while the
    // stopped document stays at 2.
    Run(199);
    EXPECT_EQ(m_doc->m_bitboard, 2u);
    EXPECT_EQ(other->m_bitboard, 2u);
    // Auto-Repeat resumes the stopped command.
    main()->MDIActivate(second);
    Pump();
    ClickButton(second->m_wndOperandBar, ID_AUTO_REPEAT);
    // Only the second window was restarted, so the word grows by 1 and not by 2.
    Run(50);
    EXPECT_EQ(m_doc->m_bitboard, 3u);
}

} // namespace

namespace {

// The timer goes with its window: closing an animated window leaves the others running.
TEST_F(AutoTest, ClosingAnAnimatedWindowEndsOnlyItsTimer) {
    CommandLogFrame* second = NewWindow(m_doc);
    command(ID_WINDOW_TILE_HORZ);
    for (CommandLogFrame* f : {frame(m_doc, 0), second}) {
        main()->MDIActivate(f);
        Pump();
        ClickArrow(unaryBar(), ID_UNARY_INCREMENT);
    }
    ClickArrow(operandBar(), ID_BINARY_ASSIGN); // the closed window's list is dropped too
    ASSERT_TRUE(combo().GetDroppedState());
    // The handle is copied before the close, because the frame cannot be asked for it afterwards.
    const HWND closed = frame(m_doc, 0)->m_hWnd;
    frame(m_doc, 0)->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_FALSE(MessageQueue::Instance().HasTimer(closed, ID_UNARY_INCREMENT));
    ASSERT_EQ(m_doc->Views().size(), 1u);
    Run(50);
    // One run from the surviving window; a timer still alive for the closed one would have made it
    // 2.
    EXPECT_EQ(m_doc->m_bitboard, 1u);
    Run(199);
    EXPECT_EQ(m_doc->m_bitboard, 2u);
}

} // namespace

namespace {

// Counts the paints of a widget and keeps the word that each of them showed.
class PaintLog : public QObject {
public:
    PaintLog(QWidget* w, const CTavikDoc* doc) : m_doc(doc) { w->installEventFilter(this); }
    // Runs before the widget handles the event, so the word noted is the one about to be drawn.
    // Returning false lets the paint go on as usual.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            m_words.push_back(m_doc->m_bitboard);
            m_at.push_back(MessageQueue::Instance().NowMs());
        }
        return false;
    }
    const CTavikDoc* m_doc;
    std::vector<Bitboard> m_words;
    // Runs parallel to m_words: entry i is the queue's clock time of paint i, which lets the test
    // compare passes between windows.
    std::vector<std::int64_t> m_at;
};

// Two documents animating at the floor, started at different phases, the first shown in
// two windows: every window paints every run once, and the runs of both documents share
// one paint pass of the main window per period.
TEST_F(AutoTest, EveryWindowShowsEveryRunAndBothAnimationsShareOnePaintPerPeriod) {
    CommandLogFrame* second = NewWindow(m_doc);
    CTavikDoc* other = OpenBoard();
    command(ID_WINDOW_TILE_HORZ);
    // The second value is the delay in milliseconds before that window starts. The 3 ms put the
    // two 10 ms timers out of step, so shared paints cannot come from equal starting times.
    const std::vector<std::pair<CommandLogFrame*, std::int64_t>> starts = {{frame(m_doc, 0), 0},
                                                                           {frame(other), 3}};
    for (const auto& [f, lag] : starts) {
        Run(static_cast<int>(lag));
        main()->MDIActivate(f);
        Pump();
        f->m_nSpeed = 1;
        ClickArrow(unaryBar(), ID_UNARY_INCREMENT);
        ASSERT_TRUE(f->m_bAutoActive);
    }
    // Gets both animations past their 50 ms first tick and onto the 10 ms floor before anything is
    // counted.
    Run(200);
    for (const auto& [f, lag] : starts)
        ASSERT_EQ(MessageQueue::Instance().TimerPeriod(f->m_hWnd, ID_UNARY_INCREMENT), 10u);
    PaintLog first(m_doc->Views().at(0)->Widget(), m_doc);
    PaintLog twin(second->GetActiveView()->Widget(), m_doc);
    PaintLog third(other->Views().at(0)->Widget(), other);
    // Taken together with the new logs, so that runs and paints are counted from the same moment.
    const Bitboard words0 = m_doc->m_bitboard, others0 = other->m_bitboard;
    // Steps of 1 ms, each delivering timers first and paints after them, keep every run apart. A
    // larger step could merge several runs into one paint.
    for (int ms = 0; ms < 1000; ++ms) {
        MessageQueue::Instance().AdvanceClock(1);
        MessageQueue::Instance().ProcessAll();
        QApplication::processEvents();
    }
    const Bitboard runs = m_doc->m_bitboard - words0, otherRuns = other->m_bitboard - others0;
    EXPECT_EQ(runs, 100u);
    EXPECT_EQ(otherRuns, 100u);
    const struct {
        const char* name;
        const PaintLog& log;
        Bitboard from, runs;
    } views[] = {{"first window", first, words0, runs},
                 {"its second window", twin, words0, runs},
                 {"the other board", third, others0, otherRuns}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        // Has to stop the test on a mismatch, as the loop below pairs paint i with run i: paint 0
        // must show the starting word plus 1.
        ASSERT_EQ(v.log.m_words.size(), v.runs) << "one paint per run";
        for (std::size_t i = 0; i < v.log.m_words.size(); ++i)
            EXPECT_EQ(v.log.m_words[i], v.from + i + 1) << "paint " << i;
    }
    // Equal time lists mean that both documents were painted at the same clock readings
    // throughout, despite their different phases.
    EXPECT_EQ(first.m_at, third.m_at) << "the two documents paint in the same passes";
    EXPECT_EQ(first.m_at, twin.m_at);
}

} // namespace
