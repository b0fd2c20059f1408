// Dialogs from a template: layout in dialog units, data exchange with a member edit, the
// read-only multi-line edit, default button and the ways a modal dialog ends.
#include "framework/Dialog.h"
#include "framework/Edit.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds dialogs from an in-memory template shaped like an About box, runs them modally and checks
// their layout, text exchange, selection, focus and return values. A modal call blocks, so
// runModal schedules the test's check on a timer before calling DoModal, and the check then works
// on the live Qt widgets from inside the modal loop. A check may end the dialog itself, through a
// click, a key or a close; otherwise runModal ends it with -1. Expectations on the result and on
// the exchanged text therefore come after runModal returns.
constexpr UINT IDC_TEXT = 1003;
// Shared by the icon and both statics, so an id cannot tell them apart; the layout test finds them
// as QLabel children instead.
constexpr UINT IDC_STATIC = 0xFFFF;

// Sets the fields common to every control here; the style flags keep their defaults, so a caller
// that needs them sets them on the returned value.
DialogControlRes control(ControlKind kind, std::string text, UINT id, int x, int y, int cx,
                         int cy) {
    DialogControlRes c;
    c.kind = kind;
    c.text = std::move(text);
    c.id = id;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
}

// Shaped like the About box: OK, an icon, two statics and the read-only text.
DialogResource aboutTemplate(const std::string& iconPath) {
    DialogResource d;
    d.id = 141;
    d.caption = "About Tavik";
    d.fontFace = "MS Sans Serif";
    d.fontPointSize = 8;
    d.cx = 258;
    d.cy = 142;
    // The order of the controls matters: the layout test pairs them by index with its own list of
    // widgets, so a control added or moved here must be added or moved there too.
    d.controls.push_back(control(ControlKind::DefPushButton, "OK", IDOK, 201, 7, 50, 14));
    d.controls.push_back(control(ControlKind::Icon, iconPath, IDC_STATIC, 7, 7, 20, 20));
    d.controls.push_back(
        control(ControlKind::Static, "Tavik Version 2.2", IDC_STATIC, 42, 7, 119, 8));
    d.controls.push_back(control(ControlKind::Static, "Second line", IDC_STATIC, 41, 17, 114, 8));
    DialogControlRes text = control(ControlKind::Edit, "", IDC_TEXT, 7, 34, 244, 101);
    // The first test looks for the effect of these flags: a vertical scroll bar that is always on,
    // no line wrapping, a frame, and keys that change nothing.
    text.readOnly = text.multiLine = text.vScroll = text.border = text.tabStop = true;
    text.autoHScroll = text.staticEdge = true;
    d.controls.push_back(text);
    return d;
}

// The empty entries become blank lines, so the text also covers an empty line in the middle and
// one at the end.
const std::vector<std::string> kLines = {"Tavik is a Multiple Document Bitboard Viewer/Editor", "",
                                         "Square A1 is the least significant Bit", ""};

// Every line gets a line end, the last one included, so the text ends in "\r\n" and an edit counts
// one more, empty line after it.
std::string initialText() {
    std::string text;
    for (const std::string& line : kLines)
        text += line + "\r\n";
    return text;
}

// Fills its text on opening and exchanges it with the member edit, as the About box does.
class TextDialog : public CDialog {
public:
    using CDialog::CDialog;
    // Bound to the template's edit by DDX_Control while the window exists; once the dialog has
    // ended, its Widget() is null again.
    CEdit m_wndText;
    // Outlives the window, so tests read it after DoModal to see whether the edit's text was
    // saved.
    std::string m_strText;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Must be set before UpdateData(FALSE), which copies members to controls; the other way
        // round the edit would show the old, empty string.
        m_strText = initialText();
        UpdateData(FALSE);
        return TRUE;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        // Makes the member the object that stands for this control, so GetDlgItem(IDC_TEXT)
        // returns the address of m_wndText.
        DDX_Control(pDX, IDC_TEXT, m_wndText);
        DDX_Text(pDX, IDC_TEXT, m_strText);
    }
};

// Runs check inside the modal loop and returns DoModal's result. A check that fails before
// ending the dialog leaves it open; it is then ended with -1 so the test cannot hang.
int runModal(CDialog& dlg, const std::function<void(QDialog*)>& check) {
    // Local to this call: if DoModal returns without running an event loop, the timer is destroyed
    // before it fires and check never runs.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Delivers pending show, layout and focus events first, so that check sees the dialog
        // settled.
        QCoreApplication::processEvents();
        if (QDialog* w = dlg.DialogWidget()) check(w);
        // The widget is asked for again because check may have ended the dialog; EndDialog here
        // would otherwise replace the result that check produced.
        if (dlg.DialogWidget() && dlg.DialogWidget()->isVisible()) dlg.EndDialog(-1);
    });
    // Has to come before DoModal, which does not return until the dialog has ended; the zero
    // timeout fires once the modal loop runs.
    timer.start(0);
    return dlg.DoModal();
}

// Matches the whole text and returns null when no button has it, so callers that need the button
// assert on it or use a text known to exist.
QPushButton* button(QDialog* w, const char* text) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == QLatin1String(text)) return b;
    return nullptr;
}

// Multiplies in double and rounds halves away from zero: 7 units at a base of 6 give 7 * 6 / 4 =
// 10.5, hence 11 pixels, where integer division would give 10.
int mulDiv(int a, int b, int c) { return static_cast<int>(std::lround(double(a) * b / c)); }

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Deliberately not the size the template's 20x20 units would give, so the layout test can
        // tell the image's own size from a scaled one.
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::darkBlue);
        ASSERT_TRUE(icon.save(QString::fromStdString(iconPath)));
    }
    QTemporaryDir dir;
    // Declared after dir because its initialiser uses dir, and members are initialised in the
    // order of their declaration.
    std::string iconPath = dir.filePath("icon.png").toStdString();
};

TEST_F(DialogTest, AboutBoxShowsItsTextReadOnlyWithOkFocused) {
    const DialogResource tmpl = aboutTemplate(iconPath);
    TextDialog dlg(tmpl);
    const int result = runModal(dlg, [&](QDialog* w) {
        // A failed ASSERT leaves only this lambda; runModal then ends the dialog with -1 and the
        // check on the result fails as well.
        ASSERT_EQ(dlg.GetDlgItem(IDC_TEXT), &dlg.m_wndText);
        EXPECT_EQ(w->windowTitle(), "About Tavik");
        EXPECT_EQ(dlg.m_wndText.GetWindowText(), dlg.m_strText);
        QPlainTextEdit* edit = dlg.m_wndText.PlainTextEdit();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->toPlainText().toStdString(), kLines[0] + "\n\n" + kLines[2] + "\n\n");
        // Four line ends make five lines, the last one empty.
        EXPECT_EQ(dlg.m_wndText.GetLineCount(), static_cast<int>(kLines.size()) + 1);
        EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(edit->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_NE(edit->frameShape(), QFrame::NoFrame);

        QPushButton* ok = button(w, "OK");
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->isDefault());
        EXPECT_TRUE(ok->hasFocus());
        EXPECT_EQ(QApplication::focusWidget(), ok);

        // Typing into the read-only edit changes nothing.
        edit->setFocus();
        const std::string before = edit->toPlainText().toStdString();
        // Covers inserting and deleting keys; the names only label a failure.
        const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_X, "x"},
                                                        {Qt::Key_Space, "space"},
                                                        {Qt::Key_Backspace, "backspace"},
                                                        {Qt::Key_Delete, "delete"}};
        for (const auto& [key, name] : keys) {
            SCOPED_TRACE(name);
            QTest::keyClick(edit, key);
            EXPECT_EQ(edit->toPlainText().toStdString(), before);
        }
        EXPECT_EQ(dlg.m_wndText.GetWindowText(), dlg.m_strText);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(result, static_cast<int>(IDOK));
    // The window is gone, the member edit with it; the exchanged text survived OK.
    EXPECT_EQ(dlg.m_wndText.Widget(), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(IDC_TEXT), nullptr);
    EXPECT_EQ(dlg.m_strText, initialText());
}

TEST_F(DialogTest, ControlsAreLaidOutInDialogUnitsOfTheDialogFont) {
    const DialogResource tmpl = aboutTemplate(iconPath);
    TextDialog dlg(tmpl);
    const int result = runModal(dlg, [&](QDialog* w) {
        const QFontMetrics fm(w->font());
        // The average width of the 52 letters, rounded to nearest by adding half the divisor: a
        // total of 338 pixels is 6.5 per letter and gives (338 + 26) / 52 = 7.
        const int baseX =
            (fm.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") + 26) /
            52;
        const int baseY = fm.height();
        // An 8-point sans-serif at the screen's resolution.
        EXPECT_GE(baseX, 5);
        EXPECT_LE(baseX, 8);
        EXPECT_GE(baseY, 11);
        EXPECT_LE(baseY, 15);
        EXPECT_EQ(dlg.GetBaseUnits(), CSize(baseX, baseY));
        // Horizontal units are quarters of the base width and vertical ones eighths of the base
        // height: with a base of 6 by 13, 258x142 units become 387x231 pixels.
        EXPECT_EQ(w->size(), QSize(mulDiv(258, baseX, 4), mulDiv(142, baseY, 8)));

        // In template order: the button, then the three labels (icon first, then the statics) and
        // the edit, so that widgets[i] belongs to controls[i].
        const std::vector<QWidget*> widgets = {
            button(w, "OK"), w->findChildren<QLabel*>().at(0), w->findChildren<QLabel*>().at(1),
            w->findChildren<QLabel*>().at(2), dlg.m_wndText.Widget()};
        for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
            const DialogControlRes& c = tmpl.controls[i];
            SCOPED_TRACE(c.text.empty() ? "edit" : c.text);
            ASSERT_NE(widgets[i], nullptr);
            QRect expected(mulDiv(c.x, baseX, 4), mulDiv(c.y, baseY, 8), mulDiv(c.cx, baseX, 4),
                           mulDiv(c.cy, baseY, 8));
            if (c.kind == ControlKind::Icon) expected.setSize(QSize(32, 32)); // the image's size
            EXPECT_EQ(widgets[i]->geometry(), expected);
        }
        // The edit at 7,34 244x101 in numbers for these base units.
        EXPECT_EQ(dlg.m_wndText.Widget()->x(), (7 * baseX + 2) / 4);
        EXPECT_EQ(dlg.m_wndText.Widget()->height(), (101 * baseY + 4) / 8);
        // A rectangle holds edges, not a size, so the right edge is 7 + 244 = 251 and the bottom
        // 34 + 101 = 135, and each edge is scaled by itself.
        CRect r(7, 34, 7 + 244, 34 + 101);
        dlg.MapDialogRect(&r);
        EXPECT_EQ(r, CRect(mulDiv(7, baseX, 4), mulDiv(34, baseY, 8), mulDiv(251, baseX, 4),
                           mulDiv(135, baseY, 8)));
    });
    EXPECT_EQ(result, -1); // the check ran and left the dialog open
}

TEST_F(DialogTest, EndsWithOkOnlyThroughOkAndSavesOnlyThen) {
    struct Case {
        const char* name;
        std::function<void(QDialog*)> end;
        int result;
    };
    const Case cases[] = {
        {"click OK", [](QDialog* w) { QTest::mouseClick(button(w, "OK"), Qt::LeftButton); }, IDOK},
        {"Enter",
         [](QDialog* w) {
             // Keys go to the widget with the focus, as real ones do; the dialog itself is used
             // only when nothing has the focus.
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                             Qt::Key_Return);
         },
         IDOK},
        {"Escape",
         [](QDialog* w) {
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w,
                             Qt::Key_Escape);
         },
         IDCANCEL},
        {"close box", [](QDialog* w) { w->close(); }, IDCANCEL},
    };
    const DialogResource tmpl = aboutTemplate(iconPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so text saved by an earlier OK cannot leak into a later
        // cancel.
        TextDialog dlg(tmpl);
        const int result = runModal(dlg, [&](QDialog* w) {
            // A changed text reads back with "\r\n" line ends.
            dlg.m_wndText.PlainTextEdit()->setPlainText("changed\nline");
            // If this does not end the dialog, runModal returns -1, which matches no case.
            c.end(w);
        });
        EXPECT_EQ(result, c.result);
        // After a cancel the member still holds what OnInitDialog put there, although the edit
        // showed the changed text.
        EXPECT_EQ(dlg.m_strText,
                  c.result == static_cast<int>(IDOK) ? "changed\r\nline" : initialText());
    }
}

TEST_F(DialogTest, EditSelectionCountsLineEndsAsTwoCharacters) {
    const DialogResource tmpl = aboutTemplate(iconPath);
    // A plain CDialog with no member edit, so the CEdit found below is one the dialog provides
    // itself.
    CDialog dlg(tmpl);
    const int result = runModal(dlg, [&](QDialog*) {
        auto* edit = dynamic_cast<CEdit*>(dlg.GetDlgItem(IDC_TEXT));
        ASSERT_NE(edit, nullptr);
        // Eight characters with "\r\n" counted as two: "ab" at 0 and 1, a line end at 2 and 3,
        // "cd" at 4 and 5, a line end at 6 and 7. Qt counts each line end as one, so positions
        // must be converted both ways.
        edit->SetWindowText("ab\r\ncd\r\n");
        EXPECT_EQ(edit->GetWindowText(), "ab\r\ncd\r\n");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_TEXT), "ab\r\ncd\r\n");
        EXPECT_EQ(edit->GetLineCount(), 3);
        struct Case {
            int start, end;
            int wantStart, wantEnd;
            const char* selected;
        };
        // An end of -1 selects to the end of the text and 99 is cut back to 8. Qt returns a
        // selected line break as U+2029, so 1..5 reads as "b", the separator and "c".
        const Case cases[] = {
            {4, 6, 4, 6, "cd"},
            {0, -1, 0, 8, "ab\u2029cd\u2029"},
            {1, 5, 1, 5, "b\u2029c"},
            {0, 99, 0, 8, "ab\u2029cd\u2029"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
            edit->SetSel(c.start, c.end);
            // Neither value is expected in any case, so a GetSel that writes nothing is noticed.
            int start = -2, end = -2;
            edit->GetSel(start, end);
            EXPECT_EQ(start, c.wantStart);
            EXPECT_EQ(end, c.wantEnd);
            EXPECT_EQ(edit->PlainTextEdit()->textCursor().selectedText().toStdString(), c.selected);
        }
        // A start of -1 drops the selection, whatever the end is.
        edit->SetSel(-1, 0);
        EXPECT_FALSE(edit->PlainTextEdit()->textCursor().hasSelection());
    });
    EXPECT_EQ(result, -1);
}

TEST_F(DialogTest, InitDialogResultDecidesWhetherTheDefaultButtonTakesTheFocus) {
    // Puts the focus on the edit itself and answers as told.
    struct FocusesEdit : CDialog {
        FocusesEdit(const DialogResource& t, BOOL answer) : CDialog(t), m_answer(answer) {}
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            // Needs the controls to exist, hence after the base call.
            GetDlgItem(IDC_TEXT)->SetFocus();
            // TRUE lets the dialog move the focus to its default button, over the SetFocus above;
            // FALSE keeps the focus where this method put it.
            return m_answer;
        }
        BOOL m_answer;
    };
    const DialogResource tmpl = aboutTemplate(iconPath);
    for (const BOOL answer : {TRUE, FALSE}) {
        SCOPED_TRACE(answer ? "TRUE" : "FALSE");
        FocusesEdit dlg(tmpl, answer);
        runModal(dlg, [&](QDialog* w) {
            QWidget* expected = answer ? button(w, "OK") : dlg.GetDlgItem(IDC_TEXT)->Widget();
            EXPECT_EQ(QApplication::focusWidget(), expected);
            // Ends the dialog from the focused widget; the result is not looked at here.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
    }
}

TEST_F(DialogTest, EndDialogWhileInitialisingReturnsWithoutShowing) {
    struct EndsAtOnce : CDialog {
        using CDialog::CDialog;
        BOOL OnInitDialog() override {
            // 7 differs from IDOK, IDCANCEL and the -1 of runModal, so getting it back shows that
            // this very call set the result.
            EndDialog(7);
            return TRUE;
        }
    };
    const DialogResource tmpl = aboutTemplate(iconPath);
    EndsAtOnce dlg(tmpl);
    // Stays false because no dialog is there for the check to run on.
    bool ran = false;
    EXPECT_EQ(runModal(dlg, [&](QDialog*) { ran = true; }), 7);
    EXPECT_FALSE(ran);
}

} // namespace
