/*
 * Drives a board view with simulated keys and mouse buttons, then compares the shared log, the
 * document's 64-bit word, the view's focus square and its pending repaint region with expected
 * values. The tests put word and focus in a known state before sending input, because log lines
 * carry both as they stood when the line was written. That makes the log evidence of order: a stop
 * that still shows the old word came before the change. The last two tests add a second window and
 * a second document to see how far a stop spreads.
 */
#include "board_fixture.h"

#include "framework/MDIChildWnd.h"

#include <QMdiSubWindow>

#include <optional>

namespace {

// Builds the log line expected when a view is told to stop. The word goes through hexWord and the
// focus is decimal, so stop("view0", 8, 3) gives "view0 stop word=8 focus=3", the form written out
// literally in the two-window tests below.
std::string stop(const char* view, Bitboard word, int focus) {
    return std::string(view) + " stop word=" + hexWord(word) + " focus=" + std::to_string(focus);
}
// Builds the log line expected when a command reaches the frame window. The command is its decimal
// id, and word and focus are the values at that moment, so a command that arrived after a change
// would show the changed word.
std::string frame(UINT command, Bitboard word, int focus) {
    return "frame " + std::to_string(command) + " word=" + hexWord(word) +
           " focus=" + std::to_string(focus);
}

class ViewInputTest : public BoardTest {
protected:
    // The base set-up must run first, since it provides the child window that is resized here.
    // Messages are pumped after the resize and before the focus is set, so the tests start with
    // the new layout in place.
    void SetUp() override {
        BoardTest::SetUp();
        activeChild()->SubWindow()->resize(560, 520);
        Pump();
        FocusView(view());
    }
    // Writes the two fields directly, past the document's own setter, so no view is notified and
    // nothing is logged. Validating last empties the pending region; whatever a test finds there
    // afterwards was added by the input it sent.
    void Reset(Bitboard word, int focus) {
        m_doc->m_bitboard = word;
        view()->m_nFocusSquare = focus;
        view()->ValidateAll();
    }
};

// A precondition for the mouse tests: they aim at CellCentre, so hit-testing that point has to
// give back the same square for all 64 squares. In a window too small for distinct cells, a click
// test would fail for a reason unrelated to clicks.
TEST_F(ViewInputTest, TheViewIsLargeEnoughToHitEveryCell) {
    CRect client;
    view()->GetClientRect(&client);
    EXPECT_GE(std::min(client.Width(), client.Height()), 200);
    for (int s = 0; s < 64; ++s) {
        const QPoint p = CellCentre(view(), s);
        EXPECT_EQ(view()->HitTestSquare({p.x(), p.y()}), s);
    }
}

// Every key-down stops the document's animations before it acts; the log shows the word
// and focus at each stop and at each command that reaches the frame window.
TEST_F(ViewInputTest, KeysStopFirstAndThenAct) {
    // Bits 0, 8 to 11 and 52 to 55 are set. Bits 0 and 9 are the ones the two Space cases toggle,
    // so there the key clears a bit: W ^ 0x200 is W without bit 9.
    constexpr Bitboard W = 0x00F0000000000F01;
    // One row per key: the focus before it, the exact log, and the word and focus after it. Plain
    // arrows wrap modulo 64: Left from 0 gives 63, Up from 60 gives 68 - 64 = 4, and Down from 3
    // gives -5 + 64 = 59. The number of stops differs between keys, and the whole log is compared,
    // so an extra or a lost stop fails the row.
    const struct {
        const char* name;
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers mods;
        int focus;
        std::vector<std::string> log;
        std::optional<Bitboard> word; // not checked where the key's command decides it
        int focusAfter;
    } cases[] = {
        {"Enter",
         Qt::Key_Return,
         "\r",
         {},
         9,
         {stop("view0", W, 9), stop("view0", W, 9), frame(ID_BINARY_ASSIGN, W, 9),
          stop("view0", W, 9)},
         W,
         9},
        {"Space",
         Qt::Key_Space,
         " ",
         {},
         9,
         {stop("view0", W, 9), stop("view0", W ^ 0x200, 9), stop("view0", W ^ 0x200, 9)},
         W ^ 0x200,
         9},
        {"Ctrl+Space",
         Qt::Key_Space,
         " ",
         Qt::ControlModifier,
         0,
         {stop("view0", W, 0), stop("view0", W ^ 1, 0)},
         W ^ 1,
         0},
        {"Delete", Qt::Key_Delete, "\x7f", {}, 5, {stop("view0", W, 5), stop("view0", W, 5)}, 0, 5},
        {"Ctrl+Delete",
         Qt::Key_Delete,
         "",
         Qt::ControlModifier,
         5,
         {stop("view0", W, 5), stop("view0", W, 5)},
         0,
         5},
        // Shift+Delete is Cut, which finds the word intact: the view does not clear it first.
        {"Shift+Delete",
         Qt::Key_Delete,
         "",
         Qt::ShiftModifier,
         5,
         {stop("view0", W, 5), "view0 cut word=" + hexWord(W) + " focus=5"},
         std::nullopt,
         5},
        {"Left", Qt::Key_Left, "", {}, 0, {stop("view0", W, 0), stop("view0", W, 0)}, W, 63},
        {"Right", Qt::Key_Right, "", {}, 7, {stop("view0", W, 7), stop("view0", W, 7)}, W, 8},
        {"Up", Qt::Key_Up, "", {}, 60, {stop("view0", W, 60), stop("view0", W, 60)}, W, 4},
        {"Down", Qt::Key_Down, "", {}, 3, {stop("view0", W, 3), stop("view0", W, 3)}, W, 59},
        {"Shift+Up moves too",
         Qt::Key_Up,
         "",
         Qt::ShiftModifier,
         20,
         {stop("view0", W, 20), stop("view0", W, 20)},
         W,
         28},
        {"Ctrl+Left is shr 1",
         Qt::Key_Left,
         "",
         Qt::ControlModifier,
         20,
         {stop("view0", W, 20)},
         W >> 1,
         20},
        {"Ctrl+Up is left 8",
         Qt::Key_Up,
         "",
         Qt::ControlModifier,
         20,
         {stop("view0", W, 20)},
         W << 8,
         20},
        {"digit",
         Qt::Key_5,
         "5",
         {},
         2,
         {stop("view0", W, 2), stop("view0", W, 2), stop("view0", W, 2),
          frame(ID_OPERAND_CHOOSE_ASSIGN, W, 2)},
         W,
         2},
        {"Shift+0 assigns and types no digit",
         Qt::Key_ParenRight,
         ")",
         Qt::ShiftModifier,
         2,
         {stop("view0", W, 2)},
         W,
         2},
        {"letter",
         Qt::Key_Q,
         "q",
         {},
         2,
         {stop("view0", W, 2), stop("view0", W, 2), stop("view0", W, 2)},
         W,
         2},
        {"Alt+Q is a system key", Qt::Key_Q, "q", Qt::AltModifier, 2, {}, W, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FocusView(view());
        // Rows change the word and move the focus, so both are restored for each row; otherwise a
        // row would depend on the one before it.
        Reset(W, c.focus);
        EXPECT_EQ(Press(c.key, c.text, c.mods), c.log);
        // An empty optional skips the check. It has to be tested before the dereference below,
        // which has no defined result without a value.
        if (c.word) {
            EXPECT_EQ(m_doc->m_bitboard, *c.word);
        }
        EXPECT_EQ(view()->m_nFocusSquare, c.focusAfter);
    }
}

// Square 27 moving to 28 must invalidate exactly those two cells, so a full repaint would fail
// just as a missing one would.
TEST_F(ViewInputTest, AFocusMoveRepaintsTheOldAndTheNewFocusCell) {
    Reset(0, 27);
    Press(Qt::Key_Right, "");
    EXPECT_EQ(view()->PendingInvalidRegion(), CellRegion(view(), {27, 28}));
    // Validates again, which drops the two cells left pending by the arrow key; without this the
    // emptiness check below could not hold.
    Reset(0, 27);
    Press(Qt::Key_Delete, ""); // word 0 stays 0: nothing to repaint
    EXPECT_TRUE(view()->PendingInvalidRegion().isEmpty());
}

// On the screen the focus cell moves as the mapping places the squares; away from the
// wrap points Right is +1 and Up is +8 under every mapping.
TEST_F(ViewInputTest, ArrowsMoveTheFocusCellAsTheMappingDrawsTheBoard) {
    // Screen directions, not square numbers. The table gives the direction for Right (+1) and for
    // Up (+8); Left and Down must be their opposites.
    enum Dir { R, L, U, D };
    const struct {
        UINT command;
        Dir right, up;
    } cases[] = {
        {ID_MAPPING_LERF, R, U},   {ID_MAPPING_BERF, L, D},   {ID_MAPPING_LEFR, U, R},
        {ID_MAPPING_BEFR, D, L},   {ID_MAPPING_LERBEF, L, U}, {ID_MAPPING_BERLEF, R, D},
        {ID_MAPPING_LEFBER, U, L}, {ID_MAPPING_BEFLER, D, R},
    };
    const auto opposite = [](Dir d) { return d == R ? L : d == L ? R : d == U ? D : U; };
    // Turns two cell centres into one direction. Screen y grows downwards, so a negative
    // difference is U. The expectation requires the move to be purely horizontal or vertical,
    // because the chain below would report a diagonal step as R or L.
    const auto moved = [](QPoint from, QPoint to) {
        const QPoint d = to - from;
        EXPECT_TRUE(d.x() == 0 || d.y() == 0);
        return d.x() > 0 ? R : d.x() < 0 ? L : d.y() < 0 ? U : D;
    };
    const struct {
        Qt::Key key;
        bool vertical, forward;
    } keys[] = {{Qt::Key_Right, false, true},
                {Qt::Key_Left, false, false},
                {Qt::Key_Up, true, true},
                {Qt::Key_Down, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The mapping stays in force for the four keys that follow, and the next row replaces it.
        // Focus is given back to the view afterwards so that the key presses reach it.
        command(c.command);
        FocusView(view());
        for (const auto& k : keys) {
            SCOPED_TRACE(k.key);
            // Square 27 is file 3, rank 3, so the four targets 26, 28, 19 and 35 are reached
            // without wrapping, and the step on the screen is always to a neighbouring cell.
            Reset(0, 27);
            const QPoint before = CellCentre(view(), 27);
            Press(k.key, "");
            // With ID_MAPPING_BERF, for example, right is L and up is D: the Right key must move
            // the cell left, and the Left key, not being forward, must move it right.
            const Dir base = k.vertical ? c.up : c.right;
            EXPECT_EQ(moved(before, CellCentre(view(), view()->m_nFocusSquare)),
                      k.forward ? base : opposite(base));
            EXPECT_EQ(view()->m_nFocusSquare, 27 + (k.vertical ? 8 : 1) * (k.forward ? 1 : -1));
        }
    }
}

TEST_F(ViewInputTest, AClickStopsAndFocusesTheSquareAndAMarginClickOnlyStops) {
    // The four corner squares 0, 7, 56 and 63 are set. The click on 63 therefore meets a set bit
    // and the click on 28 a clear one, and neither may change.
    constexpr Bitboard W = 0x8100000000000081;
    const struct {
        const char* name;
        int target; // -1: the top-left margin
        int focusAfter;
    } cases[] = {{"cell e4", 28, 28}, {"cell h8", 63, 63}, {"margin", -1, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reset(W, 10);
        // Cleared after the reset and before the press, so the log holds the lines of this click
        // alone.
        g_boardLog.clear();
        const QPoint p = c.target >= 0 ? CellCentre(view(), c.target) : QPoint(3, 3);
        QTest::mousePress(view()->Widget(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(view()->Widget(), Qt::LeftButton, {}, p);
        MessageQueue::Instance().ProcessAll();
        // The expected focus is still 10, the square before the click, which shows that the stop
        // precedes the focus move.
        EXPECT_EQ(g_boardLog, std::vector<std::string>{stop("view0", W, 10)});
        EXPECT_EQ(view()->m_nFocusSquare, c.focusAfter);
        EXPECT_EQ(m_doc->m_bitboard, W) << "a single click never flips a bit";
        // A cell click repaints the old focus cell 10 and the clicked one. The margin click moves
        // nothing, so its region must be empty.
        EXPECT_EQ(view()->PendingInvalidRegion(),
                  c.target >= 0 ? CellRegion(view(), {10, c.target}) : QRegion());
    }
}

TEST_F(ViewInputTest, ADoubleClickFocusesAndFlipsTheSquareAndASecondFlipsItBack) {
    Reset(0, 0);
    const QPoint p = CellCentre(view(), 42);
    // Sends the order Qt uses for a real double click: press, release, double-click, release. The
    // first press does the stop and the focus move; the double-click event does the flip.
    const auto doubleClick = [&] {
        g_boardLog.clear();
        QTest::mousePress(view()->Widget(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(view()->Widget(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(view()->Widget(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(view()->Widget(), Qt::LeftButton, {}, p);
        MessageQueue::Instance().ProcessAll();
    };
    doubleClick();
    EXPECT_EQ(m_doc->m_bitboard, Bitboard{1} << 42);
    EXPECT_EQ(view()->m_nFocusSquare, 42);
    EXPECT_EQ(g_boardLog, std::vector<std::string>{stop("view0", 0, 0)})
        << "the button-down alone stops";
    // The stop now shows bit 42 set and focus 42, the state left by the first double click, so it
    // again ran before the flip.
    doubleClick();
    EXPECT_EQ(m_doc->m_bitboard, 0u);
    EXPECT_EQ(g_boardLog, std::vector<std::string>{stop("view0", Bitboard{1} << 42, 42)});
}

// The stop goes to every view of the document in view order, and to no other document.
TEST_F(ViewInputTest, AKeyInOneViewStopsEveryViewOfItsDocumentFirst) {
    command(ID_WINDOW_NEW);
    ASSERT_EQ(m_doc->Views().size(), 2u);
    // The new board takes the activation, so view(1) is focused again below before the key is
    // sent. View labels count within a document, so a stop that leaked to this board would add
    // another "view0" line.
    CTavikDoc* other = OpenBoard();
    ASSERT_NE(other, m_doc);
    Pump();
    FocusView(view(1));
    m_doc->m_bitboard = 0;
    view(0)->m_nFocusSquare = 0;
    view(1)->m_nFocusSquare = 3;
    // The key acts on view 1's focus: bit 3 is 1 << 3 = 8. Both views stop while the word is still
    // 0, and then view 0 alone gets the update, since view 1 made the change. View 0 keeps its own
    // focus 0 throughout.
    EXPECT_EQ(Press(Qt::Key_Space, " "),
              (std::vector<std::string>{"view0 stop word=0 focus=0", "view1 stop word=0 focus=3",
                                        "view0 update 8", "view0 stop word=8 focus=0",
                                        "view1 stop word=8 focus=3", "view0 stop word=8 focus=0",
                                        "view1 stop word=8 focus=3"}));
    EXPECT_EQ(m_doc->m_bitboard, 8u);
}

TEST_F(ViewInputTest, TheStopCommandStopsEveryWindowOfTheActiveDocumentOnly) {
    command(ID_WINDOW_NEW);
    CTavikDoc* other = OpenBoard();
    Pump();
    ASSERT_EQ(m_doc->Views().size(), 2u);
    ASSERT_EQ(activeView()->GetDocument(), other);
    // The active window selects the document: a board with one view logs one line, while
    // activating the second window of two logs both of its document's views, in view order and not
    // active first.
    const struct {
        const char* name;
        CView* window;
        std::vector<std::string> log;
    } cases[] = {
        {"a board of its own", other->Views().at(0), {"view0 stop word=0 focus=0"}},
        {"the second window of two",
         view(1),
         {"view0 stop word=0 focus=0", "view1 stop word=0 focus=0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Activation goes through the frame that holds the view. The check that follows matters
        // because the command goes to whatever is active, and a failed activation would test the
        // wrong document.
        static_cast<CMDIChildWnd*>(c.window->GetParentFrame())->MDIActivate();
        Pump();
        ASSERT_EQ(activeView(), c.window);
        activeChild()->m_bAutoActive = true; // the Stop button is enabled while an animation runs
        g_boardLog.clear();
        command(ID_AUTO_STOP);
        EXPECT_EQ(g_boardLog, c.log);
    }
}

} // namespace
