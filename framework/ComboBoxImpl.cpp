// The combobox's behaviour: selection, opening and closing the list, keys, typing and the
// focus, with the notifications each sends to the parent.
#include "ComboBoxImpl.h"

#include "ComboBoxWidgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>

#include <algorithm>

using namespace combobox;

namespace {

// Turns focus changes, keys, wheel turns and typing into selection changes and an opened or closed
// list, and reports them to the parent through notify. A notification runs the parent's handler on
// the spot, and that may change, close or destroy the box; so methods that notify return whether
// the box is still alive, and callers stop on false and check their state again. setSel changes
// the selection silently, userSelect adds the notification. All boxes share the list of live
// boxes, the one dropped box and this filter, which is made when a list is first dropped.
DropFilter* g_dropFilter = nullptr;

} // namespace

// The handle is copied first, since the handler may destroy the window before alive() asks about
// it. Without a handle or a parent nothing is sent.
bool CComboBox::Impl::notify(int code) {
    const HWND h = self->m_hWnd;
    CWnd* parent = self->GetParent();
    if (!h || !parent) return alive(h);
    parent->SendMessage(WM_COMMAND,
                        MAKEWPARAM(static_cast<WORD>(self->m_nID), static_cast<WORD>(code)),
                        static_cast<LPARAM>(h));
    return alive(h);
}

// Setting the title can lead back into titleChanged; the flag makes that call return at once and
// so ends the loop.
void CComboBox::Impl::syncTitle() {
    if (syncing || !frame) return;
    syncing = true;
    frame->setWindowTitle(text());
    syncing = false;
}

// Takes a title set from outside as the box's new text. A selection field accepts only the text of
// an item: with no match the selection stays, and the closing syncTitle puts the old title back.
void CComboBox::Impl::titleChanged() {
    if (syncing) return;
    const QString title = frame->windowTitle();
    if (edit) {
        if (edit->text() != title) edit->setText(title);
    } else {
        const int i = self->FindStringExact(-1, title.toStdString());
        if (i != CB_ERR) setSel(i);
    }
    syncTitle();
}

int CComboBox::Impl::lineHeight() const { return frame ? QFontMetrics(frame->font()).height() : 0; }
int CComboBox::Impl::closedHeight() const { return lineHeight() + ClosedPadding; }
int CComboBox::Impl::itemHeight() {
    // The item height is the list's own: with items, the list is made to measure it.
    QListWidget* l = items.empty() ? nullptr : listWindow();
    const int h = l && l->count() > 0 ? l->sizeHintForRow(0) : lineHeight();
    // Never 0, because visibleRows divides by it.
    return std::max(1, h);
}

QListWidget* CComboBox::Impl::listWindow() {
    if (list || !frame) return list;
    // The list is a window of its own, owned by the box's widget, that takes neither the
    // activation nor the keyboard: a tooltip-type window, because the offscreen platform
    // (and some window managers) activate a shown tool window whatever its flags say, and
    // not a popup, whose key events would skip the key path.
    auto* l = new combobox::ComboList(this, frame);
    l->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    l->setAttribute(Qt::WA_ShowWithoutActivating);
    l->setFocusPolicy(Qt::NoFocus);
    // Equal rows let itemHeight measure row 0 for all of them.
    l->setUniformItemSizes(true);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setVerticalScrollBarPolicy((self->m_style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                               : Qt::ScrollBarAlwaysOff);
    // The list window is never active: draw its selection as in an active window.
    QPalette palette = l->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    l->setPalette(palette);
    l->setFrameShape(QFrame::Box);
    l->setLineWidth(1);
    l->setFont(frame->font());
    // The list is made afresh after each closing, so it is filled from the items and given the
    // selection here.
    for (const std::string& s : items)
        l->addItem(QString::fromStdString(s));
    l->setCurrentRow(curSel);
    list = l;
    return l;
}
// Partial rows are dropped: 150 pixels left for rows 16 high give 9. A height too small for any
// row still gives one.
int CComboBox::Impl::visibleRows() {
    return std::max(1, (droppedHeight - closedHeight() - ListBorder) / itemHeight());
}

// Fits the height to the font, so it has to run again when the font changes. In a box 100 wide
// with scroll bars of 16, the arrow takes 17 pixels from x = 83 and the field the 83 before it.
void CComboBox::Impl::layOut() {
    if (!frame || !arrow) return;
    const int h = closedHeight();
    frame->setFixedHeight(h);
    const int bw =
        std::min(frame->width(), frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1);
    arrow->setGeometry(frame->width() - bw, 0, bw, h);
    QWidget* field = edit ? static_cast<QWidget*>(edit.data()) : display.data();
    if (!field) return;
    field->setGeometry(0, 0, frame->width() - bw, h);
    if (list) list->setFont(frame->font());
}

void CComboBox::Impl::setSel(int index) {
    curSel = valid(index) ? index : CB_ERR;
    if (list) list->setCurrentRow(curSel);
    if (edit) {
        edit->setText(itemText(curSel));
        // With everything selected, the next character typed replaces the item's text.
        if (hasFocus) edit->selectAll();
    } else if (display) {
        display->update();
    }
    syncTitle();
}

// An index past either end stops at the last item there: with 5 items, 7 selects 4. Selecting the
// current item again sends nothing. The check for an empty list comes first because the clamp
// needs a valid range.
bool CComboBox::Impl::userSelect(int index) {
    if (items.empty()) return true;
    index = std::clamp(index, 0, static_cast<int>(items.size()) - 1);
    if (index == curSel) return true;
    setSel(index);
    return notify(CBN_SELCHANGE);
}

void CComboBox::Impl::open() {
    if (dropped || !frame || !frame->isVisible() || !listWindow()) return;
    // The list was made before this notification, so items the handler adds reach it as well. The
    // handler may also have destroyed the box, opened it or released the list, hence the checks.
    if (!notify(CBN_DROPDOWN) || dropped || !list) return;
    // Counted after the handler has run, so a list filled there gets its right size. An empty list
    // still shows one blank row.
    const int rows = std::clamp(static_cast<int>(items.size()), 1, visibleRows());
    const int width = std::max(droppedWidth, frame->width());
    const int height = rows * itemHeight() + ListBorder;
    QPoint at = frame->mapToGlobal(QPoint(0, frame->height()));
    // A list that would run past the bottom of the screen opens above the box instead, as
    // the window system's does, when there is more room there.
    if (const QScreen* screen = frame->screen()) {
        const QRect room = screen->availableGeometry();
        const int above = frame->mapToGlobal(QPoint(0, 0)).y();
        // QRect's bottom is the last row inside, hence the + 1. On a screen of rows 0 to 1079, a
        // list 150 high under a box from 976 to 1000 would end at 1150, so it opens at 826. If
        // neither side has room it stays below.
        if (at.y() + height > room.bottom() + 1 && above - height >= room.top())
            at.setY(above - height);
    }
    list->setGeometry(at.x(), at.y(), width, height);
    if (valid(topIndex)) list->scrollToItem(list->item(topIndex), QAbstractItemView::PositionAtTop);
    // Comes after the top index and scrolls only as far as needed to show the selection.
    if (valid(curSel)) list->scrollToItem(list->item(curSel), QAbstractItemView::EnsureVisible);
    dropped = true;
    setDropped(this);
    list->show();
}

// The end code goes out while the list still counts as dropped, CBN_CLOSEUP once it is gone. The
// handler of the first may close the list itself, so dropped is tested again to avoid a second
// CBN_CLOSEUP.
bool CComboBox::Impl::close(int endCode) {
    if (!dropped) return true;
    if (endCode && !notify(endCode)) return false;
    if (!dropped) return true;
    dropped = false;
    // When another box is opening, it is already recorded as the dropped one and must not be
    // cleared here.
    if (droppedBox() == this) setDropped(nullptr);
    releaseList();
    return notify(CBN_CLOSEUP);
}

void CComboBox::Impl::releaseList() {
    QListWidget* l = list;
    // Cleared before hiding, so nothing called from there finds a list on its way out.
    list = nullptr;
    if (!l) return;
    static_cast<ComboList*>(l)->m = nullptr;
    l->hide();
    // Later: the list may be inside its own mouse handler.
    l->deleteLater();
}

void CComboBox::Impl::toggle() {
    if (dropped)
        close(CBN_SELENDOK);
    else
        open();
}

// Returns true when the key is used up; false lets it go on to the edit field or elsewhere. F4 is
// used up with the extended interface too, though it then does nothing.
bool CComboBox::Impl::key(QKeyEvent* e) {
    const bool alt = e->modifiers() & Qt::AltModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_F4:
        if (alt || ctrl) return false;
        if (!extendedUI) toggle();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (alt) {
            toggle();
        } else if (ctrl) {
            return false;
        } else if (dropped) {
            listKey(e);
        } else if (e->key() == Qt::Key_Down && extendedUI) {
            open();
        } else {
            step(e->key() == Qt::Key_Down ? 1 : -1);
        }
        return true;
    default: break;
    }
    // With an edit field, the remaining keys belong to its text.
    if (edit || alt || ctrl) return false;
    // The selection field moves through the items as a list does.
    switch (e->key()) {
    case Qt::Key_Left: step(-1); return true;
    case Qt::Key_Right: step(1); return true;
    case Qt::Key_Home: userSelect(0); return true;
    case Qt::Key_End: userSelect(static_cast<int>(items.size()) - 1); return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: listKey(e); return true;
    default: break;
    }
    const QString t = e->text();
    if (t.size() == 1 && t.at(0).isPrint()) {
        selectByFirstChar(t.at(0));
        return true;
    }
    return false;
}

// Starts after the current item and wraps, so repeating a letter cycles: in Ab, Ba, Ac with Ab
// selected, "a" goes to Ac and then back to Ab.
void CComboBox::Impl::selectByFirstChar(QChar c) {
    const int n = static_cast<int>(items.size());
    for (int k = 1; k <= n; ++k) {
        const int i = ((curSel == CB_ERR ? -1 : curSel) + k) % n;
        const QString item = QString::fromStdString(items[static_cast<std::size_t>(i)]);
        if (!item.isEmpty() && item.at(0).toCaseFolded() == c.toCaseFolded()) {
            userSelect(i);
            return;
        }
    }
}

bool CComboBox::Impl::listKey(QKeyEvent* e) {
    // One row less than is visible, so that a page step keeps a row in common: 9 visible rows move
    // by 8.
    const int page = std::max(1, visibleRows() - 1);
    switch (e->key()) {
    case Qt::Key_Up: step(-1); return true;
    case Qt::Key_Down: step(1); return true;
    case Qt::Key_PageUp: step(-page); return true;
    case Qt::Key_PageDown: step(page); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: close(CBN_SELENDOK); return true;
    // Escape differs from Enter only in the code sent; close() does not bring back an earlier
    // selection.
    case Qt::Key_Escape: close(CBN_SELENDCANCEL); return true;
    default: return false;
    }
}

void CComboBox::Impl::wheel(QWheelEvent* e) {
    // Accepted even when ignored, so the turn does not go on to scroll a parent widget.
    e->accept();
    if (extendedUI || dropped) return;
    const int dy = e->angleDelta().y();
    // One item per event, whatever the size of the turn; a purely horizontal one has dy 0 and does
    // nothing.
    if (dy != 0) step(dy > 0 ? -1 : 1);
}

void CComboBox::Impl::edited() {
    shownText = edit ? edit->text() : QString();
    // The title is brought up to date first, so a handler that reads the window text sees what was
    // typed.
    syncTitle();
    if (!notify(CBN_EDITUPDATE) || !notify(CBN_EDITCHANGE)) return;
    if (!dropped || !edit || !list) return;
    // Read again, because a handler may have replaced the text.
    const QString t = edit->text();
    int match = CB_ERR;
    if (!t.isEmpty())
        for (int i = 0; i < static_cast<int>(items.size()) && match == CB_ERR; ++i)
            if (QString::fromStdString(items[static_cast<std::size_t>(i)])
                    .startsWith(t, Qt::CaseInsensitive))
                match = i;
    // Set directly, since setSel would overwrite the typed text with the whole item. Typing "co"
    // with Arial and Courier in the list marks row 1; no match clears the mark.
    curSel = match;
    list->setCurrentRow(curSel);
    if (match != CB_ERR) list->scrollToItem(list->item(match), QAbstractItemView::PositionAtTop);
}

void CComboBox::Impl::typeChar(UINT ch) {
    if (!edit) {
        if (!display) return;
        if (ch >= 0x20) selectByFirstChar(QChar(static_cast<char16_t>(ch)));
        return;
    }
    // 8 is backspace; the other control characters and 0x7F are dropped.
    if (ch == 8)
        edit->backspace();
    else if (ch >= 0x20 && ch != 0x7F)
        edit->insert(QString(QChar(static_cast<char16_t>(ch))));
}

// The room left for text inside frame and margins, less 2 pixels on each side and 1 for the caret:
// a content width of 100 without text margins leaves 95.
int CComboBox::Impl::visibleTextWidth() const {
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    const QMargins m = edit->textMargins();
    const QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    constexpr int HorizontalMargin = 2, CursorWidth = 1;
    return r.width() - m.left() - m.right() - 2 * HorizontalMargin - CursorWidth;
}

// Text over a limit may still shrink: with a limit of 5 and 8 characters shown, 7 are accepted and
// 9 refused. The width rule works alike, so text too wide for the field can be shortened.
bool CComboBox::Impl::fits(const QString& t) const {
    const QString& old = shownText;
    if (t.size() > textLimit && t.size() > old.size()) return false;
    if (autoHScroll()) return true;
    const QFontMetrics fm(edit->font());
    const int w = fm.horizontalAdvance(t);
    return w <= visibleTextWidth() || w <= fm.horizontalAdvance(old);
}

void CComboBox::Impl::gainFocus() {
    hasFocus = true;
    if (edit) edit->selectAll();
    if (display) display->update();
    notify(CBN_SETFOCUS);
}

void CComboBox::Impl::loseFocus() {
    hasFocus = false;
    if (display) display->update();
    // The list is cancelled before the parent hears of the lost focus, and nothing more is sent if
    // that destroyed the box.
    if (close(CBN_SELENDCANCEL)) notify(CBN_KILLFOCUS);
}

void CComboBox::Impl::setDropped(Impl* box) {
    // Only one list is dropped at a time: opening one closes another.
    Impl* old = droppedBox();
    // Recorded before the old box closes; its close() would otherwise find itself here and reset
    // the entry.
    droppedBox() = box;
    if (old && old != box && old->dropped) old->close(CBN_SELENDCANCEL);
    if (!g_dropFilter && qApp) {
        g_dropFilter = new DropFilter(qApp);
        qApp->installEventFilter(g_dropFilter);
    }
}

// Create calls this for each box, but a single connection serves them all. Without an application
// it leaves the flag unset, so a later call can connect.
void CComboBox::Impl::watchFocus() {
    static bool watching = false;
    if (watching || !qApp) return;
    watching = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // Copies the list: a handler may create or destroy boxes.
        const std::vector<Impl*> all = boxes();
        // Compares only the pointer, so a box that is already destroyed is never read.
        const auto live = [](Impl* b) {
            return std::find(boxes().begin(), boxes().end(), b) != boxes().end();
        };
        std::vector<Impl*> gained;
        // Losses are handled in this pass and gains afterwards, so the old box's CBN_KILLFOCUS
        // goes out before the new one's CBN_SETFOCUS. A move within one box counts as neither.
        for (Impl* b : all) {
            if (!live(b) || !b->frame) continue;
            const bool was = b->hasFocus, is = inside(now, b->frame);
            if (was && !is) b->loseFocus();
            if (!was && is) gained.push_back(b);
        }
        // A handler of the first pass may have moved the focus or destroyed a box, so each gain is
        // checked against where the focus is now.
        for (Impl* b : gained)
            if (live(b) && b->frame && !b->hasFocus &&
                inside(QApplication::focusWidget(), b->frame))
                b->gainFocus();
    });
}

// Sends no notification, even with the list dropped. The widgets stay with Qt and only lose their
// way back to this object; calling it again does nothing.
void CComboBox::Impl::detach() {
    auto& all = boxes();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (droppedBox() == this) droppedBox() = nullptr;
    dropped = false;
    if (frame) static_cast<ComboFrame*>(frame.data())->m = nullptr;
    if (edit) {
        // The connections are found by their receiver, the frame, so this must come before frame
        // is cleared.
        QObject::disconnect(edit, nullptr, frame, nullptr);
        static_cast<ComboEdit*>(edit.data())->m = nullptr;
        if (auto* v =
                const_cast<ComboValidator*>(static_cast<const ComboValidator*>(edit->validator())))
            v->m = nullptr;
    }
    if (display) static_cast<ComboDisplay*>(display.data())->m = nullptr;
    if (arrow) QObject::disconnect(arrow, nullptr, frame, nullptr);
    if (list) {
        // Only hidden: the list belongs to the frame and is deleted with it.
        list->hide();
        static_cast<ComboList*>(list.data())->m = nullptr;
    }
    list = nullptr;
    frame = nullptr;
    edit = nullptr;
    display = nullptr;
    arrow = nullptr;
}
