// The drop-down combobox: an edit field (absent with CBS_DROPDOWNLIST) and a list window
// that never takes activation or the keyboard, so the key path (accelerators) keeps working
// while the list is shown. Notifications reach the parent as WM_COMMAND with the control id
// in the low word, the code in the high word and this window's handle in lParam.
#pragma once

#include "Wnd.h"

#include <memory>
#include <string>

class QLineEdit;
class QWidget;

// Styles.
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD CBS_SIMPLE = 0x0001;
constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;

// Notification codes (the high word of WM_COMMAND's wParam).
constexpr int CBN_ERRSPACE = -1;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_DBLCLK = 2;
constexpr int CBN_SETFOCUS = 3;
constexpr int CBN_KILLFOCUS = 4;
constexpr int CBN_EDITCHANGE = 5;
constexpr int CBN_EDITUPDATE = 6;
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;
constexpr int CBN_SELENDOK = 9;
constexpr int CBN_SELENDCANCEL = 10;

// Return values and messages.
constexpr int CB_OKAY = 0;
constexpr int CB_ERR = -1;
constexpr int CB_ERRSPACE = -2;
constexpr UINT CB_GETEDITSEL = 0x0140;
constexpr UINT CB_LIMITTEXT = 0x0141;
constexpr UINT CB_SETEDITSEL = 0x0142;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr UINT CB_SETEXTENDEDUI = 0x0155;
constexpr UINT CB_GETEXTENDEDUI = 0x0156;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_GETTOPINDEX = 0x015B;
constexpr UINT CB_SETTOPINDEX = 0x015C;
constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
constexpr UINT CB_INITSTORAGE = 0x0161;

class CComboBox : public CWnd {
public:
    CComboBox();
    ~CComboBox() override;

    // Creates the control as a child of parent. rect's height is the height with the list
    // dropped; the closed box is one edit line high (of the font SetFont gives it). Without
    // CBS_AUTOHSCROLL the edit field refuses typing past its visible width. CWnd's
    // SetWindowText and GetWindowText work on the edit text (with CBS_DROPDOWNLIST: select
    // the item of that text, and read the selected item's text).
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    int AddString(const std::string& text);               // index, or CB_ERR
    int InsertString(int index, const std::string& text); // -1 appends
    int DeleteString(UINT index);                         // count left, or CB_ERR
    void ResetContent();
    // Whole text, any letter case; searches after start (-1: from the top), wrapping.
    int FindStringExact(int start, const std::string& text) const;
    int GetCount() const;
    int GetCurSel() const;
    // Selects index (-1: none) and sets the edit text; sends no notification.
    int SetCurSel(int index);
    int GetLBText(int index, std::string& text) const; // length, or CB_ERR
    std::string GetLBText(int index) const;
    int SetTopIndex(int index);
    int GetTopIndex() const;
    BOOL GetDroppedState() const;
    // Opens (CBN_DROPDOWN) or closes (CBN_CLOSEUP) the list.
    BOOL ShowDropDown(BOOL show = TRUE);
    // The box with its dropped list, in screen coordinates.
    void GetDroppedControlRect(CRect* rect) const;
    // The list is never narrower than the box.
    int SetDroppedWidth(UINT width);
    int GetDroppedWidth() const;
    // Extended keyboard interface: Down opens the list; F4 and the mouse wheel do nothing.
    int SetExtendedUI(BOOL extended = TRUE);
    BOOL GetExtendedUI() const;
    int InitStorage(int items, UINT bytes);
    // Low word: start of the edit selection; high word: its end.
    DWORD GetEditSel() const;
    BOOL SetEditSel(int start, int end);
    BOOL LimitText(int maxChars);

    // The edit field (nullptr for CBS_DROPDOWNLIST), the list window and the arrow button
    // (tests drive them). The list window lives while the list is dropped; asked for while
    // closed, a hidden one is made.
    QLineEdit* EditWidget() const;
    QWidget* ListWidget() const;
    QWidget* ButtonWidget() const;

    // Handles WM_SETTEXT/WM_CHAR posted to the box (a character posted to the box types it
    // into the edit field, as a key would) and the CB_* messages above.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Closes the list and cuts the widgets loose before they go.
    void OnDestroy() override;

    // The control's state and widgets (defined in ComboBoxImpl.h, private to framework/).
    struct Impl;

private:
    std::unique_ptr<Impl> m;
};
