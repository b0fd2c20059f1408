// The toolbar: a QToolBar in the frame's QMainWindow holding one flat button per resource
// button, with Windows-sized buttons (image plus 7 pixels each way) and no gaps, so that
// item rectangles come out as the application expects them.
#include "ToolBar.h"

#include "CaptionedBar.h"
#include "FrameWnd.h"
#include "Resources.h"
#include "ScaledImages.h"
#include "StatusBar.h"
#include "ToolBarButton.h"
#include "WidgetCmdUI.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

namespace {

constexpr int ButtonPadding = 7;

// Applies update handlers' states to one button: a check shows the button pressed.
using ButtonCmdUI = WidgetCmdUI<ToolBarButton>;

CRect toCRect(const QRect& r) { return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height()); }

// Returns the icon of one image of a strip, made once for the whole program. Every bar
// loaded from the same strip shares it: a fresh pixmap per bar would give each window's
// buttons new pixmap cache keys, and the style's derived pixmaps (disabled, scaled) of
// closed windows would pile up with every window opened.
QIcon stripIcon(const QString& path, const QImage& strip, QRect slice) {
    struct IconCache : QObject {
        std::map<std::tuple<QString, int, int, int, int>, QIcon> icons;
    };
    // The cache goes with the application object, so no pixmap outlives it.
    static QPointer<IconCache> cache;
    if (!cache) {
        cache = new IconCache;
        cache->setParent(QCoreApplication::instance());
    }
    const auto key = std::make_tuple(path, slice.x(), slice.y(), slice.width(), slice.height());
    auto it = cache->icons.find(key);
    if (it == cache->icons.end())
        it = cache->icons.emplace(key, StripSliceIcon(path, strip, slice)).first;
    return it->second;
}

// Gives the bar's own buttons (the extension button of an overflowing bar) the icons of the
// first bar of that orientation: the bar loads fresh copies of the style's icons for every
// bar and at every turn, some KiB a bar.
void shareOwnIcons(QToolBar* bar) {
    struct IconCache : QObject {
        QIcon icons[2]; // by orientation
    };
    static QPointer<IconCache> cache;
    if (!cache) {
        cache = new IconCache;
        cache->setParent(QCoreApplication::instance());
    }
    QIcon& shared = cache->icons[bar->orientation() == Qt::Horizontal ? 0 : 1];
    for (QToolButton* own : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (own->icon().isNull()) continue;
        if (shared.isNull())
            shared = own->icon();
        else
            own->setIcon(shared);
    }
}

} // namespace

struct CToolBar::Impl {
    struct Item {
        UINT id = 0;
        UINT style = 0;
        QAction* action = nullptr;       // the item's place in the QToolBar
        ToolBarButton* button = nullptr; // buttons only
        int slotWidth = 0;               // a slot made by SetButtonInfo
        QPointer<QWidget> control;       // a control laid over this slot
        // A control laid over an earlier slot, or the empty stretch standing for shed buttons,
        // that covers this item: the item's rectangle follows that widget's position.
        QPointer<QWidget> anchor;
        QRect inAnchor; // the item's rectangle relative to the anchor's position
    };

    QPointer<QToolBar> bar;
    CFrameWnd* frame = nullptr;
    HWND frameHandle = 0;
    DWORD toolbarStyle = 0;
    DWORD extendedStyle = 0;
    QSize imageSize{16, 15};
    std::vector<Item> items;
    std::vector<QPointer<QWidget>> controls; // the controls created on the bar

    bool valid(int index) const { return index >= 0 && index < static_cast<int>(items.size()); }
    Item& at(int index) { return items[static_cast<std::size_t>(index)]; }
    const Item& at(int index) const { return items[static_cast<std::size_t>(index)]; }
    QSize buttonSize() const { return imageSize + QSize(ButtonPadding, ButtonPadding); }

    // Gives the button the look its style asks for.
    void applyStyle(Item& item) const {
        ToolBarButton* b = item.button;
        if (!b) return;
        const bool dropDown = item.style & TBSTYLE_DROPDOWN;
        const bool separateArrow = dropDown && (extendedStyle & TBSTYLE_EX_DRAWDDARROWS);
        b->dropDown = separateArrow ? ToolBarButton::DropDown::Arrow
                      : dropDown    ? ToolBarButton::DropDown::Whole
                                    : ToolBarButton::DropDown::None;
        b->SetSeparateArrow(separateArrow);
        b->autoCheck = item.style & TBSTYLE_CHECK;
        if (b->autoCheck) b->setCheckable(true);
        QSize size = buttonSize();
        if (separateArrow) size.rwidth() += b->ArrowWidth();
        b->SetButtonSize(size);
    }

    // Lays the bar out now: a hidden bar (not yet shown) gets its preferred size first, so
    // that item rectangles are the ones it will show with.
    void layOut() const {
        if (!bar || !bar->layout()) return;
        bar->ensurePolished();
        if (!bar->isVisible()) {
            bar->resize(bar->size().expandedTo(bar->sizeHint()));
            bar->layout()->invalidate();
        }
        bar->layout()->activate();
    }

    QRect itemRect(const Item& item) const {
        if (item.anchor) return item.inAnchor.translated(item.anchor->pos());
        if (item.control) return item.control->geometry();
        return bar->actionGeometry(item.action);
    }

    void clear() {
        for (Item& item : items)
            delete item.action;
        items.clear();
    }

    // True when a control laid on the bar hides the whole rectangle.
    bool covered(const QRect& r) const {
        return std::any_of(controls.begin(), controls.end(), [&](const QPointer<QWidget>& c) {
            return c && c->parentWidget() == bar && c->isVisibleTo(bar) &&
                   c->geometry().contains(r);
        });
    }
    bool shedable(std::size_t i) const {
        // An item that a control in the row stands for already keeps its place as it is.
        return i < items.size() && items[i].button && !items[i].anchor &&
               items[i].action->isVisible() && covered(itemRect(items[i]));
    }
};

CToolBar::CToolBar() : m(std::make_unique<Impl>()) {}

CToolBar::~CToolBar() {
    if (m_hWnd && m->frame && CWnd::FromHandle(m->frameHandle) == m->frame)
        m->frame->RemoveControlBar(this);
}

BOOL CToolBar::CreateEx(CFrameWnd* parent, DWORD toolbarStyle, DWORD style, CRect, UINT id) {
    if (!parent || !parent->MainWindow() || m->bar) return FALSE;
    QMainWindow* window = parent->MainWindow();
    auto* bar = new CaptionedBar(window);
    bar->setObjectName(QStringLiteral("ToolBar%1").arg(id));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setFloatable(true);
    // The gripper is what the user drags a bar by.
    bar->setMovable((style & CBRS_GRIPPER) != 0);
    bar->layout()->setSpacing(0);
    m->bar = bar;
    m->frame = parent;
    m->frameHandle = parent->m_hWnd;
    m->toolbarStyle = toolbarStyle;
    AttachWidget(bar, parent, id);
    m_style = style;
    m_barStyle = style & ~(WS_CHILD | WS_VISIBLE);
    window->addToolBar(ToolBarAreaOf(style), bar);
    shareOwnIcons(bar);
    // After the bar's own handler, which loads the icon of the new orientation.
    QObject::connect(bar, &QToolBar::orientationChanged, bar, [bar] { shareOwnIcons(bar); });
    bar->setVisible((style & WS_VISIBLE) != 0);
    parent->AddControlBar(this);
    return TRUE;
}

void CToolBar::OnDestroy() {
    if (m->frame && CWnd::FromHandle(m->frameHandle) == m->frame) m->frame->RemoveControlBar(this);
    m->frame = nullptr;
}

BOOL CToolBar::LoadToolBar(const ToolBarResource& res) {
    if (!m->bar) return FALSE;
    const QImage strip = ReadImageFile(QString::fromStdString(res.imagePath));
    const bool needsImages = std::any_of(res.buttons.begin(), res.buttons.end(),
                                         [](UINT id) { return id != ID_SEPARATOR; });
    if (strip.isNull() && needsImages) return FALSE;
    m->clear();
    m->imageSize = QSize(res.imageWidth, res.imageHeight);
    m->bar->setIconSize(m->imageSize);

    const HWND self = m_hWnd;
    int image = 0;
    m->items.reserve(res.buttons.size());
    for (UINT id : res.buttons) {
        Impl::Item item;
        item.id = id;
        if (id == ID_SEPARATOR) {
            item.style = TBSTYLE_SEP;
            item.action = m->bar->addSeparator();
            m->items.push_back(item);
            continue;
        }
        // Made inside the bar: a widget made without a parent is a window for a moment and
        // keeps a window's extra data for good.
        auto* button = new ToolBarButton(m->bar);
        button->setAutoRaise((m->toolbarStyle & TBSTYLE_FLAT) != 0);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(m->imageSize);
        button->setIcon(
            stripIcon(QString::fromStdString(res.imagePath), strip,
                      QRect(image * res.imageWidth, 0, res.imageWidth, res.imageHeight)));
        ++image;
        if (m_barStyle & CBRS_TOOLTIPS) button->setToolTip(SharedBarText(CommandTooltip(id)));
        // Callbacks find the bar by its handle, so a destroyed bar does nothing.
        button->onClick = [self, id] {
            if (CWnd* bar = CWnd::FromHandle(self))
                if (CWnd* owner = bar->GetParent())
                    owner->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
        };
        button->onDropDown = [self, id] {
            CWnd* bar = CWnd::FromHandle(self);
            CWnd* owner = bar ? bar->GetParent() : nullptr;
            if (!owner) return;
            NMTOOLBAR notify;
            notify.hdr.hwndFrom = bar;
            notify.hdr.idFrom = bar->GetDlgCtrlID();
            notify.hdr.code = TBN_DROPDOWN;
            notify.iItem = static_cast<int>(id);
            owner->SendMessage(WM_NOTIFY, bar->GetDlgCtrlID(), reinterpret_cast<LPARAM>(&notify));
        };
        button->onHover = [self, id](bool inside) {
            auto* bar = dynamic_cast<CToolBar*>(CWnd::FromHandle(self));
            if (!bar || !(bar->GetBarStyle() & CBRS_FLYBY)) return;
            if (inside)
                ShowStatusText(bar->GetParent(), CommandPrompt(id));
            else
                ShowIdleMessage(bar->GetParent());
        };
        item.button = button;
        item.action = m->bar->addWidget(button);
        m->applyStyle(item);
        m->items.push_back(item);
    }
    return TRUE;
}

int CToolBar::CommandToIndex(UINT id) const {
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].id == id) return static_cast<int>(i);
    return -1;
}

UINT CToolBar::GetItemID(int index) const { return m->valid(index) ? m->at(index).id : 0; }

int CToolBar::GetCount() const { return static_cast<int>(m->items.size()); }

UINT CToolBar::GetButtonStyle(int index) const { return m->valid(index) ? m->at(index).style : 0; }

void CToolBar::SetButtonStyle(int index, UINT style) {
    if (!m->valid(index)) return;
    m->at(index).style = style;
    m->applyStyle(m->at(index));
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int width) {
    if (!m->valid(index) || !m->bar) return;
    Impl::Item& item = m->at(index);
    if (!item.action) return;
    auto* slot = new QWidget(m->bar);
    slot->setFixedSize(std::max(width, 0), m->buttonSize().height());
    QAction* action = m->bar->insertWidget(item.action, slot);
    delete item.action;
    item = Impl::Item();
    item.id = id;
    item.style = style;
    item.action = action;
    item.slotWidth = std::max(width, 0);
}

void CToolBar::GetItemRect(int index, CRect* rect) const {
    if (!rect) return;
    *rect = CRect();
    if (!m->valid(index) || !m->bar) return;
    m->layOut();
    *rect = toCRect(m->itemRect(m->at(index)));
}

void CToolBar::PlaceControl(int index, CWnd* control) {
    if (!m->valid(index) || !m->bar || !control || !control->Widget() || !m->at(index).action)
        return;
    QWidget* widget = control->Widget();
    m->layOut();
    const bool horizontal = m->bar->orientation() == Qt::Horizontal;
    const QRect slot = m->itemRect(m->at(index));
    // A control longer than its slot covers the items after it, as it would lie over them.
    const int extent = horizontal ? std::max(slot.width(), widget->width())
                                  : std::max(slot.height(), widget->height());
    const int end = (horizontal ? slot.left() : slot.top()) + extent;
    std::vector<int> covered;
    for (int i = index + 1; m->valid(i); ++i) {
        const QRect r = m->itemRect(m->at(i));
        if ((horizontal ? r.left() : r.top()) >= end) break;
        covered.push_back(i);
    }
    for (int i : covered) {
        Impl::Item& item = m->at(i);
        item.inAnchor = m->itemRect(item).translated(-slot.topLeft());
        item.anchor = widget;
        if (item.action) item.action->setVisible(false);
    }
    if (horizontal)
        widget->setFixedWidth(extent);
    else
        widget->setFixedHeight(extent);
    if (!widget->sizeHint().isValid()) {
        if (horizontal)
            widget->setFixedHeight(std::min(std::max(widget->height(), 1), slot.height()));
        else
            widget->setFixedWidth(std::min(std::max(widget->width(), 1), slot.width()));
    }
    Impl::Item& item = m->at(index);
    m->bar->insertWidget(item.action, widget);
    item.action->setVisible(false);
    item.control = widget;
    widget->show();
    m->layOut();
}

void CToolBar::PlaceControl(CWnd* control, const CRect& rect) {
    if (!m->bar || !control || !control->Widget()) return;
    QWidget* widget = control->Widget();
    // The rectangle comes from item rectangles, which hold once the bar is laid out.
    m->layOut();
    if (widget->parentWidget() != m->bar) widget->setParent(m->bar);
    widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    widget->raise();
    widget->setVisible((control->GetStyle() & WS_VISIBLE) != 0);
}

void CToolBar::OnChildCreated(CWnd* child) {
    CControlBar::OnChildCreated(child);
    if (child && child->Widget()) m->controls.emplace_back(child->Widget());
}

void CToolBar::ShedCoveredButtons() {
    if (!m->bar) return;
    m->layOut();
    for (std::size_t i = 0; i < m->items.size();) {
        if (!m->shedable(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        QRect run;
        std::vector<QRect> rects;
        for (; m->shedable(end); ++end) {
            rects.push_back(m->itemRect(m->items[end]));
            run |= rects.back();
        }
        auto* stretch = new QWidget(m->bar);
        stretch->setFixedSize(run.size());
        QAction* action = m->bar->insertWidget(m->items[i].action, stretch);
        // Beneath the controls, as the buttons were: it must not take their clicks.
        stretch->lower();
        for (std::size_t k = i; k < end; ++k) {
            Impl::Item& item = m->items[k];
            delete item.action; // and the button with it
            item.action = k == i ? action : nullptr;
            item.button = nullptr;
            item.anchor = stretch;
            item.inAnchor = rects[k - i].translated(-run.topLeft());
        }
        i = end;
    }
    m->layOut();
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TB_COMMANDTOINDEX: return CommandToIndex(static_cast<UINT>(wParam));
    case TB_SETEXTENDEDSTYLE: {
        const DWORD old = m->extendedStyle;
        m->extendedStyle = static_cast<DWORD>(lParam);
        for (Impl::Item& item : m->items)
            m->applyStyle(item);
        return old;
    }
    case TB_GETRECT: {
        const int index = CommandToIndex(static_cast<UINT>(wParam));
        if (index < 0 || !lParam) return FALSE;
        GetItemRect(index, reinterpret_cast<CRect*>(lParam));
        return TRUE;
    }
    default: return CControlBar::WindowProc(message, wParam, lParam);
    }
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
    for (Impl::Item& item : m->items) {
        if (!item.button) continue;
        ButtonCmdUI ui(item.id, item.button);
        ui.DoUpdate(target, disableIfNoHandler != 0);
    }
}

QToolBar* CToolBar::Bar() const { return m->bar; }

ToolBarButton* CToolBar::Button(int index) const {
    return m->valid(index) ? m->at(index).button : nullptr;
}

bool CToolBar::IsChecked(int index) const {
    return m->valid(index) && m->at(index).button && m->at(index).button->isChecked();
}

bool CToolBar::IsEnabled(int index) const {
    if (!m->valid(index)) return false;
    return m->at(index).button ? m->at(index).button->isEnabled() : true;
}

DWORD CToolBar::GetExtendedStyle() const { return m->extendedStyle; }

Qt::ToolBarArea ToolBarAreaOf(DWORD style) {
    if (style & CBRS_ALIGN_TOP) return Qt::TopToolBarArea;
    if (style & CBRS_ALIGN_BOTTOM) return Qt::BottomToolBarArea;
    if (style & CBRS_ALIGN_LEFT) return Qt::LeftToolBarArea;
    if (style & CBRS_ALIGN_RIGHT) return Qt::RightToolBarArea;
    return Qt::TopToolBarArea;
}
