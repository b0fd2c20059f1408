// The open state of the clipboard is kept here; the text lives in the backend: a cache over
// QClipboard, or a test's fake.
#include "Clipboard.h"

#include "SelectionReader.h"
#include "Wnd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <memory>

namespace {

// Returns the UTF-8 bytes of text up to its first NUL.
std::string Utf8UpToNul(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return (nul < 0 ? text : text.left(nul)).toUtf8().toStdString();
}

// How long a read of another program's text may take before it counts as absent.
constexpr std::chrono::milliseconds ReadTimeout{2000};

// QClipboard behind a cache of its text. A change is only noted; on X11 the text of
// another program is read by a reader thread of its own (with a byte cap and a timeout),
// elsewhere (offscreen, in-process) on demand. Qt deletes it together with the clipboard.
class QtClipboard final : public QObject, public ClipboardBackend {
public:
    explicit QtClipboard(QClipboard* clipboard) : QObject(clipboard), m_pClipboard(clipboard) {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            m_pReader = std::make_unique<CSelectionReader>(ReadTimeout);
        connect(clipboard, &QClipboard::dataChanged, this, [this] { Changed(); });
        Changed();
    }

    const std::string* Text() const override {
        if (m_bStale) const_cast<QtClipboard*>(this)->Refresh();
        return m_bHasText ? &m_text : nullptr;
    }

    // Keeps in the cache what the clipboard now holds, even where setText fails with only a
    // warning (X11), so the program reads back what it wrote.
    void SetText(std::string block) override {
        const std::size_t end = std::min(block.find('\0'), block.size());
        const QString text = QString::fromUtf8(block.data(), qsizetype(end));
        m_pClipboard->setText(text);
        m_text = text.toUtf8().toStdString();
        m_bHasText = true;
        m_bStale = false;
    }

    void Clear() override {
        m_pClipboard->clear();
        m_text.clear();
        m_bHasText = false;
        m_bStale = false;
    }

    bool WaitForText(std::chrono::milliseconds wait) override {
        return !m_pReader || m_pClipboard->ownsClipboard() || m_pReader->Wait(wait);
    }

private:
    // Notes a change without reading anything; the program's own writes are cached already.
    void Changed() {
        if (m_pReader && m_pClipboard->ownsClipboard()) return;
        m_bStale = true;
        if (m_pReader) m_pReader->Request();
    }

    // Takes what the reader has (nothing while it reads), or reads the in-process clipboard.
    void Refresh() {
        if (m_pReader) {
            std::optional<std::string> text = m_pReader->Result();
            m_bStale = m_pReader->Pending();
            m_bHasText = text.has_value();
            m_text = m_bHasText ? std::move(*text) : std::string();
            return;
        }
        const QMimeData* data = m_pClipboard->mimeData();
        m_bHasText = data && data->hasText();
        m_text = m_bHasText ? Utf8UpToNul(data->text()) : std::string();
        m_bStale = false;
    }

    QClipboard* m_pClipboard;
    std::unique_ptr<CSelectionReader> m_pReader;
    std::string m_text; // stays one object, so a block handed out never dangles
    bool m_bHasText = false;
    bool m_bStale = true;
};

// Returns the backend over QClipboard, made at first use; nullptr without a GUI application.
ClipboardBackend* QtBackend() {
    static QPointer<QtClipboard> s_backend;
    if (!s_backend && qGuiApp) s_backend = new QtClipboard(QGuiApplication::clipboard());
    return s_backend.data();
}

struct OpenState {
    bool bOpen = false;
    HWND window = 0;         // the window that has the clipboard open; 0: the program itself
    bool bOwnerless = false; // emptied while open without a window
};

OpenState g_open;
ClipboardBackend* g_pInstalled = nullptr;

ClipboardBackend* Backend() { return g_pInstalled ? g_pInstalled : QtBackend(); }

} // namespace

BOOL OpenClipboard(CWnd* owner) {
    const HWND window = owner ? owner->GetSafeHwnd() : 0;
    if (g_open.bOpen) return window == g_open.window;
    ClipboardBackend* backend = Backend();
    if (!backend || !backend->CanOpen()) return FALSE;
    g_open = {true, window, false};
    return TRUE;
}

BOOL CloseClipboard() {
    if (!g_open.bOpen) return FALSE;
    g_open = {};
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardBackend* backend = Backend();
    if (!g_open.bOpen || !backend) return FALSE;
    backend->Clear();
    g_open.bOwnerless = g_open.window == 0;
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    ClipboardBackend* backend = Backend();
    return format == CF_TEXT && backend && backend->Text();
}

const std::string* GetClipboardData(UINT format) {
    ClipboardBackend* backend = Backend();
    if (!g_open.bOpen || format != CF_TEXT || !backend) return nullptr;
    return backend->Text();
}

BOOL SetClipboardData(UINT format, std::string block) {
    ClipboardBackend* backend = Backend();
    if (!g_open.bOpen || g_open.bOwnerless || format != CF_TEXT || !backend) return FALSE;
    backend->SetText(std::move(block));
    return TRUE;
}

ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend) {
    ClipboardBackend* previous = g_pInstalled;
    g_pInstalled = backend;
    g_open = {};
    return previous;
}

FakeClipboard::FakeClipboard() : m_pPrevious(SetClipboardBackend(this)) {}

FakeClipboard::~FakeClipboard() { SetClipboardBackend(m_pPrevious); }

BOOL WaitForClipboardText(std::chrono::milliseconds wait) {
    ClipboardBackend* backend = Backend();
    return backend && backend->WaitForText(wait);
}
