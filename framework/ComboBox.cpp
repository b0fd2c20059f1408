// The drop-down combobox on Qt widgets: a container widget (the window's widget) holding an
// edit field or a selection field and an arrow button, and a list window that never takes
// activation. The edit keeps the keyboard focus while the list is shown; one application
// filter hands the list keys to the dropped list and closes it on a press outside.
#include "ComboBox.h"

#include "ComboBoxImpl.h"
#include "ComboBoxWidgets.h"
#include "DC.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QToolButton>

#include <algorithm>
#include <limits>

using namespace combobox;

// Keeps a combobox's items, selection and edit text behind the calls and CB_* messages of the
// window system. The strings live in the Impl's vector and the list widget exists only on demand,
// so each change goes to the vector first and is mirrored into the widget when there is one.
// Create builds the widgets and routes their signals to the Impl; WindowProc unpacks messages and
// forwards them to the same methods. Items can be added before Create, because the methods check
// for the widgets they touch.
CComboBox::CComboBox() : m(std::make_unique<Impl>()) { m->self = this; }

// The Qt widgets can outlive this object, so their pointers back to the Impl are cleared before it
// is freed. After OnDestroy a second detach finds nothing left to do.
CComboBox::~CComboBox() { m->detach(); }

void CComboBox::OnDestroy() { m->detach(); }

BOOL CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    if (m_hWnd) return FALSE;
    m_style = style;
    auto* frame = new ComboFrame(m.get(), parent ? parent->Widget() : nullptr);
    m->frame = frame;
    // Comes before the geometry below, because closedHeight measures the frame's font.
    if (m_pFont && !m_pFont->IsEmpty()) frame->setFont(m_pFont->Font());
    // CBS_DROPDOWNLIST (3) contains the bit of CBS_DROPDOWN (2), so the whole value is compared: a
    // nonzero test would take 2 for a list without an edit field.
    if ((style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST) {
        m->display = new ComboDisplay(m.get(), frame);
        frame->setFocusProxy(m->display);
    } else {
        auto* edit = new ComboEdit(m.get(), frame);
        edit->setValidator(new ComboValidator(m.get(), edit));
        m->edit = edit;
        frame->setFocusProxy(edit);
        // textChanged fires for changes by program and user alike and keeps shownText, which
        // fits() compares against, and the title current. textEdited below fires for user edits
        // only, so setting the text from code sends no edit notifications.
        QObject::connect(edit, &QLineEdit::textChanged, frame, [impl = m.get()](const QString& t) {
            impl->shownText = t;
            impl->syncTitle();
        });
        QObject::connect(edit, &QLineEdit::textEdited, frame, [impl = m.get()] { impl->edited(); });
    }
    m->arrow = new QToolButton(frame);
    m->arrow->setArrowType(Qt::DownArrow);
    m->arrow->setFocusPolicy(Qt::NoFocus);
    QObject::connect(m->arrow, &QToolButton::pressed, frame, [impl = m.get()] {
        // The arrow gives the box the focus, then opens or closes the list.
        if (!impl->hasFocus) {
            // Taking the focus runs the parent's handlers, which may destroy the box; the saved
            // handle tells whether it is still there.
            const HWND h = impl->self->m_hWnd;
            impl->self->SetFocus();
            if (!impl->alive(h)) return;
        }
        impl->toggle();
        // The list reacts to the press, so the arrow is released at once. The pointer is null if a
        // handler destroyed the window.
        if (impl->arrow) impl->arrow->setDown(false);
    });
    // The frame gets only the closed height; the full height is kept to work out how many rows the
    // list shows.
    m->droppedHeight = rect.Height();
    frame->setGeometry(rect.left, rect.top, rect.Width(), m->closedHeight());
    Impl::boxes().push_back(m.get());
    Impl::watchFocus();
    AttachWidget(frame, parent, id);
    m->layOut();
    m->syncTitle();
    if (style & WS_VISIBLE) frame->show();
    return TRUE;
}

int CComboBox::AddString(const std::string& text) { return InsertString(-1, text); }

int CComboBox::InsertString(int index, const std::string& text) {
    const int n = GetCount();
    if (index == -1) index = n;
    if (index < 0 || index > n) return CB_ERR;
    m->items.insert(m->items.begin() + index, text);
    if (m->list) m->list->insertItem(index, QString::fromStdString(text));
    // Keeps the same item selected: with 2 selected, inserting at 2 makes it 3, while inserting at
    // 3 changes nothing.
    if (m->curSel != CB_ERR && index <= m->curSel) {
        ++m->curSel;
        if (m->list) m->list->setCurrentRow(m->curSel);
    }
    return index;
}

// Deleting below the selection moves it down, so with 3 selected, deleting 1 leaves 2; deleting 3
// itself leaves no selection. No notification is sent.
int CComboBox::DeleteString(UINT index) {
    const int i = static_cast<int>(index);
    if (!m->valid(i)) return CB_ERR;
    m->items.erase(m->items.begin() + i);
    // takeItem hands the row over to the caller, who must delete it.
    if (m->list) delete m->list->takeItem(i);
    // The edit text stays when the selected item goes.
    if (i == m->curSel)
        m->curSel = CB_ERR;
    else if (i < m->curSel)
        --m->curSel;
    // Qt picks a neighbour when the current row goes, so the row is set again from curSel.
    if (m->list) m->list->setCurrentRow(m->curSel);
    if (m->display) m->display->update();
    return GetCount();
}

void CComboBox::ResetContent() {
    m->items.clear();
    m->curSel = CB_ERR;
    m->topIndex = 0;
    m->reserved = 0;
    if (m->list) m->list->clear();
    if (m->frame) m->setSel(CB_ERR);
}

// The item at start is looked at last: with 4 items and start 2 the order is 3, 0, 1, 2. A start
// out of range counts as -1. An empty list never enters the loop, so there is no modulo by zero.
int CComboBox::FindStringExact(int start, const std::string& text) const {
    const int n = GetCount();
    if (start < 0 || start >= n) start = -1;
    const QString wanted = QString::fromStdString(text);
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (QString::fromStdString(m->items[static_cast<std::size_t>(i)])
                .compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return CB_ERR;
}

int CComboBox::GetCount() const { return static_cast<int>(m->items.size()); }
int CComboBox::GetCurSel() const { return m->curSel; }

// Returns the selection now in force, so an invalid index clears it and gives CB_ERR. Before
// Create only the index is kept.
int CComboBox::SetCurSel(int index) {
    if (m->frame)
        m->setSel(index);
    else
        m->curSel = m->valid(index) ? index : CB_ERR;
    return m->curSel;
}

// The length is in bytes of the stored string, not characters. On CB_ERR text is left as it was.
int CComboBox::GetLBText(int index, std::string& text) const {
    if (!m->valid(index)) return CB_ERR;
    text = m->items[static_cast<std::size_t>(index)];
    return static_cast<int>(text.size());
}

std::string CComboBox::GetLBText(int index) const {
    return m->valid(index) ? m->items[static_cast<std::size_t>(index)] : std::string();
}

int CComboBox::SetTopIndex(int index) {
    if (!m->valid(index)) return CB_ERR;
    // Remembered because the list may not exist yet; open() scrolls to it.
    m->topIndex = index;
    if (m->list) m->list->scrollToItem(m->list->item(index), QAbstractItemView::PositionAtTop);
    return CB_OKAY;
}

int CComboBox::GetTopIndex() const {
    if (!m->list || !m->dropped) return m->topIndex;
    // The row under a point just inside the list's corner is the top one.
    const QModelIndex i = m->list->indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : 0;
}

BOOL CComboBox::GetDroppedState() const { return m->dropped ? TRUE : FALSE; }

// Closing this way passes no end code, so only CBN_CLOSEUP is sent. TRUE comes back even when
// open() did nothing, as for a hidden box.
BOOL CComboBox::ShowDropDown(BOOL show) {
    if (show)
        m->open();
    else
        m->close(0);
    return TRUE;
}

void CComboBox::GetDroppedControlRect(CRect* rect) const {
    CRect r;
    GetWindowRect(&r);
    r.bottom = r.top + m->droppedHeight;
    r.right = r.left + std::max(r.Width(), m->droppedWidth);
    *rect = r;
}

// Stores the width as given but returns the effective one: 50 on a box 120 wide returns 120. A
// list already dropped keeps its width until it is next opened.
int CComboBox::SetDroppedWidth(UINT width) {
    m->droppedWidth = static_cast<int>(std::min<UINT>(width, std::numeric_limits<int>::max()));
    return GetDroppedWidth();
}

int CComboBox::GetDroppedWidth() const {
    return std::max(m->droppedWidth, m->frame ? m->frame->width() : 0);
}

int CComboBox::SetExtendedUI(BOOL extended) {
    m->extendedUI = extended != FALSE;
    return CB_OKAY;
}

BOOL CComboBox::GetExtendedUI() const { return m->extendedUI ? TRUE : FALSE; }

int CComboBox::InitStorage(int items, UINT bytes) {
    if (items < 0) return CB_ERRSPACE;
    // Only counts: reserving room for strings that most boxes never hold would cost every
    // window its share of memory up front.
    (void)bytes;
    m->reserved += items;
    return m->reserved;
}

// Without a selection both halves hold the caret position. Characters 2 to 5 selected give
// 0x00050002.
DWORD CComboBox::GetEditSel() const {
    if (!m->edit) return static_cast<DWORD>(CB_ERR);
    int start = m->edit->cursorPosition(), end = start;
    if (m->edit->hasSelectedText()) {
        start = m->edit->selectionStart();
        end = m->edit->selectionEnd();
    }
    return static_cast<DWORD>(start & 0xFFFF) | (static_cast<DWORD>(end & 0xFFFF) << 16);
}

BOOL CComboBox::SetEditSel(int start, int end) {
    if (!m->edit) return static_cast<BOOL>(CB_ERR);
    const int n = static_cast<int>(m->edit->text().size());
    if (start < 0) {
        m->edit->deselect();
        return TRUE;
    }
    // A negative end means the end of the text, so (0, -1) selects everything.
    if (end < 0 || end > n) end = n;
    start = std::min(start, n);
    if (start == end) {
        m->edit->deselect();
        m->edit->setCursorPosition(end);
    } else {
        // The caret stands at the end given, as the window system places it.
        m->edit->setSelection(start, end - start);
    }
    return TRUE;
}

BOOL CComboBox::LimitText(int maxChars) {
    if (m->display) return static_cast<BOOL>(CB_ERR);
    // Zero or less restores the default. Text already longer stays; only growing it further is
    // refused.
    m->textLimit = maxChars <= 0 ? DefaultTextLimit : maxChars;
    return TRUE;
}

QLineEdit* CComboBox::EditWidget() const { return m->edit; }
QWidget* CComboBox::ListWidget() const { return m->listWindow(); }
QWidget* CComboBox::ButtonWidget() const { return m->arrow; }

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto text = [lParam] {
        return lParam ? std::string(reinterpret_cast<const char*>(lParam)) : std::string();
    };
    switch (message) {
    case WM_SETTEXT: SetWindowText(text()); return TRUE;
    case WM_CHAR: m->typeChar(static_cast<UINT>(wParam)); return 0;
    case CB_GETEDITSEL: {
        const DWORD sel = GetEditSel();
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = LOWORD(sel);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = HIWORD(sel);
        return static_cast<LRESULT>(sel);
    }
    case CB_LIMITTEXT: return LimitText(static_cast<int>(wParam));
    case CB_SETEDITSEL:
        // Each half is sign-extended, so 0xFFFF arrives as -1, with its special meaning in
        // SetEditSel.
        return SetEditSel(static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                          static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam))));
    case CB_ADDSTRING: return AddString(text());
    case CB_DELETESTRING: return DeleteString(static_cast<UINT>(wParam));
    case CB_GETCOUNT: return GetCount();
    case CB_GETCURSEL: return GetCurSel();
    case CB_GETLBTEXT: {
        std::string s;
        const int n = GetLBText(static_cast<int>(wParam), s);
        // Copies the closing NUL too, so the caller's buffer needs one byte more than
        // CB_GETLBTEXTLEN reports.
        if (n != CB_ERR && lParam)
            std::copy(s.c_str(), s.c_str() + s.size() + 1, reinterpret_cast<char*>(lParam));
        return n;
    }
    case CB_GETLBTEXTLEN:
        return m->valid(static_cast<int>(wParam)) ? static_cast<LRESULT>(m->items[wParam].size())
                                                  : CB_ERR;
    case CB_INSERTSTRING: return InsertString(static_cast<int>(wParam), text());
    case CB_RESETCONTENT: ResetContent(); return CB_OKAY;
    case CB_SETCURSEL: return SetCurSel(static_cast<int>(wParam));
    case CB_SHOWDROPDOWN: return ShowDropDown(static_cast<BOOL>(wParam));
    case CB_FINDSTRINGEXACT: return FindStringExact(static_cast<int>(wParam), text());
    case CB_SETEXTENDEDUI: return SetExtendedUI(static_cast<BOOL>(wParam));
    case CB_GETEXTENDEDUI: return GetExtendedUI();
    case CB_GETDROPPEDSTATE: return GetDroppedState();
    case CB_SETTOPINDEX: return SetTopIndex(static_cast<int>(wParam));
    case CB_GETTOPINDEX: return GetTopIndex();
    case CB_SETDROPPEDWIDTH: return SetDroppedWidth(static_cast<UINT>(wParam));
    case CB_GETDROPPEDWIDTH: return GetDroppedWidth();
    case CB_INITSTORAGE: return InitStorage(static_cast<int>(wParam), static_cast<UINT>(lParam));
    default: return CWnd::WindowProc(message, wParam, lParam);
    }
}
