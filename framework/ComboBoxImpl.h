// The state behind CComboBox: its items, the selection, the dropped list, the keys, typing
// and the focus, with pointers to the widgets that show it. Private to framework/.
#pragma once

#include "ComboBox.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include <string>
#include <vector>

class QKeyEvent;
class QWheelEvent;

namespace combobox {

// The window system's default edit limit for a combobox.
constexpr int DefaultTextLimit = 0x7FFFFFFE;
// Pixels of border and padding around the edit line of the closed box (two 3-pixel edges
// plus a pixel above and below the text), and around the dropped list.
constexpr int ClosedPadding = 8;
constexpr int ListBorder = 2;

inline bool inside(const QWidget* w, const QWidget* root) {
    return w && root && (w == root || root->isAncestorOf(w));
}

} // namespace combobox

struct CComboBox::Impl {
    CComboBox* self = nullptr;
    QPointer<QWidget> frame;   // the window's widget
    QPointer<QLineEdit> edit;  // CBS_DROPDOWN
    QPointer<QWidget> display; // CBS_DROPDOWNLIST: shows the selected item
    QPointer<QToolButton> arrow;
    QPointer<QListWidget> list; // the list window, made when needed
    std::vector<std::string> items;
    int curSel = CB_ERR;
    int topIndex = 0;
    int droppedHeight = 0; // the height of box and list together
    int droppedWidth = 0;
    int textLimit = combobox::DefaultTextLimit;
    int reserved = 0;
    bool dropped = false;
    bool extendedUI = false;
    bool hasFocus = false;
    bool syncing = false;
    QString shownText; // the edit text before the change being validated

    bool autoHScroll() const { return (self->m_style & CBS_AUTOHSCROLL) != 0; }
    bool valid(int i) const { return i >= 0 && i < static_cast<int>(items.size()); }
    bool alive(HWND h) const { return h && CWnd::FromHandle(h) == self; }

    // Sends the notification to the parent; false if the handler destroyed the box.
    bool notify(int code);

    QString itemText(int i) const {
        return valid(i) ? QString::fromStdString(items[static_cast<std::size_t>(i)]) : QString();
    }
    QString text() const { return edit ? edit->text() : itemText(curSel); }
    // Keeps the window title (what CWnd's Get/SetWindowText read and write) equal to the
    // text the box shows.
    void syncTitle();
    // CWnd::SetWindowText changed the title: put it in the edit field, or select the
    // matching item of a drop-down list.
    void titleChanged();

    // Returns the list window, made on first use: most boxes are never dropped, and a
    // list window with its scroll bars and item model costs more than the rest of the box.
    QListWidget* listWindow();
    // Lets the list window go once the list is closed: a shown window keeps its backing
    // store, a list-sized image, for as long as it lives.
    void releaseList();

    int lineHeight() const;
    int closedHeight() const;
    int itemHeight();
    int visibleRows();

    void layOut();

    // Selects index (or none) and shows its text, without notifying.
    void setSel(int index);
    // A selection change by the user: CBN_SELCHANGE when it changed.
    bool userSelect(int index);
    void step(int delta) { userSelect(curSel == CB_ERR ? 0 : curSel + delta); }

    void open();
    // Closes the list: CBN_SELENDOK or CBN_SELENDCANCEL while it is still shown, then
    // CBN_CLOSEUP. Without an end notification (CB_SHOWDROPDOWN) only CBN_CLOSEUP.
    bool close(int endCode);
    void toggle();

    // Keys of the closed box (the dropped list's keys go through the filter first).
    bool key(QKeyEvent* e);
    // Selects the next item that starts with c, after the selection and wrapping.
    void selectByFirstChar(QChar c);
    // Up, Down, Page keys, Enter and Escape while the list is shown.
    bool listKey(QKeyEvent* e);
    void wheel(QWheelEvent* e);

    // The user edited the text: CBN_EDITUPDATE, CBN_EDITCHANGE, and a shown list follows
    // the text to its first item that starts with it.
    void edited();
    // Types a character posted to the box, as the key would.
    void typeChar(UINT ch);
    // The widest text the edit field shows without scrolling.
    int visibleTextWidth() const;
    // Refuses an edit that makes the text longer than the limit or, without
    // CBS_AUTOHSCROLL, wider than the field; text set by code is not checked.
    bool fits(const QString& t) const;

    void gainFocus();
    void loseFocus();

    // The live boxes, for the one focus watch that tells the box that lost the focus
    // before the box that gained it, as the window system does.
    static std::vector<Impl*>& boxes() {
        static std::vector<Impl*> all;
        return all;
    }
    static void watchFocus();

    // The one dropped list of the application.
    static Impl*& droppedBox() {
        static Impl* box = nullptr;
        return box;
    }
    static void setDropped(Impl* box);
    // Cuts the widgets loose from this state before either goes.
    void detach();
};
