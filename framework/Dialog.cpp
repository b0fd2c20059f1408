#include "Dialog.h"

#include "DC.h"
#include "ScaledImages.h"
#include "WinApp.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Rounds a * b / c to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c) {
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// The template's font at the screen's resolution. A face that is not installed (the usual
// "MS Sans Serif") falls back to the system's sans-serif.
QFont dialogFont(const DialogResource& t) {
    QFont font(CFont::ResolveFamily(t.fontFace.empty() ? "MS Sans Serif" : t.fontFace, false));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(t.fontPointSize * dpi / 72.0))));
    return font;
}

CSize baseUnits(const QFont& font) {
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(width + 26) / 52, fm.height()};
}

QString toShown(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}
std::string fromShown(QString shown) {
    return shown.replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
}

// Maps a position in the "\r\n" text to one in the shown text and back.
int shownPos(const QString& shown, int pos) {
    int w = 0;
    for (int i = 0; i < shown.size(); ++i) {
        w += shown[i] == QLatin1Char('\n') ? 2 : 1;
        if (w > pos) return i;
    }
    return static_cast<int>(shown.size());
}
int textPos(const QString& shown, int pos) {
    return pos + static_cast<int>(shown.left(pos).count(QLatin1Char('\n')));
}

void setWidgetText(QWidget* w, const std::string& text) {
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(QString::fromStdString(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(QString::fromStdString(text));
    else if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(QString::fromStdString(text));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(toShown(text));
}

std::string widgetText(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text().toStdString();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text().toStdString();
    if (auto* line = qobject_cast<const QLineEdit*>(w)) return line->text().toStdString();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return fromShown(plain->toPlainText());
    return {};
}

// A control's own window, which can let go of its widget when a member window takes it.
struct Releasable {
    virtual ~Releasable() = default;
    virtual void Release() = 0;
};

template <class Base>
class ItemWnd : public Base, public Releasable {
public:
    void Release() override {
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
    void accept() override { m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)); }
    void reject() override { m_dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)); }

private:
    CDialog* m_dlg;
};

} // namespace

// ---- CEdit -----------------------------------------------------------------------------

QPlainTextEdit* CEdit::PlainTextEdit() const { return qobject_cast<QPlainTextEdit*>(Widget()); }
QLineEdit* CEdit::LineEdit() const { return qobject_cast<QLineEdit*>(Widget()); }

void CEdit::SetWindowText(const std::string& text) {
    if (auto* plain = PlainTextEdit()) {
        m_shown = toShown(text);
        plain->setPlainText(m_shown);
    } else if (auto* line = LineEdit()) {
        m_shown = QString::fromStdString(text);
        line->setText(m_shown);
    } else {
        CWnd::SetWindowText(text);
        return;
    }
    m_text = text;
}

std::string CEdit::GetWindowText() const {
    if (auto* plain = PlainTextEdit()) {
        const QString shown = plain->toPlainText();
        return shown == m_shown ? m_text : fromShown(shown);
    }
    if (auto* line = LineEdit()) {
        const QString shown = line->text();
        return shown == m_shown ? m_text : shown.toStdString();
    }
    return CWnd::GetWindowText();
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    if (auto* plain = PlainTextEdit()) {
        // A read-only edit still has a caret that the keyboard moves.
        plain->setTextInteractionFlags(readOnly ? Qt::TextSelectableByMouse |
                                                      Qt::TextSelectableByKeyboard
                                                : Qt::TextEditorInteraction);
    } else if (auto* line = LineEdit()) {
        line->setReadOnly(readOnly != 0);
    } else {
        return FALSE;
    }
    return TRUE;
}

int CEdit::GetLineCount() const {
    auto* plain = PlainTextEdit();
    if (!plain) return Widget() ? 1 : 0;
    int lines = 0;
    for (QTextBlock b = plain->document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    return lines;
}

void CEdit::SetSel(int start, int end, BOOL noScroll) {
    if (auto* plain = PlainTextEdit()) {
        const QString shown = plain->toPlainText();
        QTextCursor cursor = plain->textCursor();
        if (start < 0) {
            cursor.clearSelection();
        } else {
            const int last = textPos(shown, static_cast<int>(shown.size()));
            cursor.setPosition(shownPos(shown, std::min(start, last)));
            cursor.setPosition(shownPos(shown, end < 0 ? last : std::min(end, last)),
                               QTextCursor::KeepAnchor);
        }
        plain->setTextCursor(cursor);
        if (!noScroll) plain->ensureCursorVisible();
    } else if (auto* line = LineEdit()) {
        if (start < 0) {
            line->deselect();
            return;
        }
        const int last = static_cast<int>(line->text().size());
        start = std::min(start, last);
        end = end < 0 ? last : std::min(end, last);
        line->setSelection(start, end - start);
    }
}

void CEdit::GetSel(int& start, int& end) const {
    start = end = 0;
    if (auto* plain = PlainTextEdit()) {
        const QString shown = plain->toPlainText();
        const QTextCursor cursor = plain->textCursor();
        start = textPos(shown, cursor.selectionStart());
        end = textPos(shown, cursor.selectionEnd());
    } else if (auto* line = LineEdit()) {
        start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        end = line->hasSelectedText() ? line->selectionEnd() : start;
    }
}

// ---- CDialog ---------------------------------------------------------------------------

CDialog::CDialog(const DialogResource& tmpl, CWnd* parent)
    : m_pParentWnd(parent), m_template(tmpl) {}

CDialog::~CDialog() {
    if (m_hWnd) destroyItems();
}

QDialog* CDialog::DialogWidget() const { return qobject_cast<QDialog*>(Widget()); }

CSize CDialog::GetBaseUnits() const { return m_baseUnits; }

void CDialog::MapDialogRect(CRect* rect) const {
    rect->left = mulDiv(rect->left, m_baseUnits.cx, 4);
    rect->right = mulDiv(rect->right, m_baseUnits.cx, 4);
    rect->top = mulDiv(rect->top, m_baseUnits.cy, 8);
    rect->bottom = mulDiv(rect->bottom, m_baseUnits.cy, 8);
}

int CDialog::DoModal() {
    if (m_hWnd) return -1;
    m_font = dialogFont(m_template);
    m_baseUnits = baseUnits(m_font);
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
    AttachWidget(dialog, nullptr, m_template.id);
    createControls(dialog);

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
    destroyItems();
    return m_nModalResult;
}

void CDialog::createControls(QDialog* dialog) {
    for (const DialogControlRes& c : m_template.controls) {
        // Position and size convert apart, as the window system's dialog builder does.
        const int x = mulDiv(c.x, m_baseUnits.cx, 4), y = mulDiv(c.y, m_baseUnits.cy, 8);
        CRect r(x, y, x + mulDiv(c.cx, m_baseUnits.cx, 4), y + mulDiv(c.cy, m_baseUnits.cy, 8));
        QWidget* widget = nullptr;
        std::unique_ptr<CWnd> wnd = std::make_unique<ItemWnd<CWnd>>();
        const QString text = QString::fromStdString(c.text);
        switch (c.kind) {
        case ControlKind::DefPushButton:
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, dialog);
            button->setAutoDefault(true);
            button->setDefault(c.kind == ControlKind::DefPushButton);
            const UINT id = c.id;
            QObject::connect(button, &QPushButton::clicked, dialog, [this, id] {
                SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED));
            });
            widget = button;
            break;
        }
        case ControlKind::Icon: {
            auto* label = new QLabel(dialog);
            const QPixmap image(text);
            // Shows the version of the image drawn for the screen's pixel ratio.
            QIcon icon;
            AddScaledIconFile(icon, text);
            label->setPixmap(
                image.isNull() ? image : icon.pixmap(image.size(), dialog->devicePixelRatioF()));
            // An icon control takes the size of its image.
            if (!image.isNull())
                r = CRect(r.left, r.top, r.left + image.width(), r.top + image.height());
            widget = label;
            break;
        }
        case ControlKind::Static: {
            auto* label = new QLabel(text, dialog);
            label->setTextFormat(Qt::PlainText);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case ControlKind::Edit: {
            QFrame* frame = nullptr;
            if (c.multiLine) {
                auto* plain = new QPlainTextEdit(dialog);
                plain->setVerticalScrollBarPolicy(c.vScroll ? Qt::ScrollBarAlwaysOn
                                                            : Qt::ScrollBarAlwaysOff);
                plain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                plain->setLineWrapMode(c.autoHScroll ? QPlainTextEdit::NoWrap
                                                     : QPlainTextEdit::WidgetWidth);
                plain->setTabChangesFocus(true);
                frame = plain;
            } else {
                auto* line = new QLineEdit(dialog);
                line->setFrame(c.border || c.staticEdge);
                widget = line;
            }
            if (frame) {
                frame->setFrameStyle(c.border || c.staticEdge ? QFrame::StyledPanel | QFrame::Sunken
                                                              : QFrame::NoFrame);
                widget = frame;
            }
            widget->setFocusPolicy(c.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
            wnd = std::make_unique<ItemWnd<CEdit>>();
            break;
        }
        }
        widget->setGeometry(r.left, r.top, r.Width(), r.Height());
        wnd->AttachWidget(widget, this, c.id);
        if (auto* edit = dynamic_cast<CEdit*>(wnd.get())) {
            edit->SetReadOnly(c.readOnly ? TRUE : FALSE);
            edit->SetWindowText(c.text);
        }
        CWnd* raw = wnd.get();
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

const CDialog::Item* CDialog::findItem(UINT id) const {
    const auto it =
        std::find_if(m_items.begin(), m_items.end(), [id](const Item& i) { return i.id == id; });
    return it == m_items.end() ? nullptr : &*it;
}

CWnd* CDialog::GetDlgItem(UINT id) const {
    const Item* item = findItem(id);
    return item ? item->wnd : nullptr;
}

BOOL CDialog::AttachDlgItem(UINT id, CWnd& control) {
    auto* item = const_cast<Item*>(findItem(id));
    if (!item) return FALSE;
    if (item->wnd == &control) return TRUE;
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
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) EndDialog(static_cast<int>(IDOK));
}

void CDialog::OnCancel() { EndDialog(static_cast<int>(IDCANCEL)); }

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_bEnded = true;
    if (QDialog* dialog = DialogWidget()) dialog->QDialog::done(result);
}

const MessageMap* CDialog::GetMessageMap() const {
    static const MessageMap map{nullptr,
                                {
                                    Command<&CDialog::OnOK>(IDOK),
                                    Command<&CDialog::OnCancel>(IDCANCEL),
                                }};
    return &map;
}

// ---- Data exchange ---------------------------------------------------------------------

void DDX_Control(CDataExchange* pDX, UINT id, CWnd& control) {
    if (pDX && pDX->m_pDlgWnd) pDX->m_pDlgWnd->AttachDlgItem(id, control);
}

void DDX_Text(CDataExchange* pDX, UINT id, std::string& value) {
    if (!pDX || !pDX->m_pDlgWnd) return;
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetDlgItemText(id);
    else
        pDX->m_pDlgWnd->SetDlgItemText(id, value);
}
