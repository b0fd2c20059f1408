// The key path: Qt key events translated into the window system's key messages, the
// accelerator table, and the application-wide filter that runs them in the window
// system's order.
#include "Accelerators.h"

#include "MDIFrameWnd.h"
#include "MessageQueue.h"
#include "WinApp.h"
#include "Wnd.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <utility>

namespace {

// Virtual keys of the punctuation keys (US layout), by the key's unshifted symbol.
constexpr UINT VK_OEM_1 = 0xBA;      // ; :
constexpr UINT VK_OEM_PLUS = 0xBB;   // = +
constexpr UINT VK_OEM_COMMA = 0xBC;  // , <
constexpr UINT VK_OEM_MINUS = 0xBD;  // - _
constexpr UINT VK_OEM_PERIOD = 0xBE; // . >
constexpr UINT VK_OEM_2 = 0xBF;      // / ?
constexpr UINT VK_OEM_3 = 0xC0;      // ` ~
constexpr UINT VK_OEM_4 = 0xDB;      // [ {
constexpr UINT VK_OEM_5 = 0xDC;      // \ |
constexpr UINT VK_OEM_6 = 0xDD;      // ] }
constexpr UINT VK_OEM_7 = 0xDE;      // ' "
constexpr UINT VK_NUMPAD0 = 0x60;

// Keys that are not letters, digits or function keys.
constexpr std::pair<int, UINT> KeyTable[] = {
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_Menu, 0x5D},
    {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
    // The shifted digits of the US layout stand for their digit key.
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};

// The numeric pad's operator keys.
constexpr std::pair<int, UINT> KeypadTable[] = {
    {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT}, {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Slash, VK_DIVIDE}, {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL},
};

UINT virtualKey(int key, bool keypad) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0) : static_cast<UINT>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    if (keypad)
        for (const auto& [qt, vk] : KeypadTable)
            if (qt == key) return vk;
    for (const auto& [qt, vk] : KeyTable)
        if (qt == key) return vk;
    return 0;
}

// The character a key types: Enter, Backspace, Tab and Escape give their control codes,
// other keys their text when it is one printable Latin-1 character. Control-letter texts
// ("\x0f" for Ctrl+O) type nothing.
UINT typedChar(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Escape: return 27;
    default: break;
    }
    const QString text = e->text();
    if (text.size() != 1) return 0;
    const char16_t c = text.at(0).unicode();
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF) ? c : 0;
}

bool isDigit(UINT c) { return c >= '0' && c <= '9'; }

// The main window's accelerators apply inside the main window, its floating bars and the
// tool and popup windows of the application (a combobox's list), not in dialogs or other
// top-level windows.
bool insideMainWindow(const QWidget* w) {
    const CWnd* main = AfxGetMainWnd();
    const QWidget* mainWidget = main ? main->Widget() : nullptr;
    if (!mainWidget) return false;
    for (; w; w = w->parentWidget()) {
        if (w == mainWidget) return true;
        if (qobject_cast<const QDialog*>(w)) return false;
        if (w->isWindow() && !w->parentWidget())
            return w->windowType() == Qt::Tool || w->windowType() == Qt::Popup;
    }
    return false;
}

// Returns the widget Qt hands a key to: the keyboard grabber, else the open popup's focus
// widget (or the popup), else the focus widget, else the active window.
QWidget* keyReceiver() {
    if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return QApplication::activeWindow();
}

// Returns true inside a menu or the menu bar: menus run their own keys (arrows,
// mnemonics, Enter, Escape), as the window system's menu loop does.
bool isMenu(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QMenu*>(w) || qobject_cast<const QMenuBar*>(w)) return true;
        if (w->isWindow()) return false;
    }
    return false;
}

// A window of our own: a plain widget (or a frame) behind a CWnd, as opposed to a Qt
// control such as a line edit, which handles its own keys.
bool isOwnWindow(const QWidget* w, const CWnd* wnd) {
    if (!wnd || wnd->Widget() != w) return false;
    return w->metaObject() == &QWidget::staticMetaObject || qobject_cast<const QMainWindow*>(w);
}

UINT acceleratorFor(const QWidget* target, const KeyStroke& key) {
    const CWinApp* app = AfxGetApp();
    const AcceleratorResource* table = app ? app->Accelerators() : nullptr;
    if (!table || !AfxGetMainWnd() || !insideMainWindow(target)) return 0;
    return MatchAccelerator(*table, key);
}

// Returns true for the MDI area's window keys (Ctrl+F4, Ctrl+F6, Ctrl+Shift+F6) pressed
// inside the main window; an accelerator with the same key goes first.
bool isMdiSysKey(const QWidget* target, const KeyStroke& key) {
    if (!key.control || key.alt || !insideMainWindow(target)) return false;
    return (key.vk == VK_F4 && !key.shift) || key.vk == VK_F6;
}

// Offers the key message to the window and then its parents; true if one consumed it.
bool preTranslate(CWnd* wnd, MSG& msg) {
    while (wnd) {
        const HWND handle = wnd->m_hWnd;
        if (wnd->PreTranslateMessage(&msg)) return true;
        // A window destroyed by its own handler ends the chain.
        wnd = CWnd::FromHandle(handle) == wnd ? wnd->GetParent() : nullptr;
    }
    return false;
}

// Holds the key the path is handling (GetKeyState answers from it), and whether a
// PreTranslateMessage asked for it to pass to the focus untranslated.
struct KeyInFlight {
    KeyStroke key;
    bool active = false;
    bool passToFocus = false;
};
KeyInFlight g_inFlight;

// Delivers the key as a plain key, past the accelerators: a window of our own gets
// WM_KEYDOWN and WM_CHAR, a Qt control its key press (returns false to let Qt deliver it).
bool deliverPlain(CWnd* wnd, bool own, HWND handle, UINT keyDown, const KeyStroke& key) {
    if (!own || CWnd::FromHandle(handle) != wnd) return false;
    // As the window system's translation does, the character is queued before the key-down
    // is handled, so it arrives after the key-down and before what that handler posts.
    if (key.ch != 0 && !key.control && !key.alt) wnd->PostMessage(WM_CHAR, key.ch, 0);
    if (key.vk != 0) wnd->SendMessage(keyDown, key.vk, 0);
    return true;
}

// Returns true when the key was consumed.
bool runKeyPath(QWidget* target, const KeyStroke& key) {
    CWnd* wnd = CWnd::FromWidget(target);
    const bool own = isOwnWindow(target, wnd);
    const HWND handle = wnd ? wnd->m_hWnd : 0;
    const UINT keyDown = key.alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    // A handler may run a nested key path (a modal loop); the outer key is restored after.
    const KeyInFlight outer = std::exchange(g_inFlight, KeyInFlight{key, true, false});
    struct Restore {
        KeyInFlight saved;
        ~Restore() { g_inFlight = saved; }
    } restore{outer};
    if (key.vk != 0) {
        MSG msg{handle, keyDown, key.vk, 0};
        const bool consumed = preTranslate(wnd, msg);
        if (g_inFlight.passToFocus) return deliverPlain(wnd, own, handle, keyDown, key);
        if (consumed) return true;
    }
    if (const UINT cmd = acceleratorFor(target, key)) {
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(cmd), 1), 0);
        return true;
    }
    if (isMdiSysKey(target, key)) {
        if (auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()))
            if (main->TranslateMDISysAccel(key.vk, key.shift, key.control, key.alt)) return true;
    }
    return deliverPlain(wnd, own, handle, keyDown, key);
}

// Returns true for the input that waits until no posted message is left: keys and mouse
// buttons.
bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

// Runs the key path on every key before the focused widget sees it, after the posted
// messages that wait.
class KeyPathFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        const QEvent::Type type = ev->type();
        // A key that a handler sends to a control itself (not spontaneous, while a message is
        // dispatched) belongs to that handler and does not wait.
        if (isInput(type) && (ev->spontaneous() || !MessageQueue::Instance().Dispatching()))
            MessageQueue::Instance().DispatchPosted();
        // The lock indicators follow the keyboard from each key and each activation on.
        if (type == QEvent::ApplicationActivate ||
            (type == QEvent::WindowActivate && obj->isWidgetType() &&
             static_cast<QWidget*>(obj)->isWindow()))
            RefreshLockKeys();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
            type != QEvent::ShortcutOverride)
            return false;
        const auto* ke = static_cast<QKeyEvent*>(ev);
        if (type != QEvent::ShortcutOverride) RefreshLockKeys();
        if (type == QEvent::KeyRelease) return false;
        // Each key is seen once per hop; act only on the hop of the widget Qt hands it to.
        QWidget* target = keyReceiver();
        if (!target || obj != target || isMenu(target)) return false;
        const KeyStroke key = TranslateKey(ke);
        if (key.vk == 0 && key.ch == 0) return false;
        if (type == QEvent::ShortcutOverride) {
            // Claiming the key keeps Qt's shortcuts and controls from taking an accelerator.
            if (!acceleratorFor(target, key) && !isMdiSysKey(target, key)) return false;
            ev->accept();
            return true;
        }
        if (!runKeyPath(target, key)) return false;
        ev->accept();
        return true;
    }
};

} // namespace

KeyStroke TranslateKey(const QKeyEvent* e) {
    KeyStroke key;
    const Qt::KeyboardModifiers mods = e->modifiers();
    key.shift = mods.testFlag(Qt::ShiftModifier);
    key.control = mods.testFlag(Qt::ControlModifier);
    key.alt = mods.testFlag(Qt::AltModifier);
    key.keypad = mods.testFlag(Qt::KeypadModifier);
    switch (e->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta: return key;
    default: break;
    }
    key.vk = virtualKey(e->key(), key.keypad);
    key.ch = typedChar(e);
    return key;
}

UINT MatchAccelerator(const AcceleratorResource& table, const KeyStroke& key) {
    for (const AccelRes& entry : table.entries) {
        if (entry.flags & FVIRTKEY) {
            if (key.vk == 0 || entry.key != key.vk) continue;
            if (((entry.flags & FSHIFT) != 0) != key.shift ||
                ((entry.flags & FCONTROL) != 0) != key.control ||
                ((entry.flags & FALT) != 0) != key.alt)
                continue;
            // Where the layout types digits with Shift, Shift + digit key stays a digit.
            if ((entry.flags & FSHIFT) && isDigit(entry.key) && isDigit(key.ch)) continue;
            return entry.cmd;
        }
        if (key.ch != 0 && !key.control && !key.alt && entry.key == key.ch) return entry.cmd;
    }
    return 0;
}

void InstallKeyPath() {
    static KeyPathFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new KeyPathFilter(qApp);
    qApp->installEventFilter(filter);
}

BOOL PassKeyToFocus(MSG*) {
    g_inFlight.passToFocus = g_inFlight.active;
    return TRUE;
}

bool IsEditControlKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0,
               alt = GetKeyState(VK_MENU) < 0;
    const bool onlyControl = control && !shift && !alt, onlyShift = shift && !control && !alt;
    switch (msg.wParam) {
    case 'V':
    case 'X':
    case 'C':
    case 'Z': return onlyControl;
    case VK_INSERT: return onlyShift || onlyControl;
    case VK_DELETE: return onlyShift;
    case VK_BACK: return alt && !shift && !control;
    default: return false;
    }
}

short GetKeyState(int vk) {
    bool down = false;
    if (g_inFlight.active) {
        const KeyStroke& key = g_inFlight.key;
        down = (vk == static_cast<int>(VK_SHIFT) && key.shift) ||
               (vk == static_cast<int>(VK_CONTROL) && key.control) ||
               (vk == static_cast<int>(VK_MENU) && key.alt);
    } else {
        const Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
        down = (vk == static_cast<int>(VK_SHIFT) && mods.testFlag(Qt::ShiftModifier)) ||
               (vk == static_cast<int>(VK_CONTROL) && mods.testFlag(Qt::ControlModifier)) ||
               (vk == static_cast<int>(VK_MENU) && mods.testFlag(Qt::AltModifier));
    }
    return down ? static_cast<short>(0x8000) : 0;
}
