// A long random session of the whole application through real key, mouse and menu input,
// checked after every step against a model of the documents' words that the test keeps
// with the engine's functions. TAVIK_SESSION_SEED and TAVIK_SESSION_STEPS replay or
// lengthen a run; a failure prints the seed and the step, and TAVIK_SESSION_TRACE=1 lists
// every action on standard error.
#include "app_fixture.h"
#include "session_model.h"

#include "engine/display.h"
#include "engine/fen.h"
#include "engine/text.h"
#include "framework/Accelerators.h"
#include "framework/Clipboard.h"
#include "framework/DC.h"
#include "framework/MDIChildWnd.h"
#include "framework/ToolBar.h"
#include "framework/WinApp.h"

#include "framework/ToolBarButton.h"
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace session;

// Keeps the text drawn at the top line's origin.
class TopLineDC : public CDC {
public:
    TopLineDC(QPainter* p, CPoint at) : CDC(p), m_at(at) {}
    // Compares the position exactly, so text drawn elsewhere is ignored, and a later draw at the
    // same point replaces the earlier one. The base call still paints.
    BOOL TextOut(int x, int y, const std::string& text) override {
        if (x == m_at.x && y == m_at.y) m_text = text;
        return CDC::TextOut(x, y, text);
    }
    CPoint m_at;
    // Stays empty when nothing was drawn at m_at, which checkViews reports as "<nothing>".
    std::optional<std::string> m_text;
};

// Base 0 lets the value be decimal, hexadecimal with 0x or octal with a leading 0. An unset or
// empty variable gives the fallback; text that is no number gives 0.
std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 0) : fallback;
}

// Keeps the expected state beside the running application. step sends one random input and applies
// its expected effect to m_words and m_frames, syncMembers follows windows that open and close,
// and checkViews compares the words and the drawing with the model.
class SessionTest : public AppTest {
protected:
    // The manual clock makes time pass through run, so animation ticks do not depend on how fast
    // the test executes. The main window is activated because key needs a focus window.
    void SetUp() override {
        AppTest::SetUp();
        InstallKeyPath();
        MessageQueue::Instance().UseManualClock();
        main()->Widget()->resize(1200, 900);
        QApplication::setActiveWindow(main()->Widget());
        Pump();
    }

    CTavikDoc* docOf(CChildFrame* f) const {
        return static_cast<CTavikDoc*>(f->GetActiveDocument());
    }
    CTavikView* viewOf(CChildFrame* f) const {
        return static_cast<CTavikView*>(f->GetActiveView());
    }
    std::vector<CChildFrame*> frames() const {
        std::vector<CChildFrame*> out;
        for (CMDIChildWnd* c : main()->Children())
            out.push_back(static_cast<CChildFrame*>(c));
        return out;
    }
    // Several windows can show one document. The word belongs to the document, while type, operand
    // and animation belong to the window.
    std::vector<CChildFrame*> framesOf(CTavikDoc* doc) const {
        std::vector<CChildFrame*> out;
        for (CChildFrame* f : frames())
            if (docOf(f) == doc) out.push_back(f);
        return out;
    }
    // Accepts null. step uses the focus to decide whether keys are meant for the operand box or
    // the board.
    bool focusInCombo(CChildFrame* f) const {
        return f && QApplication::focusWidget() == f->m_wndOperandCombo.EditWidget();
    }
    bool focusInView(CChildFrame* f) const {
        return f && viewOf(f) && QApplication::focusWidget() == viewOf(f)->Widget();
    }

    // Sends to the focused window, not to a chosen widget, so the real focus decides who gets the
    // key. The assertion leaves this helper alone; the caller goes on, and the test loop stops
    // later through HasFailure.
    void key(Qt::Key k, const QString& text, Qt::KeyboardModifiers mods = {}) {
        QWindow* w = QGuiApplication::focusWindow();
        ASSERT_NE(w, nullptr);
        QTest::sendKeyEvent(QTest::Press, w, k, text, mods);
        QTest::sendKeyEvent(QTest::Release, w, k, text, mods);
        Pump();
    }
    // Aims at the middle of the square. A double-click is sent as press, release, double-click,
    // release, so the view also sees the first single click.
    void clickSquare(CTavikView* v, int s, bool twice) {
        CRect r;
        v->GetSquareRect(s, &r);
        const QPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        QTest::mousePress(v->Widget(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(v->Widget(), Qt::LeftButton, {}, p);
        if (twice) {
            QTest::mouseDClick(v->Widget(), Qt::LeftButton, {}, p);
            QTest::mouseRelease(v->Widget(), Qt::LeftButton, {}, p);
        }
        Pump();
    }
    // Clicks the drop-down arrow of a button of the main window's bar, through its window.
    void clickArrow(CToolBar& bar, UINT id) {
        // Brings the enabled state of the buttons up to date first, since the click is delivered
        // to whatever state the button shows at that moment.
        main()->OnIdleUpdateCmdUI();
        for (CMDIChildWnd* child : main()->Children())
            child->OnIdleUpdateCmdUI();
        ToolBarButton* b = bar.Button(bar.CommandToIndex(id));
        ASSERT_NE(b, nullptr);
        // Three pixels from the right edge lies in the arrow part, not in the part that runs the
        // plain command.
        const QPoint at(b->width() - 3, b->height() / 2);
        QTest::mouseClick(b->window()->windowHandle(), Qt::LeftButton, {},
                          b->mapTo(b->window(), at));
        Pump();
    }
    // Lets time pass a millisecond at a time, so that no tick is skipped.
    void run(int ms) {
        for (int i = 0; i < ms; ++i) {
            MessageQueue::Instance().AdvanceClock(1);
            MessageQueue::Instance().ProcessAll();
        }
        Pump();
    }

    // Checks what every view draws and, for the active one where it is on screen, that the
    // pixels shown match a fresh paint: a missed repaint leaves old text on screen.
    void checkViews(const std::string& where) {
        for (CTavikDoc* doc : documents()) {
            // Fatal, since reading m_words[doc] for an unknown document would insert a zero word
            // and compare against that.
            ASSERT_TRUE(m_words.count(doc)) << where << ": a document the model does not know";
            EXPECT_EQ(doc->m_bitboard, m_words[doc]) << where;
            for (CView* cv : doc->Views()) {
                auto* v = static_cast<CTavikView*>(cv);
                CRect top;
                v->GetTopLineRect(&top);
                // At least one pixel each way: a QImage of size zero is null and cannot be painted
                // on.
                QImage image(std::max(v->Widget()->width(), 1), std::max(v->Widget()->height(), 1),
                             QImage::Format_RGB32);
                QPainter painter(&image);
                TopLineDC dc(&painter, CPoint(top.left, top.top));
                // Draws into the image instead of the screen, so this checks what a view would
                // draw even when it is covered. The screen itself is compared further down.
                v->OnDraw(&dc);
                painter.end();
                EXPECT_EQ(dc.m_text.value_or("<nothing>"), FormatTopLine(m_words[doc])) << where;
            }
        }
        if (CChildFrame* f = activeChild(); f && f->SubWindow()->isVisible()) {
            CTavikView* v = viewOf(f);
            CRect top;
            v->GetTopLineRect(&top);
            const QRect r(top.left, top.top, std::min(top.Width(), 300), top.Height());
            const QRect area = main()->MdiArea()->viewport()->rect();
            const QRect inArea(v->Widget()->mapTo(main()->MdiArea()->viewport(), r.topLeft()),
                               r.size());
            // The strip has to lie wholly inside the MDI area; a clipped one would bring other
            // pixels into the grab.
            if (area.contains(inArea)) {
                const QPoint inMain = v->Widget()->mapTo(main()->Widget(), r.topLeft());
                const QImage shown = QGuiApplication::primaryScreen()
                                         ->grabWindow(main()->Widget()->winId(), inMain.x(),
                                                      inMain.y(), r.width(), r.height())
                                         .toImage()
                                         .convertToFormat(QImage::Format_RGB32);
                // Both images are converted to the same format because QImage's comparison also
                // looks at the format.
                const QImage fresh =
                    v->RenderClient().copy(r).convertToFormat(QImage::Format_RGB32);
                EXPECT_TRUE(shown == fresh) << where << ": the top line on screen is stale";
            }
        }
    }
    // Both a check and a model update: all windows of the document must have stopped, and their
    // animating field is set to 0. Call it after an input that ends animations, and after any code
    // that sets animating for that input.
    void checkNoAnimation(CTavikDoc* doc, const std::string& where) {
        for (CChildFrame* f : framesOf(doc)) {
            EXPECT_FALSE(f->m_bAutoActive) << where << ": an animation runs after input";
            m_frames[f].animating = 0;
        }
    }
    // Forgets closed windows and documents and meets new ones with their starting state.
    void syncMembers() {
        // The maps are rebuilt, not just extended, because their keys are raw pointers. A new
        // document could get the address of a closed one and would then inherit its word.
        std::map<CTavikDoc*, Bitboard> words;
        for (CTavikDoc* d : documents())
            words[d] = m_words.count(d) ? m_words[d] : Bitboard{0};
        m_words = words;
        std::map<CChildFrame*, FrameModel> fm;
        for (CChildFrame* f : frames()) {
            if (m_frames.count(f)) {
                fm[f] = m_frames[f];
            } else {
                // A new window starts with the defaults of FrameModel, even when it shows a
                // document that is already known; the word is kept per document.
                fm[f] = FrameModel{};
                // A window of its own size keeps its bars whole.
                f->SubWindow()->resize(760, 560);
            }
        }
        m_frames = fm;
    }
    // Words an animation of the document can have made of `from` after a number of ticks.
    std::set<Bitboard> reachable(CTavikDoc* doc, Bitboard from, int ticks) {
        // `now` holds the words possible after exactly i ticks and `all` collects them. Any
        // animating window of the document may tick next, so each round branches over all of them.
        // Example: from 5, one window repeating ID_OP_XOR with operand 3 gives 6, then 5 again, so
        // the result is {5, 6}. With no animation the result is just {from}.
        std::set<Bitboard> now{from}, all{from};
        for (int i = 0; i < ticks; ++i) {
            std::set<Bitboard> next;
            for (Bitboard w : now)
                for (CChildFrame* f : framesOf(doc))
                    if (const FrameModel& m = m_frames[f]; m.animating) {
                        // applyUnary gives none for a binary code, which then goes to applyCode
                        // with the window's own operand. A refused operation keeps the word, and a
                        // code without an operand adds nothing.
                        if (auto u = applyUnary(m.animating, w, m.type))
                            next.insert(*u);
                        else if (m.operand)
                            next.insert(applyCode(m.animating, w, *m.operand, m.type).value_or(w));
                    }
            all.insert(next.begin(), next.end());
            now = next;
        }
        return all;
    }
    // Runs the code with the window's operand, as the view does.
    void runCode(CChildFrame* f, UINT code) {
        // Without an operand, or when applyCode refuses, the document's word stays as it is.
        FrameModel& m = m_frames[f];
        if (!m.operand) return;
        if (auto r = applyCode(code, m_words[docOf(f)], *m.operand, m.type)) m_words[docOf(f)] = *r;
    }
    // A binary command: at once with a valid operand (Fix Operand on, or Assign), else the
    // operand box takes the focus and the code waits.
    void binaryCommand(CChildFrame* f, const Binary& b, const std::function<void()>& send) {
        // The input comes in as a function because the decision needs the state before it and the
        // focus check needs the state after it. Keys and menu commands share this path.
        FrameModel& m = m_frames[f];
        // Division and remainder are there for one 64-bit integer and for the double only.
        const bool division = b.code == ID_OP_DIV || b.code == ID_OP_MOD;
        // The input is still sent, but the model stays untouched, so a command that works with the
        // wrong type shows up as a wrong word.
        if (division && m.type != DT_INT64 && m.type != DT_FLOAT) {
            send();
            return;
        }
        // Example: with an operand and Fix Operand off, Add waits for a new operand while Assign
        // runs at once. With no operand both wait.
        const bool atOnce = m.operand && (m.fix || b.code == ID_OP_ASSIGN);
        send();
        if (atOnce) {
            runCode(f, b.code);
            // During an animation the binary command takes the animated command's place.
            if (m_frames[f].animating) m_frames[f].animating = b.code;
        } else {
            // Replaces a code that was already waiting. Clearing typing makes a following Enter
            // take the list's selection instead of the box's text.
            m_frames[f].pending = b.code;
            m_frames[f].typing = false;
            EXPECT_TRUE(focusInCombo(f)) << "the operand box takes the focus to choose";
        }
    }
    void takeOperand(CChildFrame* f) {
        FrameModel& m = m_frames[f];
        CComboBox& combo = f->m_wndOperandCombo;
        // With the list closed, Enter is expected to take nothing: operand, waiting code and word
        // all stay.
        if (!combo.GetDroppedState()) {
            key(Qt::Key_Return, "\r");
            return;
        }
        // The text has to be read before Enter is sent, because handling the key may change the
        // box and its selection.
        std::string text;
        if (m.typing) {
            text = combo.GetWindowText();
        } else {
            const int sel = combo.GetCurSel();
            // With no row selected, the first row counts as the choice.
            text = combo.GetLBText(sel == CB_ERR ? 0 : sel);
        }
        key(Qt::Key_Return, "\r");
        tookOperand(f, text);
    }
    // What taking the text as the operand does: a header or nothing leaves no operand, a
    // number becomes it and runs the waiting code.
    void tookOperand(CChildFrame* f, const std::string& text) {
        FrameModel& after = m_frames[f];
        // A leading underscore marks a header row. Choosing one also drops the waiting code below
        // without running it.
        if (text.empty() || text[0] == '_') {
            after.operand.reset();
        } else {
            after.operand = ParseBitboardText(text, -1, after.type).word;
            // The operand is stored first because runCode reads it from the model. Example: word
            // 5, ID_OP_XOR waiting and an operand of 3 give 6. With nothing waiting the word
            // stays.
            if (after.pending) runCode(f, after.pending);
        }
        after.pending = 0;
        after.typing = false;
    }

    // One random action; returns a name for the failure message.
    std::string step(std::mt19937_64& rng) {
        // Gives 0 to n - 1, so n must not be 0. The numbers come straight from the engine, whose
        // sequence the standard fixes, unlike the results of std::uniform_int_distribution.
        // Adding, removing or reordering a draw changes what a given seed replays.
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        syncMembers();
        CChildFrame* f = activeChild();
        if (!f) {
            if (pick(2)) {
                command(ID_FILE_NEW);
                return "new (no window)";
            }
            key(Qt::Key_N, "\x0e", Qt::ControlModifier);
            return "Ctrl+N (no window)";
        }
        CTavikDoc* doc = docOf(f);
        CTavikView* v = viewOf(f);
        FrameModel& m = m_frames[f];
        const DataType t = m.type;
        // While the box has the focus, keys edit or choose an operand, so the board actions
        // further down are left out.
        if (focusInCombo(f)) {
            switch (pick(6)) {
            case 0:
            case 1: {
                // Minus 1 leaves out the string's terminating NUL.
                const char c = OperandTyping[pick(sizeof OperandTyping - 1)];
                key(Qt::Key_unknown, QString(QChar(c)));
                // Set even if the box refuses the character: Enter then takes the text of the box,
                // not the selected row.
                m_frames[f].typing = true;
                return std::string("type '") + c + "' in the operand box";
            }
            case 2:
                key(Qt::Key_Backspace, "\b");
                m_frames[f].typing = true;
                return "Backspace in the operand box";
            case 3: {
                // Only a move of the selection ends typing: at either end of the list the
                // key changes nothing.
                const int before = f->m_wndOperandCombo.GetCurSel();
                if (pick(2))
                    key(Qt::Key_Down, "");
                else
                    key(Qt::Key_Up, "");
                if (f->m_wndOperandCombo.GetCurSel() != before) m_frames[f].typing = false;
                return "Up/Down in the operand box";
            }
            case 4:
                if (pick(3) == 0 && f->m_wndOperandCombo.GetDroppedState()) {
                    // A click on an item of the dropped list.
                    auto* list = static_cast<QAbstractItemView*>(f->m_wndOperandCombo.ListWidget());
                    const int row =
                        static_cast<int>(pick(static_cast<std::size_t>(list->model()->rowCount())));
                    // Read before the click, which may close the list or change it.
                    const std::string text = f->m_wndOperandCombo.GetLBText(row);
                    // A row scrolled out of sight has no usable rectangle, so it is brought into
                    // view before its position is asked for.
                    list->scrollTo(list->model()->index(row, 0));
                    const QRect r = list->visualRect(list->model()->index(row, 0));
                    QTest::mouseClick(list->window()->windowHandle(), Qt::LeftButton, {},
                                      list->viewport()->mapTo(list->window(), r.center()));
                    Pump();
                    tookOperand(f, text);
                    return "click item '" + text + "'";
                }
                takeOperand(f);
                return "Enter in the operand box";
            default:
                key(Qt::Key_Escape, "\x1b");
                // The waiting code is dropped, but the operand taken earlier remains valid.
                m_frames[f].pending = 0;
                return "Escape in the operand box";
            }
        }
        // After other actions the focus may be in neither place; the keys below need it in the
        // view.
        if (!focusInView(f)) {
            v->SetFocus();
            Pump();
        }
        switch (pick(20)) {
        case 0: { // a click or a double-click on a square of any window
            auto all = frames();
            CChildFrame* target = all[pick(all.size())];
            CTavikView* tv = viewOf(target);
            const int s = static_cast<int>(pick(64));
            const bool twice = pick(2);
            clickSquare(tv, s, twice);
            // The waiting code is cleared in the window that was active before the click, even
            // when the square belongs to another one.
            m_frames[f].pending = 0;
            CTavikDoc* td = docOf(target);
            checkNoAnimation(td, "click");
            EXPECT_EQ(tv->m_nFocusSquare, s);
            // A double-click flips the square's bit, while a single click just moves the focus
            // square. Example: square 10 turns word 0 into 0x400, and a second double-click turns
            // it back.
            if (twice) m_words[td] ^= Bitboard{1} << s;
            return std::string(twice ? "double-click " : "click ") + std::to_string(s);
        }
        case 1: { // arrows and Space
            // Read before the key, since Space flips the bit of the square that has the focus at
            // that moment.
            const int old = v->m_nFocusSquare;
            static const Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            if (pick(3) == 0) {
                key(Qt::Key_Space, " ");
                m_words[doc] ^= Bitboard{1} << old;
                checkNoAnimation(doc, "Space");
                return "Space";
            }
            key(arrows[pick(4)], "");
            const int now = v->m_nFocusSquare;
            // The neighbours wrap around modulo 64: adding 63 is one step back and adding 56 is
            // eight back. From 0 they are 1, 63, 8 and 56. The check does not say which arrow
            // makes which step.
            const std::set<int> near{(old + 1) & 63, (old + 63) & 63, (old + 8) & 63,
                                     (old + 56) & 63};
            EXPECT_TRUE(near.count(now)) << old << " -> " << now;
            checkNoAnimation(doc, "arrow");
            return "arrow";
        }
        case 2:
            key(Qt::Key_Delete, "\x7f");
            m_words[doc] = 0;
            checkNoAnimation(doc, "Delete");
            return "Delete";
        case 3: { // the accelerators of the binary commands
            // Limited to the first nine entries, the ones with a key. The last two have a null
            // text, which must not reach key or std::string; an entry with a key belongs before
            // them, and the 9 has to grow with it.
            const Binary& b = Binaries[pick(9)];
            binaryCommand(f, b, [&] { key(b.key, b.text, b.mods); });
            // The keys without Alt end an animation, which also undoes the animating code
            // binaryCommand may just have set. The Alt keys let it run on with the new code.
            if (!(b.mods & Qt::AltModifier)) checkNoAnimation(doc, b.text);
            return std::string("key ") + b.text;
        }
        case 4: { // the binary commands from the menu
            const Binary& b = Binaries[pick(std::size(Binaries))];
            binaryCommand(f, b, [&] { command(b.command); });
            return "menu binary " + std::to_string(b.command);
        }
        case 5:
        case 6: { // the one-word commands from the menu
            const UINT c = UnaryCommands[pick(std::size(UnaryCommands))];
            command(c);
            // The dereference relies on applyUnary having a case for each entry of UnaryCommands;
            // extend both together.
            m_words[doc] = *applyUnary(c, m_words[doc], t);
            // Of these menu commands, the model expects just Clear and Set All to stop animations;
            // the others change the word while the animation goes on.
            if (c == ID_BOARD_CLEAR || c == ID_BOARD_SET_ALL) checkNoAnimation(doc, "clear/set");
            return "menu " + std::to_string(c);
        }
        case 7: { // keys of one-word commands
            switch (pick(5)) {
            case 0:
                key(Qt::Key_I, "i", Qt::AltModifier);
                m_words[doc] = ~m_words[doc];
                return "Alt+I";
            case 1:
                key(Qt::Key_Left, "", Qt::ControlModifier);
                m_words[doc] = shiftRight1(m_words[doc]);
                break;
            case 2:
                key(Qt::Key_Right, "", Qt::ControlModifier);
                m_words[doc] = shiftLeft1(m_words[doc]);
                break;
            case 3:
                key(Qt::Key_Up, "", Qt::ControlModifier);
                m_words[doc] = shiftLeft8(m_words[doc]);
                break;
            default:
                key(Qt::Key_Down, "", Qt::ControlModifier);
                m_words[doc] = shiftRight8(m_words[doc]);
                break;
            }
            checkNoAnimation(doc, "Ctrl+arrow");
            return "Ctrl+arrow";
        }
        case 8: { // digits and F2 start an assignment
            // F2 opens the box without typing, so Enter would take the selected row. A digit
            // counts as typed text, so Enter would take the box's content.
            if (pick(3) == 0) {
                key(Qt::Key_F2, "");
                m_frames[f].typing = false;
            } else {
                const char d = static_cast<char>('0' + pick(10));
                // Qt numbers its digit keys consecutively, so '7' becomes Qt::Key_7.
                key(static_cast<Qt::Key>(Qt::Key_0 + (d - '0')), QString(QChar(d)));
                m_frames[f].typing = true;
            }
            // Replaces whatever code was waiting before.
            m_frames[f].pending = ID_OP_ASSIGN;
            checkNoAnimation(doc, "digit");
            EXPECT_TRUE(focusInCombo(f));
            return "digit/F2";
        }
        case 9: // F9 and F3
            if (pick(2)) {
                key(Qt::Key_F9, "");
                m_frames[f].fix = !m_frames[f].fix;
                checkNoAnimation(doc, "F9");
                return "F9";
            }
            key(Qt::Key_F3, "");
            // A zero word is not taken: the window keeps the operand it had, or stays without one.
            if (m_words[doc] != 0) m_frames[f].operand = m_words[doc];
            checkNoAnimation(doc, "F3");
            return "F3";
        case 10: { // data type
            const auto& ty = Types[pick(std::size(Types))];
            command(ty.command);
            // Just later arithmetic and parsing change; the word and a stored operand keep their
            // bits.
            m_frames[f].type = ty.type;
            return "type";
        }
        // The model stays as it is: a mapping changes how squares are shown, not the word, and
        // checkViews confirms that afterwards.
        case 11: command(Mappings[pick(std::size(Mappings))]); return "mapping";
        case 12: { // another program places a text, or the user copies or cuts
            switch (pick(4)) {
            case 0: {
                std::string text;
                switch (pick(4)) {
                case 0: text = FenRecords[pick(std::size(FenRecords))]; break;
                case 1: text = FormatBitboardHex(rng()) + (pick(2) ? "\r\n" : ""); break;
                // The random shift varies the size of the number. A shift of 0 can give a negative
                // one, while a shift of 63 leaves 0 or 1.
                case 2: text = std::to_string(static_cast<std::int64_t>(rng() >> pick(64))); break;
                default:
                    for (std::size_t n = pick(12); n > 0; --n)
                        text.push_back("0123456789abcdefxh.-+ /\n\tKQRBNPkqrbnp"[pick(38)]);
                }
                m_clip.m_block = text;
                // The block changes without the application being activated, so the model cannot
                // tell whether Paste sees the new state until the next copy, cut or activation.
                m_clipKnown = false;
                return "clipboard '" + text + "'";
            }
            case 1:
                key(Qt::Key_C, "\x03", Qt::ControlModifier);
                // The copied block is the hexadecimal text plus a terminating NUL, which counts in
                // the comparison.
                EXPECT_EQ(m_clip.m_block.value_or(""), FormatBitboardHex(m_words[doc]) + '\0');
                m_clipHasText = m_clipKnown = true;
                return "Ctrl+C";
            case 2:
                key(Qt::Key_X, "\x18", Qt::ControlModifier);
                // Compared before the model's word is cleared, because the clipboard must hold the
                // word as it was before the cut.
                EXPECT_EQ(m_clip.m_block.value_or(""), FormatBitboardHex(m_words[doc]) + '\0');
                m_clipHasText = m_clipKnown = true;
                m_words[doc] = 0;
                checkNoAnimation(doc, "Ctrl+X");
                return "Ctrl+X";
            default: {
                const Bitboard before = m_words[doc];
                // Worked out before the key is sent, with the type of the active window. With no
                // block on the clipboard the word is expected to stay.
                const Bitboard pasted =
                    m_clip.m_block
                        ? ParseBitboardText(PreparePastedText(*m_clip.m_block), -1, t).word
                        : before;
                key(Qt::Key_V, "\x16", Qt::ControlModifier);
                checkNoAnimation(doc, "Ctrl+V");
                // If the state is known, one result is right: the parsed text, or the old word
                // when there was no text. Otherwise both are accepted and the model takes over the
                // one that happened.
                if (m_clipKnown) {
                    m_words[doc] = m_clipHasText ? pasted : before;
                } else if (doc->m_bitboard == pasted || doc->m_bitboard == before) {
                    // Paste follows what the clipboard held at the last activation.
                    m_words[doc] = doc->m_bitboard;
                } else {
                    // Neither result happened, so the model takes the parsed word and checkViews
                    // reports the difference.
                    m_words[doc] = pasted;
                }
                return "Ctrl+V";
            }
            }
        }
        case 13: // an animation from a bar's arrow
            if (pick(3) == 0) {
                // Stop is enabled only in a window that animates, and then stops them all.
                const bool enabled = m_frames[f].animating != 0;
                command(ID_AUTO_STOP);
                if (enabled) checkNoAnimation(doc, "Stop");
                return "Stop";
            } else if (pick(2) == 0) {
                // A binary button's arrow always asks for the operand first.
                const Binary& b = Binaries[pick(std::size(Binaries))];
                const bool division = b.code == ID_OP_DIV || b.code == ID_OP_MOD;
                clickArrow(main()->m_wndBinaryBar, b.command);
                // A disabled arrow must change nothing, so this returns before the model is
                // touched.
                if (division && t != DT_INT64 && t != DT_FLOAT) return "disabled arrow";
                // Unlike binaryCommand, this waits even with a valid operand and Fix Operand on.
                m_frames[f].pending = b.code;
                m_frames[f].typing = false;
                EXPECT_TRUE(focusInCombo(f))
                    << "the arrow of " << b.command << " asks for the operand";
                return "binary arrow " + std::to_string(b.command);
            } else if (pick(6) == 0) {
                // Negate has an arrow but does not repeat: the word changes once and animating
                // keeps its value.
                clickArrow(main()->m_wndUnaryBar, ID_UNARY_NEGATE);
                m_words[doc] = typedNegate(m_words[doc], t);
                return "negate arrow";
            } else {
                const UINT c = Animated[pick(std::size(Animated))];
                clickArrow(main()->m_wndUnaryBar, c);
                // The word is left alone here: the first change is expected when time passes in
                // run.
                m_frames[f].animating = c;
                m_frames[f].pending = 0;
                return "arrow " + std::to_string(c);
            }
        case 14:
        case 15: { // time passes
            const int ms = 1 + static_cast<int>(pick(250));
            // A copy, because the loop below overwrites m_words while reachable still needs the
            // starting words.
            std::map<CTavikDoc*, Bitboard> before = m_words;
            run(ms);
            for (auto& [d, w] : m_words) {
                // Allows one tick per full 50 ms plus two to spare: 120 ms gives 2 + 2 = 4. A
                // document without animations must keep its word.
                const std::set<Bitboard> can = reachable(d, before[d], ms / 50 + 2);
                EXPECT_TRUE(can.count(d->m_bitboard))
                    << "a word no animation of the document makes: "
                    << FormatBitboardHex(d->m_bitboard);
                // Which of the reachable words comes up is not predicted, so the model continues
                // from the actual one.
                w = d->m_bitboard;
            }
            return "wait " + std::to_string(ms);
        }
        case 16: // windows
            if (pick(2)) {
                command(ID_WINDOW_NEW);
            } else if (frames().size() < 8) {
                // New documents are opened this way just below eight windows. syncMembers adds the
                // new window and word after the step.
                key(Qt::Key_N, "\x0e", Qt::ControlModifier);
                checkNoAnimation(doc, "Ctrl+N");
            }
            return "new window";
        case 17:
            if (pick(4) == 0) {
                command(ID_WINDOW_CLOSE_ALL);
                return "Close All";
            }
            // The window, and perhaps its document, may be gone after this, so f, v, doc and m
            // must not be used again in this step.
            f->SendMessage(WM_CLOSE);
            Pump();
            return "close window";
        case 18: { // another window becomes active
            auto all = frames();
            main()->MDIActivate(all[pick(all.size())]);
            Pump();
            // Activation is when the application learns whether the clipboard holds text, so from
            // here on the result of a paste can be predicted exactly.
            m_clipHasText = m_clip.m_block.has_value();
            m_clipKnown = true;
            return "activate";
        }
        default:
            // Changing the list leaves the word, the operand already taken and the waiting code as
            // they were.
            if (pick(2))
                command(ID_OPERAND_CLEAR_LIST);
            else
                command(ID_OPERAND_REINIT_LIST);
            return "operand list";
        }
    }

    FakeClipboard m_clip;
    // What the application should believe about the clipboard; meaningful while m_clipKnown is
    // true.
    bool m_clipHasText = false;
    bool m_clipKnown = false;
    // The expected word of each open document. Looking up an absent key inserts 0, so unknown
    // documents have to be caught with count first.
    std::map<CTavikDoc*, Bitboard> m_words;
    std::map<CChildFrame*, FrameModel> m_frames;
};

TEST_F(SessionTest, RandomUserActionsKeepEveryWordAsTheModelSays) {
    const std::uint64_t seed = envNumber("TAVIK_SESSION_SEED", 20261224);
    const std::uint64_t steps = envNumber("TAVIK_SESSION_STEPS", 10000);
    const bool trace = std::getenv("TAVIK_SESSION_TRACE") != nullptr;
    std::mt19937_64 rng(seed);
    syncMembers();
    for (std::uint64_t i = 0; i < steps; ++i) {
        const std::string action = step(rng);
        // Printed after the action has finished, so if the program crashes inside a step, the last
        // line shows the step before it.
        if (trace)
            std::fprintf(stderr, "%llu %s\n", static_cast<unsigned long long>(i), action.c_str());
        // Must come before checkViews, which fails on a document that this step opened and the
        // model has not met yet.
        syncMembers();
        // The step count is i + 1 because steps are numbered from 0: a failure at step 41 needs 42
        // steps to replay.
        const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(i) +
                                  " (" + action +
                                  "); replay with TAVIK_SESSION_SEED=" + std::to_string(seed) +
                                  " TAVIK_SESSION_STEPS=" + std::to_string(i + 1);
        checkViews(where);
        // Also catches failures recorded inside step. The run ends at the first one, since model
        // and application may differ from then on and later reports would mislead.
        if (HasFailure()) {
            ADD_FAILURE() << where;
            return;
        }
    }
}

} // namespace
