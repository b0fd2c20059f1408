// The edit control: one line on a QLineEdit, several on a QPlainTextEdit.
#pragma once

#include "Wnd.h"

#include <QString>

#include <string>

class QLineEdit;
class QPlainTextEdit;

// Converts an edit control's "\r\n" text to the plain line feeds its widget shows, and back.
QString EditShownText(const std::string& text);
std::string EditTextOf(QString shown);

// An edit control on a QPlainTextEdit (multi-line) or a QLineEdit. Texts use "\r\n" line
// ends, as the window system's edit controls do; the widget shows them as plain line feeds.
// The text calls hide CWnd's, which set a window caption instead.
class CEdit : public CWnd {
public:
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    int GetLineCount() const;
    // Positions count characters of the "\r\n" text; start -1 removes the selection,
    // end -1 selects to the end of the text.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;

    QPlainTextEdit* PlainTextEdit() const;
    QLineEdit* LineEdit() const;

private:
    // The last text set and how it was shown, so that an unchanged text reads back exactly.
    std::string m_text;
    QString m_shown;
};
