/*
 * Builds a dialog of Qt widgets from a template, runs it modally and takes it down again before
 * DoModal returns. Sizes in the template are relative to the dialog font, so the font and its base
 * units come first, then the dialog's window, then the controls, then OnInitDialog. Each control
 * is an Item that pairs a widget with the window object standing for it, which a member window may
 * replace during data exchange. Button clicks, closing and Escape all become WM_COMMAND messages,
 * and EndDialog stores the result and stops the loop.
 */
#include "Dialog.h"

#include "DC.h"
#include "Edit.h"
#include "ScaledImages.h"
#include "WinApp.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Rounds a * b / c to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c) {
    // The product is formed in double, so it cannot overflow an int; c must not be 0. For example
    // 5 * 6 / 4 = 7.5 gives 8, and -7.5 gives -8.
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// The template's font at the screen's resolution. A face that is not installed (the usual
// "MS Sans Serif") falls back to the system's sans-serif.
QFont dialogFont(const DialogResource& t) {
    QFont font(CFont::ResolveFamily(t.fontFace.empty() ? "MS Sans Serif" : t.fontFace, false));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // A point is 1/72 inch: 8 points at 96 dpi are 10.67, so 11 pixels. Qt rejects a pixel size of
    // 0 or less, hence the lower bound of 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(t.fontPointSize * dpi / 72.0))));
    return font;
}

// Measures the average letter width and the line height, the two scales for all template
// coordinates. Adding 26, half of the 52 letters, rounds the integer division: a total width of
// 338 gives 7, one of 337 gives 6.
CSize baseUnits(const QFont& font) {
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(width + 26) / 52, fm.height()};
}

// Picks the setter by the widget's Qt class and ignores a widget of another class. An icon control
// is a QLabel too, so giving it text replaces its picture.
void setWidgetText(QWidget* w, const std::string& text) {
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(QString::fromStdString(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(QString::fromStdString(text));
    else if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(QString::fromStdString(text));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(EditShownText(text));
}

std::string widgetText(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text().toStdString();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text().toStdString();
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return line->text().toStdString();
    // Applies EditTextOf to what the widget holds, as the counterpart of the EditShownText used
    // when setting it.
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return EditTextOf(plain->toPlainText());
    return {};
}

// Creates the widget of a push button, drawn as the default button for DefPushButton.
QWidget* createButton(const DialogControlRes& c, QWidget* parent) {
    auto* button = new QPushButton(QString::fromStdString(c.text), parent);
    button->setAutoDefault(true);
    // DoModal later looks for this flag to decide which control gets the first focus.
    button->setDefault(c.kind == ControlKind::DefPushButton);
    return button;
}

// Creates an icon control from the image file its text names; it takes the image's size.
QWidget* createIcon(const DialogControlRes& c, QWidget* parent, CRect& r) {
    auto* label = new QLabel(parent);
    const QString file = QString::fromStdString(c.text);
    const QPixmap image(file);
    // Shows the version of the image drawn for the screen's pixel ratio.
    QIcon icon;
    AddScaledIconFile(icon, file);
    label->setPixmap(image.isNull() ? image
                                    : icon.pixmap(image.size(), parent->devicePixelRatioF()));
    // r is the caller's rectangle, so the size given in the template is dropped in favour of the
    // image's. If the image cannot be read, the label stays empty and keeps the template's size.
    if (!image.isNull()) r = CRect(r.left, r.top, r.left + image.width(), r.top + image.height());
    return label;
}

QWidget* createStatic(const DialogControlRes& c, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(c.text), parent);
    // Without this, QLabel would guess the format and could render text that looks like markup as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Creates a multi-line edit on a QPlainTextEdit, a one-line edit on a QLineEdit.
QWidget* createEdit(const DialogControlRes& c, QWidget* parent) {
    QWidget* widget = nullptr;
    QFrame* frame = nullptr;
    if (c.multiLine) {
        auto* plain = new QPlainTextEdit(parent);
        plain->setVerticalScrollBarPolicy(c.vScroll ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
        plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        plain->setLineWrapMode(c.autoHScroll ? QPlainTextEdit::NoWrap
                                             : QPlainTextEdit::WidgetWidth);
        // Tab would otherwise insert a tab character and hold the keyboard focus inside the edit.
        plain->setTabChangesFocus(true);
        frame = plain;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(c.border || c.staticEdge);
        widget = line;
    }
    // Only the multi-line edit is a QFrame; the QLineEdit has had its border set through setFrame.
    if (frame) {
        frame->setFrameStyle(c.border || c.staticEdge ? QFrame::StyledPanel | QFrame::Sunken
                                                      : QFrame::NoFrame);
        widget = frame;
    }
    // ClickFocus leaves the edit out of the Tab order, and DoModal passes it over when choosing
    // the first focus.
    widget->setFocusPolicy(c.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    return widget;
}

// Creates the widget of one template control at r (pixels), which an icon resizes.
QWidget* createControl(const DialogControlRes& c, QWidget* parent, CRect& r) {
    switch (c.kind) {
    case ControlKind::DefPushButton:
    case ControlKind::PushButton: return createButton(c, parent);
    case ControlKind::Icon: return createIcon(c, parent, r);
    case ControlKind::Static: return createStatic(c, parent);
    case ControlKind::Edit: return createEdit(c, parent);
    }
    return nullptr;
}

// A control's own window, which can let go of its widget when a member window takes it.
struct Releasable {
    virtual ~Releasable() = default;
    virtual void Release() = 0;
};

// Adds Release to a CWnd or CEdit, so that AttachDlgItem can free either kind through one
// interface.
template <class Base>
class ItemWnd : public Base, public Releasable {
public:
    void Release() override {
        // Unregistering needs the handle, so it comes before the handle is cleared. Dropping the
        // widget pointer and the ownership lets this object be destroyed while the widget lives on
        // under its new window.
        MessageQueue::Instance().Unregister(this->m_hWnd);
        this->m_hWnd = 0;
        this->m_widget = nullptr;
        this->m_ownsWidget = false;
    }
};

// The dialog's widget: closing and Escape go to the dialog's IDCANCEL command, which may
// decline to end it.
class ModalDialog : public QDialog {
public:
    ModalDialog(CDialog* dlg, QWidget* parent) : QDialog(parent), m_dlg(dlg) {}
    // Neither override calls its QDialog version, so the dialog stays open until a command handler
    // reaches EndDialog.
    void accept() override { m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)); }
    void reject() override { m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); }

private:
    CDialog* m_dlg;
};

} // namespace

CDialog::CDialog(const DialogResource& tmpl, CWnd* parent)
    : m_pParentWnd(parent), m_template(tmpl) {}

CDialog::~CDialog() {
    // Covers an object destroyed while its window still exists.
    if (m_hWnd) destroyItems();
}

QDialog* CDialog::DialogWidget() const { return qobject_cast<QDialog*>(Widget()); }

CSize CDialog::GetBaseUnits() const { return m_baseUnits; }

// Converts each edge by itself: a horizontal unit is a quarter of the base width, a vertical one
// an eighth of the base height. The base units are set by DoModal, so call this from OnInitDialog
// or later.
void CDialog::MapDialogRect(CRect* rect) const {
    rect->left = mulDiv(rect->left, m_baseUnits.cx, 4);
    rect->right = mulDiv(rect->right, m_baseUnits.cx, 4);
    rect->top = mulDiv(rect->top, m_baseUnits.cy, 8);
    rect->bottom = mulDiv(rect->bottom, m_baseUnits.cy, 8);
}

int CDialog::DoModal() {
    // A dialog that already has a window cannot be opened a second time.
    if (m_hWnd) return -1;
    m_font = dialogFont(m_template);
    m_baseUnits = baseUnits(m_font);
    // Both are reset on each run, since the same object may be opened again; a dialog that ends
    // without EndDialog counts as cancelled.
    m_nModalResult = static_cast<int>(IDCANCEL);
    m_bEnded = false;

    // Without a parent the main window owns the dialog.
    CWinApp* app = AfxGetApp();
    CWnd* owner = m_pParentWnd ? m_pParentWnd : app ? app->m_pMainWnd : nullptr;
    QWidget* ownerWidget = owner && owner->Widget() ? owner->Widget()->window() : nullptr;

    auto* dialog = new ModalDialog(this, ownerWidget);
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(QString::fromStdString(m_template.caption));
    dialog->setFont(m_font);
    dialog->setFixedSize(mulDiv(m_template.cx, m_baseUnits.cx, 4),
                         mulDiv(m_template.cy, m_baseUnits.cy, 8));
    // The dialog needs its own window before createControls, which attaches every control with
    // this dialog as the parent.
    AttachWidget(dialog, nullptr, m_template.id);
    createControls(dialog);

    // A FALSE result means that OnInitDialog placed the focus itself. Otherwise the default button
    // gets it, wherever it stands in the template, or else the first control that Tab can reach.
    if (OnInitDialog()) {
        QWidget* focus = nullptr;
        for (const Item& item : m_items) {
            auto* button = qobject_cast<QPushButton*>(item.widget);
            if (button && button->isDefault()) {
                focus = button;
                break;
            }
            if (!focus && (item.widget->focusPolicy() & Qt::TabFocus)) focus = item.widget;
        }
        if (focus) focus->setFocus(Qt::OtherFocusReason);
    }
    // EndDialog inside OnInitDialog ends it before it shows.
    if (!m_bEnded) dialog->exec();
    // The controls are gone after this, so callers read the members that the exchange filled, not
    // the controls.
    destroyItems();
    return m_nModalResult;
}

void CDialog::createControls(QDialog* dialog) {
    // Qt's Tab order follows the order of creation, so the controls are reached in template order.
    for (const DialogControlRes& c : m_template.controls) {
        // Position and size convert apart, as the window system's dialog builder does.
        const int x = mulDiv(c.x, m_baseUnits.cx, 4), y = mulDiv(c.y, m_baseUnits.cy, 8);
        // With a base width of 7, x = 1 and cx = 2 give 2 + 4 = 6 as the right edge, where
        // MapDialogRect would turn the edge 3 into 5.
        CRect r(x, y, x + mulDiv(c.cx, m_baseUnits.cx, 4), y + mulDiv(c.cy, m_baseUnits.cy, 8));
        QWidget* widget = createControl(c, dialog, r);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            const UINT id = c.id;
            // Naming the dialog as context ends the connection with it; id is captured by value
            // because the lambda outlives this loop pass.
            QObject::connect(button, &QPushButton::clicked, dialog, [this, id] {
                SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED));
            });
        }
        std::unique_ptr<CWnd> wnd;
        if (c.kind == ControlKind::Edit)
            wnd = std::make_unique<ItemWnd<CEdit>>();
        else
            wnd = std::make_unique<ItemWnd<CWnd>>();
        widget->setGeometry(r.left, r.top, r.Width(), r.Height());
        wnd->AttachWidget(widget, this, c.id);
        if (auto* edit = dynamic_cast<CEdit*>(wnd.get())) {
            edit->SetReadOnly(c.readOnly ? TRUE : FALSE);
            edit->SetWindowText(c.text);
        }
        CWnd* raw = wnd.get();
        // The item keeps the window twice: wnd is the one in use, ownWnd the owner of the one made
        // here. They match until AttachDlgItem puts a member in its place.
        m_items.push_back({c.id, widget, raw, std::move(wnd)});
    }
}

void CDialog::destroyItems() {
    // The controls' windows go with the dialog's; then the widgets are deleted at once.
    const QPointer<QWidget> widget = m_widget;
    DestroyWindow();
    delete widget.data();
    m_items.clear();
}

// Returns the first match, so a later control with the same id cannot be reached by id.
const CDialog::Item* CDialog::findItem(UINT id) const {
    const auto it =
        std::find_if(m_items.begin(), m_items.end(), [id](const Item& i) { return i.id == id; });
    return it == m_items.end() ? nullptr : &*it;
}

// A pointer to a window made by createControls dies when AttachDlgItem replaces it, so don't keep
// it across the first exchange.
CWnd* CDialog::GetDlgItem(UINT id) const {
    const Item* item = findItem(id);
    return item ? item->wnd : nullptr;
}

BOOL CDialog::AttachDlgItem(UINT id, CWnd& control) {
    auto* item = const_cast<Item*>(findItem(id));
    if (!item) return FALSE;
    // Makes repeated exchanges harmless, as DDX_Control runs again on every UpdateData.
    if (item->wnd == &control) return TRUE;
    // The old window must let go of the widget before it is destroyed and before control takes the
    // same widget over.
    if (item->ownWnd && item->wnd == item->ownWnd.get()) {
        dynamic_cast<Releasable&>(*item->ownWnd).Release();
        item->ownWnd.reset();
    }
    control.AttachWidget(item->widget, this, id);
    item->wnd = &control;
    return TRUE;
}

void CDialog::SetDlgItemText(UINT id, const std::string& text) {
    const Item* item = findItem(id);
    if (!item) return;
    // An edit is written through its CEdit, here and when reading; anything else, including an
    // edit attached to a plain CWnd, goes straight to the widget.
    if (auto* edit = dynamic_cast<CEdit*>(item->wnd))
        edit->SetWindowText(text);
    else
        setWidgetText(item->widget, text);
}

std::string CDialog::GetDlgItemText(UINT id) const {
    const Item* item = findItem(id);
    if (!item) return {};
    if (auto* edit = dynamic_cast<CEdit*>(item->wnd)) return edit->GetWindowText();
    return widgetText(item->widget);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx;
    dx.m_bSaveAndValidate = saveAndValidate != 0;
    dx.m_pDlgWnd = this;
    DoDataExchange(&dx);
    // The result is TRUE whatever the exchange did, so OnOK goes on to end the dialog.
    return TRUE;
}

// This first exchange attaches the member windows, so an override should call it before using
// them.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // The controls are read while they still exist, before the dialog ends.
    if (UpdateData(TRUE)) EndDialog(static_cast<int>(IDOK));
}

// No exchange takes place, so the members keep the values they had.
void CDialog::OnCancel() { EndDialog(static_cast<int>(IDCANCEL)); }

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_bEnded = true;
    // The qualified call goes straight to QDialog, which hides the dialog and leaves exec. It does
    // not pass through accept or reject, which would send the command again.
    if (QDialog* dialog = DialogWidget()) dialog->QDialog::done(result);
}

// One static map serves all instances and receives the commands of the buttons as well as those
// sent by ModalDialog.
const MessageMap* CDialog::GetMessageMap() const {
    static const MessageMap map{nullptr,
                                {
                                    Command<&CDialog::OnOK>(IDOK),
                                    Command<&CDialog::OnCancel>(IDCANCEL),
                                }};
    return &map;
}
