// The drop-down combobox on Qt widgets: a container widget (the window's widget) holding an
// edit field or a selection field and an arrow button, and a list window that never takes
// activation. The edit keeps the keyboard focus while the list is shown; one application
// filter hands the list keys to the dropped list and closes it on a press outside.
#include "ComboBox.h"

#include "Accelerators.h"
#include "DC.h"
#include "WinApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QValidator>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace {

// The window system's default edit limit for a combobox.
constexpr int DefaultTextLimit = 0x7FFFFFFE;
// Pixels of border and padding around the edit line of the closed box (two 3-pixel edges
// plus a pixel above and below the text), and around the dropped list.
constexpr int ClosedPadding = 8;
constexpr int ListBorder = 2;

bool inside(const QWidget* w, const QWidget* root) { return w && root && (w == root || root->isAncestorOf(w)); }

} // namespace

struct CComboBox::Impl {
    CComboBox* self = nullptr;
    QPointer<QWidget> frame;         // the window's widget
    QPointer<QLineEdit> edit;        // CBS_DROPDOWN
    QPointer<QWidget> display;       // CBS_DROPDOWNLIST: shows the selected item
    QPointer<QToolButton> arrow;
    QPointer<QListWidget> list;      // the list window
    std::vector<std::string> items;
    int curSel = CB_ERR;
    int topIndex = 0;
    int droppedHeight = 0;           // the height of box and list together
    int droppedWidth = 0;
    int textLimit = DefaultTextLimit;
    int reserved = 0;
    bool dropped = false;
    bool extendedUI = false;
    bool hasFocus = false;
    bool syncing = false;
    QString shownText;               // the edit text before the change being validated

    bool autoHScroll() const { return (self->m_style & CBS_AUTOHSCROLL) != 0; }
    bool valid(int i) const { return i >= 0 && i < static_cast<int>(items.size()); }
    bool alive(HWND h) const { return h && CWnd::FromHandle(h) == self; }

    // Sends the notification to the parent; false if the handler destroyed the box.
    bool notify(int code) {
        const HWND h = self->m_hWnd;
        CWnd* parent = self->GetParent();
        if (!h || !parent) return alive(h);
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(self->m_nID), static_cast<WORD>(code)),
                            static_cast<LPARAM>(h));
        return alive(h);
    }

    QString itemText(int i) const { return valid(i) ? QString::fromStdString(items[i]) : QString(); }
    QString text() const { return edit ? edit->text() : itemText(curSel); }
    // Keeps the window title (what CWnd's Get/SetWindowText read and write) equal to the
    // text the box shows.
    void syncTitle() {
        if (syncing || !frame) return;
        syncing = true;
        frame->setWindowTitle(text());
        syncing = false;
    }
    // CWnd::SetWindowText changed the title: put it in the edit field, or select the
    // matching item of a drop-down list.
    void titleChanged() {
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

    int lineHeight() const { return frame ? QFontMetrics(frame->font()).height() : 0; }
    int closedHeight() const { return lineHeight() + ClosedPadding; }
    int itemHeight() const {
        const int h = list && list->count() > 0 ? list->sizeHintForRow(0) : lineHeight();
        return std::max(1, h);
    }
    int visibleRows() const { return std::max(1, (droppedHeight - closedHeight() - ListBorder) / itemHeight()); }

    void layOut() {
        if (!frame || !arrow || !list) return;
        const int h = closedHeight();
        frame->setFixedHeight(h);
        const int bw = std::min(frame->width(), frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 1);
        arrow->setGeometry(frame->width() - bw, 0, bw, h);
        QWidget* field = edit ? static_cast<QWidget*>(edit.data()) : display.data();
        if (!field) return;
        field->setGeometry(0, 0, frame->width() - bw, h);
        list->setFont(frame->font());
    }

    // Selects index (or none) and shows its text, without notifying.
    void setSel(int index) {
        curSel = valid(index) ? index : CB_ERR;
        if (list) list->setCurrentRow(curSel);
        if (edit) {
            edit->setText(itemText(curSel));
            if (hasFocus) edit->selectAll();
        } else if (display) {
            display->update();
        }
        syncTitle();
    }
    // A selection change by the user: CBN_SELCHANGE when it changed.
    bool userSelect(int index) {
        if (items.empty()) return true;
        index = std::clamp(index, 0, static_cast<int>(items.size()) - 1);
        if (index == curSel) return true;
        setSel(index);
        return notify(CBN_SELCHANGE);
    }
    void step(int delta) { userSelect(curSel == CB_ERR ? 0 : curSel + delta); }

    void open() {
        if (dropped || !frame || !list || !frame->isVisible()) return;
        if (!notify(CBN_DROPDOWN) || dropped || !list) return;
        const int rows = std::clamp(static_cast<int>(items.size()), 1, visibleRows());
        const int width = std::max(droppedWidth, frame->width());
        const QPoint at = frame->mapToGlobal(QPoint(0, frame->height()));
        list->setGeometry(at.x(), at.y(), width, rows * itemHeight() + ListBorder);
        if (valid(topIndex)) list->scrollToItem(list->item(topIndex), QAbstractItemView::PositionAtTop);
        if (valid(curSel)) list->scrollToItem(list->item(curSel), QAbstractItemView::EnsureVisible);
        dropped = true;
        setDropped(this);
        list->show();
    }
    // Closes the list: CBN_SELENDOK or CBN_SELENDCANCEL while it is still shown, then
    // CBN_CLOSEUP. Without an end notification (CB_SHOWDROPDOWN) only CBN_CLOSEUP.
    bool close(int endCode) {
        if (!dropped) return true;
        if (endCode && !notify(endCode)) return false;
        if (!dropped) return true;
        dropped = false;
        if (droppedBox() == this) setDropped(nullptr);
        if (list) list->hide();
        return notify(CBN_CLOSEUP);
    }
    void toggle() {
        if (dropped)
            close(CBN_SELENDOK);
        else
            open();
    }

    // Keys of the closed box (the dropped list's keys go through the filter first).
    bool key(QKeyEvent* e) {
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
    // Selects the next item that starts with c, after the selection and wrapping.
    void selectByFirstChar(QChar c) {
        const int n = static_cast<int>(items.size());
        for (int k = 1; k <= n; ++k) {
            const int i = ((curSel == CB_ERR ? -1 : curSel) + k) % n;
            const QString item = QString::fromStdString(items[i]);
            if (!item.isEmpty() && item.at(0).toCaseFolded() == c.toCaseFolded()) {
                userSelect(i);
                return;
            }
        }
    }
    // Up, Down, Page keys, Enter and Escape while the list is shown.
    bool listKey(QKeyEvent* e) {
        const int page = std::max(1, visibleRows() - 1);
        switch (e->key()) {
        case Qt::Key_Up: step(-1); return true;
        case Qt::Key_Down: step(1); return true;
        case Qt::Key_PageUp: step(-page); return true;
        case Qt::Key_PageDown: step(page); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: close(CBN_SELENDOK); return true;
        case Qt::Key_Escape: close(CBN_SELENDCANCEL); return true;
        default: return false;
        }
    }
    void wheel(QWheelEvent* e) {
        e->accept();
        if (extendedUI || dropped) return;
        const int dy = e->angleDelta().y();
        if (dy != 0) step(dy > 0 ? -1 : 1);
    }

    // The user edited the text: CBN_EDITUPDATE, CBN_EDITCHANGE, and a shown list follows
    // the text to its first item that starts with it.
    void edited() {
        shownText = edit ? edit->text() : QString();
        syncTitle();
        if (!notify(CBN_EDITUPDATE) || !notify(CBN_EDITCHANGE)) return;
        if (!dropped || !edit || !list) return;
        const QString t = edit->text();
        int match = CB_ERR;
        if (!t.isEmpty())
            for (int i = 0; i < static_cast<int>(items.size()) && match == CB_ERR; ++i)
                if (QString::fromStdString(items[i]).startsWith(t, Qt::CaseInsensitive)) match = i;
        curSel = match;
        list->setCurrentRow(curSel);
        if (match != CB_ERR) list->scrollToItem(list->item(match), QAbstractItemView::PositionAtTop);
    }
    // Types a character posted to the box, as the key would.
    void typeChar(UINT ch) {
        if (!edit) {
            if (!display) return;
            if (ch >= 0x20) selectByFirstChar(QChar(static_cast<char16_t>(ch)));
            return;
        }
        if (ch == 8)
            edit->backspace();
        else if (ch >= 0x20 && ch != 0x7F)
            edit->insert(QString(QChar(static_cast<char16_t>(ch))));
    }
    // The widest text the edit field shows without scrolling.
    int visibleTextWidth() const {
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        const QMargins m = edit->textMargins();
        const QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        constexpr int HorizontalMargin = 2, CursorWidth = 1;
        return r.width() - m.left() - m.right() - 2 * HorizontalMargin - CursorWidth;
    }
    // Refuses an edit that makes the text longer than the limit or, without
    // CBS_AUTOHSCROLL, wider than the field; text set by code is not checked.
    bool fits(const QString& t) const {
        const QString& old = shownText;
        if (t.size() > textLimit && t.size() > old.size()) return false;
        if (autoHScroll()) return true;
        const QFontMetrics fm(edit->font());
        const int w = fm.horizontalAdvance(t);
        return w <= visibleTextWidth() || w <= fm.horizontalAdvance(old);
    }

    void gainFocus() {
        hasFocus = true;
        if (edit) edit->selectAll();
        if (display) display->update();
        notify(CBN_SETFOCUS);
    }
    void loseFocus() {
        hasFocus = false;
        if (display) display->update();
        if (close(CBN_SELENDCANCEL)) notify(CBN_KILLFOCUS);
    }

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

namespace {

// The window's widget: hands title and font changes to the box.
class ComboFrame : public QWidget {
public:
    ComboFrame(CComboBox::Impl* impl, QWidget* parent) : QWidget(parent), m(impl) {}
    CComboBox::Impl* m;

protected:
    void changeEvent(QEvent* e) override {
        QWidget::changeEvent(e);
        if (m && e->type() == QEvent::WindowTitleChange) m->titleChanged();
        if (m && e->type() == QEvent::FontChange) m->layOut();
    }
    void hideEvent(QHideEvent*) override {
        if (m) m->close(CBN_SELENDCANCEL);
    }
    void resizeEvent(QResizeEvent*) override {
        if (m) m->layOut();
    }
    // Asks a layout (a toolbar's) for the closed box's height.
    QSize sizeHint() const override { return {width(), m ? m->closedHeight() : height()}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

class ComboEdit : public QLineEdit {
public:
    ComboEdit(CComboBox::Impl* impl, QWidget* parent) : QLineEdit(parent), m(impl) {}
    CComboBox::Impl* m;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!m || !m->key(e)) QLineEdit::keyPressEvent(e);
    }
    void wheelEvent(QWheelEvent* e) override {
        if (m) m->wheel(e);
    }
};

// The selection field of a drop-down list: the selected item's text, highlighted while
// the box has the focus.
class ComboDisplay : public QWidget {
public:
    ComboDisplay(CComboBox::Impl* impl, QWidget* parent) : QWidget(parent), m(impl) {
        setFocusPolicy(Qt::StrongFocus);
    }
    CComboBox::Impl* m;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m) return;
        QPainter p(this);
        QStyleOptionFrame opt;
        opt.initFrom(this);
        opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
        const QRect r = rect().adjusted(3, 3, -3, -3);
        const bool focused = hasFocus() && !m->dropped;
        if (focused) p.fillRect(r, palette().color(QPalette::Highlight));
        p.setPen(palette().color(focused ? QPalette::HighlightedText : QPalette::Text));
        p.drawText(r.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m->text());
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!m || !m->key(e)) QWidget::keyPressEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (m && e->button() == Qt::LeftButton) m->toggle();
    }
    void wheelEvent(QWheelEvent* e) override {
        if (m) m->wheel(e);
    }
};

// Accepts what the box's edit rules let through.
class ComboValidator : public QValidator {
public:
    ComboValidator(CComboBox::Impl* impl, QObject* parent) : QValidator(parent), m(impl) {}
    State validate(QString& input, int&) const override { return !m || m->fits(input) ? Acceptable : Invalid; }
    CComboBox::Impl* m;
};

// The list window: a click on an item chooses it.
class ComboList : public QListWidget {
public:
    ComboList(CComboBox::Impl* impl, QWidget* parent) : QListWidget(parent), m(impl) {}
    CComboBox::Impl* m;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QListWidget::mouseReleaseEvent(e);
        if (!m || e->button() != Qt::LeftButton) return;
        const QModelIndex index = indexAt(e->position().toPoint());
        if (!index.isValid()) return;
        // Each click on an item selects it, even the selected one.
        m->setSel(index.row());
        if (m->notify(CBN_SELCHANGE)) m->close(CBN_SELENDOK);
    }
};

// Gives the list keys to the dropped list while the box has the focus, and closes the
// list on a mouse press outside the box and its list, swallowing that click.
class DropFilter : public QObject {
public:
    using QObject::QObject;
    bool swallowRelease = false;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        switch (ev->type()) {
        case QEvent::KeyPress: return keyPress(obj, static_cast<QKeyEvent*>(ev));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return press(obj, static_cast<QMouseEvent*>(ev));
        case QEvent::MouseButtonRelease:
            if (!swallowRelease || !(obj->isWidgetType() || obj->isWindowType())) return false;
            swallowRelease = false;
            return true;
        default: return false;
        }
    }

private:
    static bool keyPress(QObject* obj, QKeyEvent* e) {
        CComboBox::Impl* box = CComboBox::Impl::droppedBox();
        QWidget* focus = QApplication::focusWidget();
        if (!box || obj != focus || !inside(focus, box->frame)) return false;
        if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // An accelerator on one of these keys runs first, as it would in the window system.
        const CWinApp* app = AfxGetApp();
        if (app && app->Accelerators() && MatchAccelerator(*app->Accelerators(), TranslateKey(e))) return false;
        return box->listKey(e);
    }
    // The widget under a point of a top-level window.
    static QWidget* widgetAt(const QWindow* window, QPoint p) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window) {
                QWidget* child = top->childAt(p);
                return child ? child : top;
            }
        return nullptr;
    }
    // Acts on the press where its window receives it, before Qt moves the focus to the
    // widget under it, and again for a press sent to a widget directly.
    bool press(QObject* obj, const QMouseEvent* e) {
        // A release that never came (the window lost the mouse) is not waited for.
        if (obj->isWindowType()) swallowRelease = false;
        CComboBox::Impl* box = CComboBox::Impl::droppedBox();
        // A popup menu opened over the list takes its own clicks.
        if (!box || QApplication::activePopupWidget()) return false;
        QWidget* w = nullptr;
        if (obj->isWidgetType())
            w = static_cast<QWidget*>(obj);
        else if (obj->isWindowType())
            w = widgetAt(static_cast<QWindow*>(obj), e->position().toPoint());
        if (!w || inside(w, box->list)) return false;
        if (inside(w, box->frame)) {
            // A press in the edit field closes the list and reaches the edit.
            if (w == box->edit) box->close(CBN_SELENDCANCEL);
            return false;
        }
        box->close(CBN_SELENDCANCEL);
        swallowRelease = true;
        return true;
    }
};

DropFilter* g_dropFilter = nullptr;

} // namespace

void CComboBox::Impl::setDropped(Impl* box) {
    // Only one list is dropped at a time: opening one closes another.
    Impl* old = droppedBox();
    droppedBox() = box;
    if (old && old != box && old->dropped) old->close(CBN_SELENDCANCEL);
    if (!g_dropFilter && qApp) {
        g_dropFilter = new DropFilter(qApp);
        qApp->installEventFilter(g_dropFilter);
    }
}

void CComboBox::Impl::watchFocus() {
    static bool watching = false;
    if (watching || !qApp) return;
    watching = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // Copies the list: a handler may create or destroy boxes.
        const std::vector<Impl*> all = boxes();
        const auto live = [](Impl* b) { return std::find(boxes().begin(), boxes().end(), b) != boxes().end(); };
        std::vector<Impl*> gained;
        for (Impl* b : all) {
            if (!live(b) || !b->frame) continue;
            const bool was = b->hasFocus, is = inside(now, b->frame);
            if (was && !is) b->loseFocus();
            if (!was && is) gained.push_back(b);
        }
        for (Impl* b : gained)
            if (live(b) && b->frame && !b->hasFocus && inside(QApplication::focusWidget(), b->frame)) b->gainFocus();
    });
}

void CComboBox::Impl::detach() {
    auto& all = boxes();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (droppedBox() == this) droppedBox() = nullptr;
    dropped = false;
    if (frame) static_cast<ComboFrame*>(frame.data())->m = nullptr;
    if (edit) {
        QObject::disconnect(edit, nullptr, frame, nullptr);
        static_cast<ComboEdit*>(edit.data())->m = nullptr;
        if (auto* v = const_cast<ComboValidator*>(static_cast<const ComboValidator*>(edit->validator()))) v->m = nullptr;
    }
    if (display) static_cast<ComboDisplay*>(display.data())->m = nullptr;
    if (arrow) QObject::disconnect(arrow, nullptr, frame, nullptr);
    if (list) {
        list->hide();
        static_cast<ComboList*>(list.data())->m = nullptr;
    }
    list = nullptr;
    frame = nullptr;
    edit = nullptr;
    display = nullptr;
    arrow = nullptr;
}

CComboBox::CComboBox() : m(std::make_unique<Impl>()) { m->self = this; }

CComboBox::~CComboBox() { m->detach(); }

void CComboBox::OnDestroy() { m->detach(); }

BOOL CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    if (m_hWnd) return FALSE;
    m_style = style;
    auto* frame = new ComboFrame(m.get(), parent ? parent->Widget() : nullptr);
    m->frame = frame;
    if (m_pFont && !m_pFont->IsEmpty()) frame->setFont(m_pFont->Font());
    if ((style & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST) {
        m->display = new ComboDisplay(m.get(), frame);
        frame->setFocusProxy(m->display);
    } else {
        auto* edit = new ComboEdit(m.get(), frame);
        edit->setValidator(new ComboValidator(m.get(), edit));
        m->edit = edit;
        frame->setFocusProxy(edit);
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
            const HWND h = impl->self->m_hWnd;
            impl->self->SetFocus();
            if (!impl->alive(h)) return;
        }
        impl->toggle();
        if (impl->arrow) impl->arrow->setDown(false);
    });
    // The list is a window of its own, owned by the box's widget, that takes neither the
    // activation nor the keyboard: a tooltip-type window, because the offscreen platform
    // (and some window managers) activate a shown tool window whatever its flags say, and
    // not a popup, whose key events would skip the key path.
    m->list = new ComboList(m.get(), frame);
    m->list->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m->list->setAttribute(Qt::WA_ShowWithoutActivating);
    m->list->setFocusPolicy(Qt::NoFocus);
    m->list->setUniformItemSizes(true);
    m->list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->list->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The list window is never active: draw its selection as in an active window.
    QPalette palette = m->list->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    m->list->setPalette(palette);
    m->list->setFrameShape(QFrame::Box);
    m->list->setLineWidth(1);
    m->list->setFont(frame->font());
    for (const std::string& s : m->items) m->list->addItem(QString::fromStdString(s));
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
    if (m->curSel != CB_ERR && index <= m->curSel) {
        ++m->curSel;
        if (m->list) m->list->setCurrentRow(m->curSel);
    }
    return index;
}

int CComboBox::DeleteString(UINT index) {
    const int i = static_cast<int>(index);
    if (!m->valid(i)) return CB_ERR;
    m->items.erase(m->items.begin() + i);
    if (m->list) delete m->list->takeItem(i);
    // The edit text stays when the selected item goes.
    if (i == m->curSel)
        m->curSel = CB_ERR;
    else if (i < m->curSel)
        --m->curSel;
    if (m->list) m->list->setCurrentRow(m->curSel);
    if (m->display) m->display->update();
    return GetCount();
}

void CComboBox::ResetContent() {
    m->items.clear();
    m->curSel = CB_ERR;
    m->topIndex = 0;
    m->reserved = 0;
    if (!m->list) return;
    m->list->clear();
    m->setSel(CB_ERR);
}

int CComboBox::FindStringExact(int start, const std::string& text) const {
    const int n = GetCount();
    if (start < 0 || start >= n) start = -1;
    const QString wanted = QString::fromStdString(text);
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (QString::fromStdString(m->items[i]).compare(wanted, Qt::CaseInsensitive) == 0) return i;
    }
    return CB_ERR;
}

int CComboBox::GetCount() const { return static_cast<int>(m->items.size()); }
int CComboBox::GetCurSel() const { return m->curSel; }

int CComboBox::SetCurSel(int index) {
    if (m->list)
        m->setSel(index);
    else
        m->curSel = m->valid(index) ? index : CB_ERR;
    return m->curSel;
}

int CComboBox::GetLBText(int index, std::string& text) const {
    if (!m->valid(index)) return CB_ERR;
    text = m->items[index];
    return static_cast<int>(text.size());
}

std::string CComboBox::GetLBText(int index) const { return m->valid(index) ? m->items[index] : std::string(); }

int CComboBox::SetTopIndex(int index) {
    if (!m->valid(index)) return CB_ERR;
    m->topIndex = index;
    if (m->list) m->list->scrollToItem(m->list->item(index), QAbstractItemView::PositionAtTop);
    return CB_OKAY;
}

int CComboBox::GetTopIndex() const {
    if (!m->list || !m->dropped) return m->topIndex;
    const QModelIndex i = m->list->indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : 0;
}

BOOL CComboBox::GetDroppedState() const { return m->dropped ? TRUE : FALSE; }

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

int CComboBox::SetDroppedWidth(UINT width) {
    m->droppedWidth = static_cast<int>(std::min<UINT>(width, std::numeric_limits<int>::max()));
    return GetDroppedWidth();
}

int CComboBox::GetDroppedWidth() const { return std::max(m->droppedWidth, m->frame ? m->frame->width() : 0); }

int CComboBox::SetExtendedUI(BOOL extended) {
    m->extendedUI = extended != FALSE;
    return CB_OKAY;
}

BOOL CComboBox::GetExtendedUI() const { return m->extendedUI ? TRUE : FALSE; }

int CComboBox::InitStorage(int items, UINT bytes) {
    if (items < 0) return CB_ERRSPACE;
    (void)bytes;
    m->items.reserve(m->items.size() + static_cast<std::size_t>(items));
    m->reserved += items;
    return m->reserved;
}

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
    m->textLimit = maxChars <= 0 ? DefaultTextLimit : maxChars;
    return TRUE;
}

QLineEdit* CComboBox::EditWidget() const { return m->edit; }
QWidget* CComboBox::ListWidget() const { return m->list; }
QWidget* CComboBox::ButtonWidget() const { return m->arrow; }

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto text = [lParam] { return lParam ? std::string(reinterpret_cast<const char*>(lParam)) : std::string(); };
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
    case CB_SETEDITSEL: return SetEditSel(static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                                          static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(lParam))));
    case CB_ADDSTRING: return AddString(text());
    case CB_DELETESTRING: return DeleteString(static_cast<UINT>(wParam));
    case CB_GETCOUNT: return GetCount();
    case CB_GETCURSEL: return GetCurSel();
    case CB_GETLBTEXT: {
        std::string s;
        const int n = GetLBText(static_cast<int>(wParam), s);
        if (n != CB_ERR && lParam) std::copy(s.c_str(), s.c_str() + s.size() + 1, reinterpret_cast<char*>(lParam));
        return n;
    }
    case CB_GETLBTEXTLEN: return m->valid(static_cast<int>(wParam)) ? static_cast<LRESULT>(m->items[wParam].size()) : CB_ERR;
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
