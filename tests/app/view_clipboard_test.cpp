// Copy, Cut, Paste and the FEN commands as a user drives them: keys sent to the view's
// window, toolbar buttons clicked, FEN box items chosen from its list, on the framework's
// fake clipboard and on the real QClipboard.
#include "board_fixture.h"

#include "framework/Clipboard.h"
#include "framework/MDIChildWnd.h"
#include "framework/ToolBar.h"

#include "framework/ToolBarButton.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiSubWindow>

#include <optional>

namespace {

const std::string kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string kSwapped = "RNBQKBNR/PPPPPPPP/8/8/8/8/pppppppp/rnbqkbnr w KQkq - 0 1";
const std::string kKings = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";
const std::string kInitialEntry = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - KQkq";
constexpr Bitboard kStartWord = 0xFFFF00000000FFFF;

// The FEN bar's buttons in bar order, with the short names the expectations use.
const struct {
    UINT id;
    const char* name;
} kFenButtons[] = {
    {ID_FEN_PASTE_ALL, "All"},     {ID_FEN_PASTE_BLACK, "Black"}, {ID_FEN_PASTE_WHITE, "White"},
    {ID_FEN_PASTE_EMPTY, "Empty"}, {ID_FEN_FILTER_PAWN, "P"},     {ID_FEN_FILTER_KNIGHT, "N"},
    {ID_FEN_FILTER_BISHOP, "B"},   {ID_FEN_FILTER_ROOK, "R"},     {ID_FEN_FILTER_QUEEN, "Q"},
    {ID_FEN_FILTER_KING, "K"},
};

class ClipboardTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        activeChild()->SubWindow()->resize(560, 520);
        Pump();
        FocusView(view());
        Reactivate();
    }

    // Deactivates and reactivates the main window, as a visit to another program does.
    void Reactivate() {
        QApplication::setActiveWindow(nullptr);
        QCoreApplication::processEvents();
        FocusView(activeView());
        MessageQueue::Instance().ProcessAll();
    }
    // Puts text on the clipboard (none: no text) as another program would, and lets the
    // flags see it.
    void Offer(std::optional<std::string> block) {
        m_clip.m_block = std::move(block);
        Reactivate();
    }
    CChildFrame* frame() const { return activeChild(); }

    // Clicks a toolbar button after the idle-time update, so a disabled button stays dead.
    void Click(CToolBar& bar, UINT id) {
        m_app->OnIdle();
        ToolBarButton* button = bar.Button(bar.CommandToIndex(id));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        MessageQueue::Instance().ProcessAll();
    }
    void ClickFen(UINT id) { Click(frame()->m_wndFenBar, id); }
    // The FEN buttons shown pressed, in bar order.
    std::string Pressed() {
        m_app->OnIdle();
        CToolBar& bar = frame()->m_wndFenBar;
        std::string pressed;
        for (const auto& b : kFenButtons)
            if (bar.IsChecked(bar.CommandToIndex(b.id)))
                pressed += (pressed.empty() ? "" : " ") + std::string(b.name);
        return pressed;
    }
    // Whether every FEN button is enabled (and, if not, that all are disabled).
    bool FenEnabled() {
        m_app->OnIdle();
        CToolBar& bar = frame()->m_wndFenBar;
        const bool first = bar.IsEnabled(bar.CommandToIndex(ID_FEN_PASTE_ALL));
        for (const auto& b : kFenButtons)
            EXPECT_EQ(bar.IsEnabled(bar.CommandToIndex(b.id)), first) << b.name;
        return first;
    }
    bool PasteEnabled() {
        m_app->OnIdle();
        return main()->m_wndToolBar.IsEnabled(main()->m_wndToolBar.CommandToIndex(ID_EDIT_PASTE));
    }
    std::vector<std::string> FenList() const {
        std::vector<std::string> items;
        items.reserve(static_cast<std::size_t>(frame()->m_wndFenCombo.GetCount()));
        for (int i = 0; i < frame()->m_wndFenCombo.GetCount(); ++i)
            items.push_back(frame()->m_wndFenCombo.GetLBText(i));
        return items;
    }
    void Reset(Bitboard word, FenPasteMode mode = FPM_ALL, PieceFilter filter = -1,
               const std::string& localFen = "") {
        m_doc->m_bitboard = word;
        m_doc->m_strLocalFen = localFen;
        activeView()->m_fenPasteMode = mode;
        activeView()->m_pieceFilter = filter;
        for (CView* v : m_doc->Views())
            v->ValidateAll();
    }
    // Whether the view will repaint its whole board and its text lines.
    static bool RepaintsAll(CTavikView* v) {
        CRect board, top, fen;
        v->GetBoardRect(&board);
        v->GetTopLineRect(&top);
        v->GetFenLineRect(&fen);
        const QRegion& pending = v->PendingInvalidRegion();
        return pending.contains(QRect(board.left, board.top, board.Width(), board.Height())) &&
               pending.contains(QRect(top.left, top.top, top.Width(), top.Height())) &&
               pending.contains(QRect(fen.left, fen.top, fen.Width(), fen.Height()));
    }
    void CtrlV() { Press(Qt::Key_V, "\x16", Qt::ControlModifier); }

    FakeClipboard m_clip;
};

TEST_F(ClipboardTest, CopyPlacesTheHexTextWithItsNulAndEnablesPaste) {
    const struct {
        const char* name;
        Qt::Key key;
        const char* text;
        std::string localFen;
        bool fenEnabled;
    } cases[] = {
        {"Ctrl+C", Qt::Key_C, "\x03", "", false},
        {"Ctrl+Insert with a local FEN", Qt::Key_Insert, "", kKings, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offer(kStart); // a FEN on the clipboard: Copy must clear the FEN flag
        Reset(0xFF, FPM_ALL, -1, c.localFen);
        Press(c.key, c.text, Qt::ControlModifier);
        EXPECT_EQ(m_clip.m_block, std::string("0x00000000000000FF\0", 19));
        EXPECT_TRUE(g_clipboardHasText);
        EXPECT_FALSE(g_clipboardHasFen);
        EXPECT_TRUE(PasteEnabled());
        EXPECT_EQ(FenEnabled(), c.fenEnabled);
        EXPECT_EQ(m_doc->m_bitboard, 0xFFu);
        EXPECT_EQ(m_doc->m_strLocalFen, c.localFen);
    }
}

// Cut reaches its command with the word intact (the view leaves Shift+Delete alone), puts it
// on the clipboard and then clears it; a clipboard that will not open keeps the word.
TEST_F(ClipboardTest, CutPlacesTheWordThenClearsItUnlessTheClipboardRefuses) {
    constexpr Bitboard W = 0x00F0000000000F01;
    const struct {
        const char* name;
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers mods;
        bool refuse;
        std::optional<std::string> block;
        Bitboard word;
    } cases[] = {
        {"Shift+Delete", Qt::Key_Delete, "", Qt::ShiftModifier, false,
         std::string("0x00F0000000000F01\0", 19), 0},
        {"Ctrl+X", Qt::Key_X, "\x18", Qt::ControlModifier, false,
         std::string("0x00F0000000000F01\0", 19), 0},
        {"Shift+Delete, clipboard refuses", Qt::Key_Delete, "", Qt::ShiftModifier, true, "other",
         W},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offer("other");
        Reset(W);
        m_clip.m_bRefuseOpen = c.refuse;
        Press(c.key, c.text, c.mods);
        m_clip.m_bRefuseOpen = false;
        EXPECT_EQ(m_clip.m_block, c.block);
        EXPECT_EQ(m_doc->m_bitboard, c.word);
    }
}

// One table of pastes with Ctrl+V into the second of two windows on the document: what the
// clipboard holds, the data type and the FEN mode before → word, local FEN, FEN box.
TEST_F(ClipboardTest, PasteReadsTheClipboardTextIntoEveryViewOfTheDocument) {
    command(ID_WINDOW_NEW);
    ASSERT_EQ(m_doc->Views().size(), 2u);
    FocusView(view(1));
    constexpr Bitboard W = 0xDEAD;
    const std::string longFen = kStart + " " + std::string(9000, 'x');
    const std::vector<std::string> initialList{kInitialEntry, "Clear local Fen"};
    const struct {
        const char* name;
        std::optional<std::string> block;
        bool refuse;
        DataType type;
        FenPasteMode mode;
        PieceFilter filter;
        Bitboard word;
        std::string localFen; // kKings: the local FEN set before stays
        bool repainted;
    } cases[] = {
        {"hex with a line break", "0x00000000000000FF\r\n", false, DT_INT64, FPM_ALL, -1, 0xFF,
         kKings, true},
        {"12h with a line break", "12h\n", false, DT_INT64, FPM_ALL, -1, 0x12, kKings, true},
        {"255 as 64-bit integer", "255", false, DT_INT64, FPM_ALL, -1, 0xFF, kKings, true},
        {"255 as 32-bit lanes", "255", false, DT_SIMD32, FPM_ALL, -1, 0xFF, kKings, true},
        {"255 as 16-bit lanes", "255", false, DT_SIMD16, FPM_ALL, -1, 0xFF, kKings, true},
        {"255 as bytes", "255", false, DT_SIMD8, FPM_ALL, -1, 0xFF, kKings, true},
        {"255 as double", "255", false, DT_FLOAT, FPM_ALL, -1, 0x406FE00000000000, kKings, true},
        {"start position", kStart, false, DT_INT64, FPM_ALL, -1, kStartWord, kStart, true},
        {"start position after black pawns", kStart, false, DT_INT64, FPM_BLACK, 0x30, kStartWord,
         kStart, true},
        {"start position after empty squares", kStart, false, DT_INT64, FPM_EMPTY, 0, kStartWord,
         kStart, true},
        {"FEN with CRLF", kStart + "\r\n", false, DT_INT64, FPM_ALL, -1, kStartWord, kStart, true},
        {"bare placement with a line break", "8/8/8/8/8/8/8/4K2R\n", false, DT_INT64, FPM_ALL, -1,
         0x90, "8/8/8/8/8/8/8/4K2R", true},
        {"8191 bytes and more", longFen, false, DT_INT64, FPM_ALL, -1, kStartWord,
         longFen.substr(0, 8191), true},
        {"one blank", " ", false, DT_INT64, FPM_ALL, -1, 0, kKings, true},
        {"empty text", "", false, DT_INT64, FPM_ALL, -1, 0, kKings, true},
        {"a NUL ends the text",
         std::string("0x10\0"
                     "0xFF",
                     9),
         false, DT_INT64, FPM_ALL, -1, 0x10, kKings, true},
        {"binary garbage", "\x01\xff\xfe\x80\x7f", false, DT_INT64, FPM_ALL, -1, 0, kKings, true},
        {"no text", std::nullopt, false, DT_INT64, FPM_ALL, -1, W, kKings, false},
        {"a clipboard that will not open", "0xFF", true, DT_INT64, FPM_ALL, -1, W, kKings, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offer("stale"); // the flags say text; what the paste finds is the case's
        m_clip.m_block = c.block;
        m_clip.m_bRefuseOpen = c.refuse;
        frame()->m_dataType = c.type;
        Reset(W, c.mode, c.filter, kKings);
        CtrlV();
        m_clip.m_bRefuseOpen = false;
        EXPECT_EQ(m_doc->m_bitboard, c.word);
        EXPECT_EQ(m_doc->m_strLocalFen, c.localFen);
        EXPECT_EQ(activeView()->m_fenPasteMode, FPM_ALL);
        EXPECT_EQ(activeView()->m_pieceFilter, -1);
        std::vector<std::string> list = initialList;
        if (c.localFen != kKings) list.insert(list.begin(), c.localFen);
        EXPECT_EQ(FenList(), list);
        for (CTavikView* v :
             {static_cast<CTavikView*>(view(0)), static_cast<CTavikView*>(view(1))}) {
            EXPECT_EQ(RepaintsAll(v), c.repainted);
            EXPECT_EQ(v->PendingInvalidRegion().isEmpty(), !c.repainted);
        }
        // Leave the box as it was for the next case.
        while (frame()->m_wndFenCombo.GetCount() > 2)
            frame()->m_wndFenCombo.DeleteString(0);
    }
}

// The start position read again by the FEN bar's buttons, from the local FEN even after
// the clipboard changed; the box lists the position once, and its colour swap apart.
// An owner that does not hand its text over in time fails the paste: the word stays and the
// program beeps; a FEN button fails the same way.
TEST_F(ClipboardTest, APasteWhoseTextCannotBeReadInTimeLeavesTheWordAndBeeps) {
    for (const UINT id : {UINT(ID_EDIT_PASTE), UINT(ID_FEN_FILTER_PAWN)}) {
        SCOPED_TRACE(id);
        Offer("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
        Reset(0x1234);
        m_clip.m_bStalled = true;
        const int before = BeepCount();
        if (id == ID_EDIT_PASTE)
            command(id);
        else
            ClickFen(id);
        m_clip.m_bStalled = false;
        EXPECT_EQ(m_doc->m_bitboard, 0x1234u);
        EXPECT_EQ(BeepCount() - before, 1);
    }
}

TEST_F(ClipboardTest, FenButtonsFilterTheLocalFenAndShowModeAndFiltersPressed) {
    Offer(kStart);
    Reset(0);
    EXPECT_EQ(Pressed(), "All P N B R Q K");
    CtrlV();
    CtrlV();
    EXPECT_EQ(m_doc->m_bitboard, kStartWord);
    EXPECT_EQ(FenList(), (std::vector<std::string>{kStart, kInitialEntry, "Clear local Fen"}));
    m_clip.m_block = kSwapped;
    CtrlV();
    EXPECT_EQ(FenList(),
              (std::vector<std::string>{kSwapped, kStart, kInitialEntry, "Clear local Fen"}));
    m_clip.m_block = kStart;
    CtrlV();
    EXPECT_EQ(FenList().size(), 4u);
    EXPECT_EQ(Pressed(), "All P N B R Q K");

    m_clip.m_block = "0x1234"; // the local FEN, not the clipboard, is read from now on
    Reactivate();
    const struct {
        UINT button;
        Bitboard word;
        PieceFilter filter;
        std::string pressed;
    } steps[] = {
        {ID_FEN_PASTE_WHITE, 0x000000000000FFFF, -1, "White P N B R Q K"},
        {ID_FEN_FILTER_PAWN, 0x00000000000000FF, static_cast<PieceFilter>(0xFFFFFFCF),
         "White N B R Q K"},
        {ID_FEN_PASTE_EMPTY, 0x0000FFFFFFFF0000, 0, "Empty"},
        {ID_FEN_FILTER_PAWN, 0x00FF00000000FF00, 0x30, "All P"},
        {ID_FEN_PASTE_BLACK, 0x00FF000000000000, 0x30, "Black P"},
        {ID_FEN_FILTER_KING, 0x10FF000000000000, 0x3C, "Black P K"},
        {ID_FEN_PASTE_ALL, 0x10FF00000000FF10, 0x3C, "All P K"},
        {ID_FEN_FILTER_PAWN, 0x1000000000000010, 0x0C, "All K"},
        {ID_FEN_FILTER_KING, 0, 0, "All"},
        {ID_FEN_PASTE_WHITE, 0x000000000000FFFF, -1, "White P N B R Q K"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pressed);
        for (CView* v : m_doc->Views())
            v->ValidateAll();
        ClickFen(s.button);
        EXPECT_EQ(m_doc->m_bitboard, s.word);
        EXPECT_EQ(activeView()->m_pieceFilter, s.filter);
        EXPECT_EQ(Pressed(), s.pressed);
        EXPECT_EQ(m_doc->m_strLocalFen, kStart);
        EXPECT_TRUE(RepaintsAll(activeView()));
    }
}

// With stale flags (the FEN left the clipboard after the last activation, with no
// activation since) and no local FEN, a FEN button finds no placement to read: the word
// stays and nothing repaints; Empty squares keeps its mode and filter too.
TEST_F(ClipboardTest, FenButtonsWithStaleFlagsLeaveTheBoardAlone) {
    const struct {
        const char* name;
        std::optional<std::string> now; // what the clipboard holds when the button is clicked
        UINT button;
        FenPasteMode mode;
        PieceFilter filter;
        std::string pressed;
    } cases[] = {
        {"Empty squares, no text", std::nullopt, ID_FEN_PASTE_EMPTY, FPM_ALL, -1,
         "All P N B R Q K"},
        {"Empty squares after white pawns, no text", std::nullopt, ID_FEN_PASTE_EMPTY, FPM_WHITE,
         0x30, "White P"},
        {"Empty squares, a number", "0x12", ID_FEN_PASTE_EMPTY, FPM_ALL, -1, "All P N B R Q K"},
        {"White, a number", "0x12", ID_FEN_PASTE_WHITE, FPM_ALL, -1, "White P N B R Q K"},
        {"Rook filter, a number", "0x12", ID_FEN_FILTER_ROOK, FPM_ALL, -1, "All P N B Q K"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offer(kStart);
        m_clip.m_block = c.now;
        Reset(0x8100000000000081, c.mode, c.filter);
        ClickFen(c.button);
        EXPECT_EQ(m_doc->m_bitboard, 0x8100000000000081u);
        EXPECT_EQ(Pressed(), c.pressed);
        EXPECT_EQ(m_doc->m_strLocalFen, "");
        EXPECT_TRUE(activeView()->PendingInvalidRegion().isEmpty());
        // The click found no placement: the buttons grey at once, with no activation change.
        EXPECT_FALSE(g_clipboardHasFen);
        EXPECT_FALSE(FenEnabled());
    }
    // With the FEN still there the same click reads it and takes the empty squares.
    Offer(kStart);
    Reset(0x8100000000000081);
    ClickFen(ID_FEN_PASTE_EMPTY);
    EXPECT_EQ(m_doc->m_bitboard, 0x0000FFFFFFFF0000u);
    EXPECT_EQ(Pressed(), "Empty");
    EXPECT_EQ(m_doc->m_strLocalFen, kStart);
}

// Items chosen in the FEN box that Alt+F drops down, with the arrows and Enter.
TEST_F(ClipboardTest, ChoosingAFenBoxItemReadsItOrClearsTheLocalFen) {
    command(ID_WINDOW_NEW);
    ASSERT_EQ(m_doc->Views().size(), 2u);
    FocusView(view(1));
    constexpr Bitboard W = 0x8100000000000081;
    const struct {
        const char* name;
        std::string item;
        FenPasteMode mode;
        PieceFilter filter;
        Bitboard word;
        std::string localFen;
        FenPasteMode modeAfter;
        PieceFilter filterAfter;
    } cases[] = {
        {"Clear local Fen", "Clear local Fen", FPM_WHITE, 0x30, W, "", FPM_WHITE, 0x30},
        {"all pieces", kInitialEntry, FPM_ALL, -1, kStartWord, kInitialEntry, FPM_ALL, -1},
        {"white pawns", kInitialEntry, FPM_WHITE, 0x30, 0xFF00, kInitialEntry, FPM_WHITE, 0x30},
        {"empty squares", kInitialEntry, FPM_EMPTY, 0, 0x0000FFFFFFFF0000, kInitialEntry, FPM_EMPTY,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offer("0x1234"); // no FEN on the clipboard
        FocusView(view(1));
        Reset(W, c.mode, c.filter, kKings);
        Press(Qt::Key_F, "f", Qt::AltModifier);
        CComboBox& box = frame()->m_wndFenCombo;
        ASSERT_TRUE(box.GetDroppedState());
        // Walk the open list to the item and confirm it, as the keyboard does.
        const int row = box.FindStringExact(-1, c.item);
        ASSERT_GE(row, 0);
        while (box.GetCurSel() < row)
            Press(Qt::Key_Down, "");
        while (box.GetCurSel() > row)
            Press(Qt::Key_Up, "");
        Press(Qt::Key_Return, "\r");
        EXPECT_FALSE(box.GetDroppedState());
        EXPECT_EQ(m_doc->m_bitboard, c.word);
        EXPECT_EQ(m_doc->m_strLocalFen, c.localFen);
        EXPECT_EQ(activeView()->m_fenPasteMode, c.modeAfter);
        EXPECT_EQ(activeView()->m_pieceFilter, c.filterAfter);
        EXPECT_EQ(QApplication::focusWidget(), activeView()->Widget());
        EXPECT_EQ(FenList().size(), 2u) << "a choice never adds to the box";
        EXPECT_EQ(FenEnabled(), !c.localFen.empty()) << "no FEN on the clipboard";
        if (c.word == W) {
            CRect fen;
            activeView()->GetFenLineRect(&fen);
            EXPECT_TRUE(activeView()->PendingInvalidRegion().contains(
                QRect(fen.left, fen.top, fen.Width(), fen.Height())));
            EXPECT_TRUE(RepaintsAll(view(0))) << "the other window loses its FEN line";
        } else {
            EXPECT_TRUE(RepaintsAll(view(0)));
            EXPECT_TRUE(RepaintsAll(view(1)));
        }
    }
}

// The flags follow the clipboard at every activation change: switching boards, and the
// main window becoming active again after a copy in another program.
TEST_F(ClipboardTest, ActivationChangesRefreshTheClipboardFlags) {
    CTavikDoc* other = OpenBoard();
    Pump();
    CMDIChildWnd* second = activeChild();
    CMDIChildWnd* first = static_cast<CTavikView*>(m_doc->Views().at(0))->GetChildFrame();
    ASSERT_NE(first, second);
    ASSERT_NE(other, m_doc);
    const struct {
        const char* name;
        std::optional<std::string> block;
        bool refuse;
        bool text, fen;
    } cases[] = {
        {"no text", std::nullopt, false, false, false},
        {"a number", "0xFF\r\n", false, true, false},
        {"a FEN record", kStart, false, true, true},
        {"a bare placement with a line break", "8/8/8/8/8/8/8/8\n", false, true, true},
        {"a placement after a NUL", std::string(1, '\0') + "8/8/8/8/8/8/8/8 w", false, true, false},
        // The longest placement there is, 71 characters and one more read past it: a probe
        // that looked at fewer than 72 bytes would cut it short.
        {"the longest placement",
         "11111111/11111111/11111111/11111111/11111111/11111111/11111111/11111111 w - - 0 1", false,
         true, true},
        {"a clipboard that will not open", kStart, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_clip.m_block = c.block;
        m_clip.m_bRefuseOpen = c.refuse;
        (activeChild() == first ? second : first)->MDIActivate();
        Pump();
        m_clip.m_bRefuseOpen = false;
        EXPECT_EQ(g_clipboardHasText, c.text);
        EXPECT_EQ(g_clipboardHasFen, c.fen);
        EXPECT_EQ(PasteEnabled(), c.text);
        EXPECT_EQ(FenEnabled(), c.fen);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("main window: ") + c.name);
        m_clip.m_bRefuseOpen = c.refuse;
        Offer(c.block);
        m_clip.m_bRefuseOpen = false;
        EXPECT_EQ(PasteEnabled(), c.text);
        EXPECT_EQ(FenEnabled(), c.fen);
    }
}

// Another program copies with the real clipboard; the program reads it after its window
// becomes active again, and its own copy reaches the real clipboard.
class RealClipboardTest : public BoardTest {};

TEST_F(RealClipboardTest, PasteAndCopyGoThroughQClipboard) {
    activeChild()->SubWindow()->resize(560, 520);
    Pump();
    QGuiApplication::clipboard()->clear();
    FocusView(view());
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    QGuiApplication::clipboard()->setText(QString::fromStdString(kStart + "\n"));
    FocusView(view());
    EXPECT_TRUE(g_clipboardHasText);
    EXPECT_TRUE(g_clipboardHasFen);
    Press(Qt::Key_V, "\x16", Qt::ControlModifier);
    EXPECT_EQ(m_doc->m_bitboard, kStartWord);
    EXPECT_EQ(m_doc->m_strLocalFen, kStart);
    EXPECT_EQ(activeChild()->m_wndFenCombo.GetLBText(0), kStart);
    m_doc->m_bitboard = 0x0123456789ABCDEF;
    Press(Qt::Key_C, "\x03", Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "0x0123456789ABCDEF");
    EXPECT_FALSE(g_clipboardHasFen);
}

} // namespace
