/*
 * Presents one edit interface over two Qt widgets, choosing the branch by casting the current
 * widget on every call. Callers see "\r\n" text and positions counted in it, while the multi-line
 * widget holds single line feeds, so texts and positions are converted on the way in and out. The
 * last text set is kept in both forms to let reading return it unchanged.
 */
#include "Edit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

QString EditShownText(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
std::string EditTextOf(QString shown) {
    return shown.replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
}

namespace {

// Maps a position in the "\r\n" text to one in the shown text and back.
int shownPos(const QString& shown, int pos) {
    // w is the length of the "\r\n" text up to and including character i. With "ab\ncd", position
    // 4 gives 3, the "c"; position 3, between "\r" and "\n", gives 2, before the break. A position
    // at or past the end gives the shown size.
    int w = 0;
    for (int i = 0; i < shown.size(); ++i) {
        w += shown[i] == QLatin1Char('\n') ? 2 : 1;
        if (w > pos) return i;
    }
    return static_cast<int>(shown.size());
}
int textPos(const QString& shown, int pos) {
    // Adds one for each line feed before pos: in "ab\ncd", 3 becomes 4 and the end, 5, becomes 6.
    return pos + static_cast<int>(shown.left(pos).count(QLatin1Char('\n')));
}

} // namespace

QPlainTextEdit* CEdit::PlainTextEdit() const { return qobject_cast<QPlainTextEdit*>(Widget()); }
QLineEdit* CEdit::LineEdit() const { return qobject_cast<QLineEdit*>(Widget()); }

void CEdit::SetWindowText(const std::string& text) {
    if (auto* plain = PlainTextEdit()) {
        m_shown = EditShownText(text);
        plain->setPlainText(m_shown);
    } else if (auto* line = LineEdit()) {
        m_shown = QString::fromStdString(text);
        line->setText(m_shown);
    } else {
        CWnd::SetWindowText(text);
        return;
    }
    m_text = text;
}

std::string CEdit::GetWindowText() const {
    if (auto* plain = PlainTextEdit()) {
        const QString shown = plain->toPlainText();
        // Converting back would turn a lone "\n" in the caller's text into "\r\n"; while the
        // widget still shows m_shown, the stored original is returned instead.
        return shown == m_shown ? m_text : EditTextOf(shown);
    }
    if (auto* line = LineEdit()) {
        const QString shown = line->text();
        return shown == m_shown ? m_text : shown.toStdString();
    }
    return CWnd::GetWindowText();
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    if (auto* plain = PlainTextEdit()) {
        // A read-only edit still has a caret that the keyboard moves.
        plain->setTextInteractionFlags(readOnly ? Qt::TextSelectableByMouse |
                                                      Qt::TextSelectableByKeyboard
                                                : Qt::TextEditorInteraction);
    } else if (auto* line = LineEdit()) {
        line->setReadOnly(readOnly != 0);
    } else {
        return FALSE;
    }
    return TRUE;
}

int CEdit::GetLineCount() const {
    auto* plain = PlainTextEdit();
    if (!plain) return Widget() ? 1 : 0;
    int lines = 0;
    for (QTextBlock b = plain->document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    return lines;
}

void CEdit::SetSel(int start, int end, BOOL noScroll) {
    if (auto* plain = PlainTextEdit()) {
        const QString shown = plain->toPlainText();
        QTextCursor cursor = plain->textCursor();
        if (start < 0) {
            cursor.clearSelection();
        } else {
            // The limit is a length in "\r\n" text, like start and end, so clamping comes before
            // the conversion.
            const int last = textPos(shown, static_cast<int>(shown.size()));
            cursor.setPosition(shownPos(shown, std::min(start, last)));
            // Keeping the anchor at start selects the range and leaves the caret at its end.
            cursor.setPosition(shownPos(shown, end < 0 ? last : std::min(end, last)),
                               QTextCursor::KeepAnchor);
        }
        plain->setTextCursor(cursor);
        if (!noScroll) plain->ensureCursorVisible();
    } else if (auto* line = LineEdit()) {
        if (start < 0) {
            line->deselect();
            return;
        }
        const int last = static_cast<int>(line->text().size());
        start = std::min(start, last);
        end = end < 0 ? last : std::min(end, last);
        // QLineEdit takes a length, not an end position; its single line needs no conversion.
        line->setSelection(start, end - start);
    }
}

void CEdit::GetSel(int& start, int& end) const {
    start = end = 0;
    if (auto* plain = PlainTextEdit()) {
        const QString shown = plain->toPlainText();
        const QTextCursor cursor = plain->textCursor();
        start = textPos(shown, cursor.selectionStart());
        end = textPos(shown, cursor.selectionEnd());
    } else if (auto* line = LineEdit()) {
        // Without a selection QLineEdit reports -1, so the caret position serves as both start and
        // end.
        start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        end = line->hasSelectedText() ? line->selectionEnd() : start;
    }
}
