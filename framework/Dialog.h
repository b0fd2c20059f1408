// Modal dialogs built from a dialog template, the edit control, and dialog data exchange.
//
// A dialog lays its controls out in dialog units: a horizontal unit is a quarter of the
// dialog font's average character width, a vertical unit an eighth of its height. DoModal
// builds the window, calls OnInitDialog, runs the modal loop (the message queue keeps
// running inside) and destroys the window again before it returns IDOK or IDCANCEL.
#pragma once

#include "Resources.h"
#include "Wnd.h"

#include <QFont>

#include <memory>
#include <string>
#include <vector>

class CDialog;
class QDialog;
class QLineEdit;
class QPlainTextEdit;

constexpr int BN_CLICKED = 0;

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

struct CDataExchange {
    bool m_bSaveAndValidate = false;
    CDialog* m_pDlgWnd = nullptr;
};

class CDialog : public CWnd {
public:
    explicit CDialog(const DialogResource& tmpl, CWnd* parent = nullptr);
    ~CDialog() override;

    // Runs the dialog modally; returns the code given to EndDialog (IDOK, IDCANCEL).
    virtual int DoModal();
    // Called after the controls exist and before the dialog shows; TRUE gives the focus to
    // the default push button.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

    // The window of the first control with this id, nullptr while the dialog is not open.
    CWnd* GetDlgItem(UINT id) const;
    // Makes control the window of the dialog item (the item's own window is dropped).
    BOOL AttachDlgItem(UINT id, CWnd& control);
    void SetDlgItemText(UINT id, const std::string& text);
    std::string GetDlgItemText(UINT id) const;

    // Copies the members to the controls (FALSE) or the controls to the members (TRUE).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // Converts a rectangle in dialog units to pixels with this dialog's font.
    void MapDialogRect(CRect* rect) const;
    // The horizontal and vertical base units (pixels) of the dialog font.
    CSize GetBaseUnits() const;
    const QFont& DialogFont() const { return m_font; }
    QDialog* DialogWidget() const;

protected:
    virtual void DoDataExchange(CDataExchange* /*pDX*/) {}
    const MessageMap* GetMessageMap() const override;

    CWnd* m_pParentWnd = nullptr;

private:
    struct Item {
        UINT id = 0;
        QWidget* widget = nullptr;
        CWnd* wnd = nullptr;          // the item's window: its own, or an attached member
        std::unique_ptr<CWnd> ownWnd; // the window made with the control
    };

    void createControls(QDialog* dialog);
    void destroyItems();
    const Item* findItem(UINT id) const;

    DialogResource m_template;
    QFont m_font;
    CSize m_baseUnits;
    std::vector<Item> m_items;
    int m_nModalResult = static_cast<int>(IDCANCEL);
    bool m_bEnded = false;
};

// Attaches control to the dialog item id, once: later exchanges find it attached.
void DDX_Control(CDataExchange* pDX, UINT id, CWnd& control);
// Copies value into the control's text, or the control's text into value.
void DDX_Text(CDataExchange* pDX, UINT id, std::string& value);
