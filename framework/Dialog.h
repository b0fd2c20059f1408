// Modal dialogs built from a dialog template.
//
// A dialog lays its controls out in dialog units: a horizontal unit is a quarter of the
// dialog font's average character width, a vertical unit an eighth of its height. DoModal
// builds the window, calls OnInitDialog, runs the modal loop (the message queue keeps
// running inside) and destroys the window again before it returns IDOK or IDCANCEL.
#pragma once

#include "DataExchange.h"
#include "Resources.h"
#include "Wnd.h"

#include <QFont>

#include <memory>
#include <string>
#include <vector>

class QDialog;

constexpr int BN_CLICKED = 0;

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
