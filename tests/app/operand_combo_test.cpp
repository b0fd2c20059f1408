// The second-operand combobox driven as a user drives it: its list, the document history,
// typing and its filter, taking the operand, the list commands and the editing keys.
#include "frame_fixture.h"

#include "framework/ToolBar.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Drives the operand combobox of a board window through real focus changes, clicks and keys, then
// compares the list, the edit text, the frame's operand fields and its log of commands. A gain of
// focus fills or extends the list from the open documents, typing passes a filter, and confirming
// or cancelling settles the operand and any command waiting for it. Focus gains alter the list, so
// many tests go to the view with FocusView before FocusBox, which makes the click a genuine gain.
// Several tables run their rows on one window, where a row's expected counts and indexes include
// the items earlier rows added, so the order of those rows matters.
class OperandTest : public FrameTest {
protected:
    // A click into the edit field: the box gains the focus.
    void FocusBox() {
        Click(edit(), QPoint(5, 5));
        // A failed ASSERT leaves only this helper, not the test that called it; the test is still
        // marked as failed but runs on without the focus.
        ASSERT_EQ(QApplication::focusWidget(), edit());
    }
    // A running total, so tests take a value beforehand and compare the difference.
    int Beeps() const { return BeepCount(); }
};

TEST_F(OperandTest, ANewWindowHasTheThirtyThreeItemsAndNoOperand) {
    // Four headers, the history header among them, 16 files and ranks, 2 diagonals and 10 areas: 5
    // + 16 + 2 + 10 = 33 when the history is empty. The last header is counted too, as item 32,
    // and numbers entered later follow it from index 33.
    ASSERT_EQ(combo().GetCount(), 33);
    const struct {
        int index;
        const char* text;
    } items[] = {
        {0, "___Document_Bitboards_History"},
        {1, "__Files & Ranks__"},
        {2, "0x0101010101010101"},
        {9, "0x8080808080808080"},
        {10, "0x00000000000000FF"},
        {17, "0xFF00000000000000"},
        {18, "____Diagonals_____"},
        {19, "0x8040201008040201"},
        {20, "0x0102040810204080"},
        {21, "______Areas_______"},
        {22, "0x0000001818000000"},
        {31, "0x0F0F0F0F0F0F0F0F"},
        {32, "__Entered_Numbers_"},
    };
    for (const auto& item : items)
        EXPECT_EQ(combo().GetLBText(item.index), item.text) << item.index;
    // Neither a selection nor a text exists at the start, so the operand stays invalid until
    // something is chosen, typed or inserted.
    EXPECT_EQ(combo().GetCurSel(), CB_ERR);
    EXPECT_EQ(combo().GetWindowText(), "");
    EXPECT_FALSE(frame()->m_bOperandValid);
    EXPECT_FALSE(frame()->m_bReinitList);
}

TEST_F(OperandTest, EveryFocusGainMergesTheHistoryOfEveryOpenDocument) {
    CTavikDoc* second = OpenBoard();
    CTavikDoc* third = OpenBoard();
    m_doc->m_bitboard = 0xFF;
    second->m_bitboard = 10;
    third->m_bitboard = 0; // no entry
    main()->MDIActivate(frame());
    Pump();
    FocusBox();
    // Two of the three words are not zero, so 33 + 2 = 35. Each entry goes in at index 1, just
    // under the history header, which pushes earlier ones down: the entry of Wenk2 ends above that
    // of Wenk1.
    EXPECT_EQ(combo().GetCount(), 35);
    EXPECT_EQ(combo().GetLBText(1), "0x000000000000000A - Wenk2");
    EXPECT_EQ(combo().GetLBText(2), "0x00000000000000FF - Wenk1");
    EXPECT_EQ(combo().GetLBText(3), "__Files & Ranks__");
    // A changed word adds its entry at the next focus gain; the old entry stays.
    FocusView();
    third->m_bitboard = 0x8000000000000000ULL;
    second->m_bitboard = 11;
    FocusBox();
    // Two new words give 35 + 2 = 37. The unchanged 0xFF of Wenk1 is already listed and is not
    // added again, while 10 and 11 both stay under the name Wenk2, since an entry records a word
    // the document once had.
    EXPECT_EQ(combo().GetCount(), 37);
    EXPECT_EQ(combo().GetLBText(1), "0x8000000000000000 - Wenk3");
    EXPECT_EQ(combo().GetLBText(2), "0x000000000000000B - Wenk2");
    EXPECT_EQ(combo().GetLBText(3), "0x000000000000000A - Wenk2");
    // Choosing the entry of Wenk2 reads only its hexadecimal part.
    Key(Qt::Key_Down); // opens the list (extended keyboard interface)
    ASSERT_TRUE(combo().GetDroppedState());
    // Item 3 is the older entry "0x000000000000000A - Wenk2", so the operand becomes 10 although
    // that document now holds 11: the value comes from the text, not from the document.
    ClickItem(3);
    EXPECT_EQ(frame()->m_operand, 10u);
    EXPECT_TRUE(frame()->m_bOperandValid);
    EXPECT_EQ(QApplication::focusWidget(), view()->Widget());
}

TEST_F(OperandTest, TypingFilterRemovesWhatNoNumberUsesWithABeep) {
    const struct {
        const char* name;
        const char* typed;
        const char* text;
        int beeps;
    } cases[] = {
        {"hexadecimal", "0x1g", "0x1", 1},
        {"a blank", "0x1 ", "0x1", 1},
        {"every allowed character", "09afAFhHxX.", "09afAFhHxX.", 0},
        {"a slash and a letter", "1/2z3", "123", 2},
        {"minus runs Sub instead", "1-", "1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FocusView();
        FocusBox();
        combo().SetWindowText("");
        // Read after the focus change and the clearing of the text, so that only beeps from the
        // typing count. For "1/2z3" the slash and the z are each refused, which leaves "123" and a
        // difference of 2.
        const int before = Beeps();
        Type(c.typed);
        EXPECT_EQ(combo().GetWindowText(), c.text);
        EXPECT_EQ(Beeps() - before, c.beeps);
        EXPECT_TRUE(frame()->m_bTyping);
        EXPECT_TRUE(combo().GetDroppedState()) << "typing drops the list down";
        // Closes the list and ends the typing, so the next row starts with a fresh focus gain.
        Key(Qt::Key_Escape);
    }
    // The last row typed a minus, which stands for Sub; after Escape no command may be left
    // waiting, and the placeholder is the value that says so.
    EXPECT_EQ(frame()->m_nCommand, ID_OPERAND_PLACEHOLDER);
}

TEST_F(OperandTest, ConfirmingATypedTextListsItOnceAndReadsItUnderTheDataType) {
    const struct {
        const char* name;
        UINT type;
        const char* typed;
        Bitboard operand;
        int count; // items afterwards
        int selected;
    } cases[] = {
        {"hexadecimal letters", ID_TYPE_INT64, "ff", 0xFF, 34, 33},
        {"the same in other letters", ID_TYPE_INT64, "FF", 0xFF, 34, 33},
        {"an integer", ID_TYPE_INT64, "10", 0xA, 35, 34},
        {"the same as a double", ID_TYPE_FLOAT, "10", 0x4024000000000000ULL, 35, 34},
        {"a listed constant", ID_TYPE_INT64, "0x00000000000000ff", 0xFF, 35, 10},
    };
    // The rows share one list. "ff" is appended at index 33, "FF" finds it there because letter
    // case is ignored, and "10" is appended at 34. Under the float type the same "10" finds item
    // 34 again but reads as 10.0, whose bits are 0x4024000000000000: the list holds texts, and the
    // data type decides the value at confirmation. The last row finds the built-in first rank at
    // index 10, so nothing is added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        command(c.type);
        FocusView();
        FocusBox();
        combo().SetWindowText("");
        Type(c.typed);
        Key(Qt::Key_Return);
        EXPECT_EQ(frame()->m_operand, c.operand);
        EXPECT_TRUE(frame()->m_bOperandValid);
        EXPECT_EQ(combo().GetCount(), c.count);
        EXPECT_EQ(combo().GetCurSel(), c.selected);
        EXPECT_EQ(QApplication::focusWidget(), view()->Widget());
    }
    EXPECT_EQ(combo().GetLBText(33), "ff");
    // Another data type keeps the value read.
    command(ID_TYPE_SIMD8);
    // The last row left 0xFF. The value was fixed when the text was confirmed, and a change of
    // type does not read the text again. With no command waiting, none of the confirmations ran an
    // operation.
    EXPECT_EQ(frame()->m_operand, 0xFFu);
    EXPECT_TRUE(frame()->Operations().empty());
}

TEST_F(OperandTest, ARejectedCharacterInTheMiddleLeavesTheCaretWhereItWasTyped) {
    FocusBox();
    Type("0x12");
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    const int before = Beeps();
    Type("g");
    EXPECT_EQ(combo().GetWindowText(), "0x12");
    // The start of the selection is in the low word and its end in the high word; both being 2
    // means a bare caret between "0x" and "12". The "f" typed next lands there and gives "0xf12".
    EXPECT_EQ(combo().GetEditSel(), static_cast<DWORD>((2 << 16) | 2));
    EXPECT_EQ(Beeps() - before, 1);
    Type("f");
    EXPECT_EQ(combo().GetWindowText(), "0xf12");
}

// Keys of other layouts type characters of two, three and four bytes in UTF-8; each goes
// whole, with one beep, and the caret stays where it was typed, at the end and in the middle.
TEST_F(OperandTest, ARejectedNonAsciiCharacterGoesWholeWithOneBeep) {
    const struct {
        const char* name;
        Qt::Key key; // as X11 delivers the key of that character
        const char* typed;
    } cases[] = {
        {"u umlaut", Qt::Key_Udiaeresis, "\u00FC"},
        {"e acute", Qt::Key_Eacute, "\u00E9"},
        {"section sign", Qt::Key_section, "\u00A7"},
        {"superscript two", Qt::Key_twosuperior, "\u00B2"},
        {"euro sign", static_cast<Qt::Key>(0x20AC), "\u20AC"},
        {"outside the basic plane", Qt::Key_unknown, "\U0001F600"},
    };
    FocusBox();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool middle : {false, true}) {
            SCOPED_TRACE(middle ? "in the middle" : "at the end");
            combo().SetWindowText("0x1");
            // Equal start and end set a caret without a selection: 2 lies between "0x" and "1", 3
            // at the end. A selection would be replaced by the typed character and spoil the
            // comparison.
            combo().SetEditSel(middle ? 2 : 3, middle ? 2 : 3);
            const int before = Beeps();
            // The second press starts from the caret the first one left, so a caret that drifts or
            // a remnant of the first character would show.
            for (int i = 0; i < 2; ++i) {
                QTest::sendKeyEvent(QTest::Click, QGuiApplication::focusWindow(), c.key,
                                    QString::fromUtf8(c.typed), Qt::NoModifier);
                Pump();
            }
            EXPECT_EQ(combo().GetWindowText(), "0x1");
            // The text is checked both through the combobox and in the edit field itself, so the
            // two cannot disagree unnoticed.
            EXPECT_EQ(edit()->text(), QStringLiteral("0x1"));
            const DWORD caret = middle ? 2 : 3;
            EXPECT_EQ(combo().GetEditSel(), (caret << 16) | caret);
            EXPECT_EQ(Beeps() - before, 2);
        }
    }
    // The last round ran with the caret in the middle, at 2, so an accepted character goes between
    // "0x" and "1".
    Type("f");
    EXPECT_EQ(combo().GetWindowText(), "0xf1");
}

// A digit typed in the board: the view posts Choose-Assign and forwards the digit, which
// lands in the dropped list's edit field after the focus moved there.
TEST_F(OperandTest, AForwardedDigitStartsAnAssignment) {
    combo().SetCurSel(5); // the digit replaces the text shown, which the focus gain selects
    FocusView();
    frame()->PostMessage(WM_COMMAND, MAKEWPARAM(ID_OPERAND_CHOOSE_ASSIGN, 0), 0);
    frame()->ForwardCharToOperandCombo('7');
    Pump();
    // Only the digit is left, not the digit added to the old item's text. Assign is still waiting,
    // so further digits can follow: "2" makes it 72, and Return then reads the number and runs the
    // command.
    EXPECT_EQ(combo().GetWindowText(), "7");
    EXPECT_TRUE(combo().GetDroppedState());
    EXPECT_TRUE(frame()->m_bCommandPending);
    Type("2");
    Key(Qt::Key_Return);
    EXPECT_EQ(frame()->m_operand, 72u);
    EXPECT_EQ(frame()->Operations(), std::vector<UINT>{ID_OP_ASSIGN});
    EXPECT_EQ(QApplication::focusWidget(), view()->Widget());
}

// Each row: how the box gets its operand, then what the operand and the waiting command are.
TEST_F(OperandTest, NotificationsDecideTheOperandAndTheWaitingCommand) {
    const struct {
        const char* name;
        std::function<void()> act;
        bool valid;
        std::vector<UINT> posted;
    } cases[] = {
        {"an item clicked runs the waiting Assign",
         [&] { ClickItem("0x00000000000000FF"); },
         true,
         {ID_OP_ASSIGN}},
        {"Down to the first file and Enter",
         [&] {
             // With nothing selected, the three presses pass the two headers at 0 and 1 and stop
             // at item 2, the first file.
             for (int i = 0; i < 3; ++i)
                 Key(Qt::Key_Down);
             Key(Qt::Key_Return);
         },
         true,
         {ID_OP_ASSIGN}},
        {"a header is no operand", [&] { ClickItem("______Areas_______"); }, false, {}},
        {"an erased text is no operand",
         [&] {
             Type("5");
             Key(Qt::Key_Backspace);
             Key(Qt::Key_Return);
         },
         false,
         {}},
        {"a typed number",
         [&] {
             Type("5");
             Key(Qt::Key_Return);
         },
         true,
         {ID_OP_ASSIGN}},
        {"Down after typing takes the item",
         [&] {
             Type("0x0");
             Key(Qt::Key_Down);
             Key(Qt::Key_Return);
         },
         true,
         {ID_OP_ASSIGN}},
        {"Escape cancels", [&] { Key(Qt::Key_Escape); }, false, {}},
        {"a click elsewhere cancels",
         [&] { Click(view()->Widget(), QPoint(200, 200)); },
         false,
         {}},
        {"the focus moving on",
         [&] {
             // Moves the focus by code, without a mouse click or key, so the loss of focus alone
             // must cancel the waiting command.
             view()->SetFocus();
             Pump();
         },
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each row, so a valid operand at the end can only come from that row's
        // action.
        frame()->m_bOperandValid = false;
        // The list as it starts: the word of an Assign run by the view adds no entry.
        m_doc->m_bitboard = 0;
        // Empties the list at once, and the next focus gain refills it. Without this the "5"
        // confirmed in one row would remain for the later ones.
        frame()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_OPERAND_REINIT_LIST, 0), 0);
        FocusView();
        Key(Qt::Key_F2);
        EXPECT_TRUE(frame()->m_bCommandPending);
        EXPECT_EQ(frame()->m_nCommand, ID_OP_ASSIGN);
        ASSERT_TRUE(combo().GetDroppedState());
        // Drops the commands logged during the setup, so the comparison below sees only what the
        // action caused.
        frame()->m_commands.clear();
        c.act();
        EXPECT_EQ(frame()->m_bOperandValid, c.valid);
        EXPECT_EQ(frame()->Operations(), c.posted);
        // Holds for every row, whether the operand was taken or not: nothing stays waiting and the
        // focus is back in the board. Assign runs in just the rows that end with a valid operand.
        EXPECT_FALSE(frame()->m_bCommandPending);
        EXPECT_EQ(frame()->m_nCommand, ID_OPERAND_PLACEHOLDER);
        EXPECT_EQ(QApplication::focusWidget(), view()->Widget());
    }
}

TEST_F(OperandTest, AFocusGainShowsTheSelectionAtTheTopAndClearsAWaitingCommand) {
    // The document's word is 0, so the focus gain adds no history entry and the selected item
    // keeps index 20. The two flags below are set by hand as leftovers which the gain must reset.
    combo().SetCurSel(20);
    frame()->m_bCommandPending = true;
    frame()->m_bTyping = true;
    FocusBox();
    EXPECT_FALSE(frame()->m_bCommandPending);
    EXPECT_FALSE(frame()->m_bTyping);
    EXPECT_EQ(frame()->m_strOperand, "0x0102040810204080");
    EXPECT_EQ(combo().GetTopIndex(), 20);
    EXPECT_FALSE(frame()->m_bOperandValid) << "the focus reads no operand";
}

// Hex to Combo (F3) and Insert Double put the board's word into the box as the operand.
TEST_F(OperandTest, TheBoardsWordGoesIntoTheBoxAsHexOrAsDouble) {
    CToolBar& bar = frame()->m_wndOperandBar;
    EXPECT_FALSE(Enabled(bar, ID_OPERAND_INSERT_HEX)) << "the word is 0";
    EXPECT_FALSE(Enabled(bar, ID_OPERAND_INSERT_DOUBLE));
    m_doc->m_bitboard = 0xFF;
    FocusView();
    Key(Qt::Key_F3);
    EXPECT_EQ(combo().GetLBText(1), "0x00000000000000FF - Wenk1");
    EXPECT_EQ(combo().GetCurSel(), 1);
    EXPECT_EQ(combo().GetWindowText(), "0x00000000000000FF - Wenk1");
    EXPECT_EQ(frame()->m_operand, 0xFFu);
    m_doc->m_bitboard = 0x3FF0000000000000ULL;
    ClickButton(bar, ID_OPERAND_INSERT_DOUBLE);
    // 33 items, the history entry from F3 and the appended "1" make 35. The new word
    // 0x3FF0000000000000 is the double 1.0; it is listed as that number and gets no history entry
    // here.
    EXPECT_EQ(combo().GetCount(), 35);
    EXPECT_EQ(combo().GetLBText(34), "1");
    EXPECT_EQ(combo().GetCurSel(), 34);
    EXPECT_EQ(frame()->m_operand, 0x3FF0000000000000u);
    EXPECT_TRUE(frame()->m_bOperandValid);
}

TEST_F(OperandTest, InsertedTextsBecomeTheOperandWithoutRunningAnything) {
    const struct {
        const char* text;
        int index;
        Bitboard operand;
    } cases[] = {
        {"0x00000000000000FF - Wenk1", 1, 0xFF},
        {"1", 34, 0x3FF0000000000000ULL},        // read as a double: appended
        {"0X00000000000000ff - WENK1", 1, 0xFF}, // listed already, in other letters
        {"1.0e+20", 35, 0x4415AF1D78B58C40ULL},
    };
    // A text in the form of a history entry goes to index 1, which makes 34 items; "1" is then
    // appended at 34 and "1.0e+20" at 35, for 36 in all. The third row matches item 1 without
    // regard to case, yet the box shows the letters it was given.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        frame()->SetOperandFromText(c.text);
        EXPECT_EQ(combo().GetCurSel(), c.index);
        EXPECT_EQ(combo().GetWindowText(), c.text);
        EXPECT_EQ(frame()->m_strOperand, c.text);
        EXPECT_EQ(frame()->m_operand, c.operand);
        EXPECT_TRUE(frame()->m_bOperandValid);
    }
    EXPECT_EQ(combo().GetCount(), 36);
    EXPECT_TRUE(frame()->Operations().empty());
}

TEST_F(OperandTest, ClearAndReinitListAndWhenTheyAreEnabled) {
    m_doc->m_bitboard = 5;
    CToolBar& bar = frame()->m_wndOperandBar;
    const struct {
        UINT command;
        std::vector<std::string> after, afterFocus;
    } cases[] = {
        {ID_OPERAND_CLEAR_LIST,
         {"___Document-Bitboards - History", "_Entered Numbers_"},
         {"___Document-Bitboards - History", "0x0000000000000005 - Wenk1", "_Entered Numbers_"}},
        {ID_OPERAND_REINIT_LIST, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        FocusView();
        ClickButton(bar, c.command);
        // Clear keeps two headers, spelled differently from those of the full list, and the next
        // focus gain puts the document's word between them. Reinit leaves nothing at all; the full
        // list returns only with the focus, as 33 items plus the entry for 5.
        EXPECT_EQ(Items(), c.after);
        FocusBox();
        if (c.command == ID_OPERAND_REINIT_LIST) {
            ASSERT_EQ(combo().GetCount(), 34);
            EXPECT_EQ(combo().GetLBText(0), "___Document_Bitboards_History");
            EXPECT_EQ(combo().GetLBText(1), "0x0000000000000005 - Wenk1");
            EXPECT_EQ(combo().GetLBText(33), "__Entered_Numbers_");
        } else {
            EXPECT_EQ(Items(), c.afterFocus);
        }
        EXPECT_TRUE(Enabled(bar, c.command));
        Key(Qt::Key_Down);
        ASSERT_TRUE(combo().GetDroppedState());
        // Both commands are disabled while the list is dropped down, and closing it with Escape
        // enables them again.
        EXPECT_FALSE(Enabled(bar, ID_OPERAND_CLEAR_LIST));
        EXPECT_FALSE(Enabled(bar, ID_OPERAND_REINIT_LIST));
        Key(Qt::Key_Escape);
        EXPECT_TRUE(Enabled(bar, ID_OPERAND_CLEAR_LIST));
    }
}

// With the list emptied by Reinit list while the box has the focus, confirming takes no
// operand: nothing is read from an empty text and the waiting command does not run.
TEST_F(OperandTest, ConfirmingInAnEmptyListTakesNoOperand) {
    // Leaves an operand already read, so the invalid flag expected at the end shows that
    // confirming an empty text drops the earlier value instead of keeping it.
    frame()->SetOperandFromText("0x0000000000000007");
    FocusBox();
    // As the Reinit button does; its click would move the focus to the view here.
    frame()->PostMessage(WM_COMMAND, MAKEWPARAM(ID_OPERAND_REINIT_LIST, 0), 0);
    // The box has the focus throughout, so no focus gain follows to refill the list, and it stays
    // empty for the confirmation.
    Pump();
    ASSERT_EQ(combo().GetCount(), 0);
    ASSERT_EQ(QApplication::focusWidget(), edit());
    Key(Qt::Key_F2);
    ASSERT_TRUE(frame()->m_bCommandPending);
    frame()->m_commands.clear();
    Key(Qt::Key_Return);
    EXPECT_FALSE(frame()->m_bOperandValid);
    EXPECT_TRUE(frame()->Operations().empty());
    EXPECT_EQ(frame()->m_nCommand, ID_OPERAND_PLACEHOLDER);
    // The empty text is not appended as an entered number either.
    EXPECT_EQ(combo().GetCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), view()->Widget());
}

TEST_F(OperandTest, F9TogglesFixOperandAndItsButton) {
    CToolBar& bar = frame()->m_wndOperandBar;
    EXPECT_TRUE(Checked(bar, ID_OPERAND_FIX));
    FocusView();
    Key(Qt::Key_F9);
    EXPECT_FALSE(frame()->m_bFixOperand);
    EXPECT_FALSE(Checked(bar, ID_OPERAND_FIX));
    FocusBox(); // the accelerator works in the box too
    Key(Qt::Key_F9);
    EXPECT_TRUE(frame()->m_bFixOperand);
    EXPECT_TRUE(Checked(bar, ID_OPERAND_FIX));
}

// The clipboard and undo keys edit the text in the box; the document's word stays.
TEST_F(OperandTest, EditingKeysBelongToTheEditField) {
    m_doc->m_bitboard = 0x1234;
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text;
        const char* clipboard;
    } cases[] = {
        {"Ctrl+V pastes", Qt::Key_V, Qt::ControlModifier, "0x12ab", "ab"},
        {"Shift+Insert pastes", Qt::Key_Insert, Qt::ShiftModifier, "0x12ab", "ab"},
        {"Ctrl+C copies", Qt::Key_C, Qt::ControlModifier, "0x12", "12"},
        {"Ctrl+Insert copies", Qt::Key_Insert, Qt::ControlModifier, "0x12", "12"},
        {"Ctrl+X cuts", Qt::Key_X, Qt::ControlModifier, "0x", "12"},
        {"Shift+Delete cuts", Qt::Key_Delete, Qt::ShiftModifier, "0x", "12"},
        {"Ctrl+Z undoes the typing", Qt::Key_Z, Qt::ControlModifier, "", "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FocusView();
        FocusBox();
        combo().SetWindowText("");
        Type("0x12");
        // Set after the typing and different from the selected "12", so a copy or cut that did
        // nothing would leave "ab" and fail.
        QGuiApplication::clipboard()->setText("ab");
        // Selects "12" for copy and cut; paste and undo act at the end.
        if (std::string(c.clipboard) == "12") combo().SetEditSel(2, 4);
        Key(c.key, c.mods);
        EXPECT_EQ(combo().GetWindowText(), c.text);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.clipboard);
        // The keys must not reach the board while the box has the focus, so the word is compared
        // after each one.
        EXPECT_EQ(m_doc->m_bitboard, 0x1234u);
    }
}

TEST_F(OperandTest, AltBackspaceReachesTheEditFieldAndOtherAcceleratorsStay) {
    int presses = 0;
    struct Counter : QObject {
        int* n;
        explicit Counter(int* c) : n(c) {}
        // Returning false lets the key travel on to the edit field, so the filter only counts.
        // Exactly one press is expected: none would mean an accelerator took the key, two that it
        // was delivered twice.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace)
                ++*n;
            return false;
        }
    } counter(&presses);
    FocusBox();
    edit()->installEventFilter(&counter);
    Key(Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(presses, 1);
    edit()->removeEventFilter(&counter);
    // "+" still runs Add, and the text stays.
    frame()->SetOperandFromText("0x0000000000000003");
    FocusBox();
    frame()->m_commands.clear();
    Type("+");
    // An operand is already taken, so Add runs at once rather than waiting for one, and the plus
    // sign is not entered in the text.
    EXPECT_EQ(frame()->Operations(), std::vector<UINT>{ID_OP_ADD});
    EXPECT_EQ(combo().GetWindowText(), "0x0000000000000003");
}

} // namespace
