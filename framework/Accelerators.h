// The key path: every key press is seen by an application-level filter before the widget
// Qt hands it to (the focused widget, or an open popup window; menus keep their own keys),
// and only after the posted messages that wait. The target window's PreTranslateMessage
// chain (the window, then its parents) sees it first; then the accelerator table; a
// matched accelerator becomes WM_COMMAND to the main window (sent at once) and the key
// stops there. Otherwise the target window gets WM_KEYDOWN and, for a key that types a
// character, WM_CHAR. Alt combinations are system keys (WM_SYSKEYDOWN) and never reach
// OnKeyDown or OnChar.
#pragma once

#include "LockKeys.h"
#include "MessageQueue.h"
#include "Resources.h"

class QKeyEvent;
class QObject;

// A key press in the window system's terms.
struct KeyStroke {
    UINT vk = 0; // virtual-key code, 0 if the key has none
    UINT ch = 0; // the typed character (8-bit), 0 if none
    bool shift = false, control = false, alt = false;
    bool keypad = false;
};

// Translates a Qt key event; presses of Shift, Ctrl or Alt alone give vk 0.
KeyStroke TranslateKey(const QKeyEvent* e);

// Returns the command of the first matching entry, or 0. Character entries match the typed
// character; virtual-key entries match the key with exactly the Shift, Ctrl and Alt
// given. "Shift + virtual key 0" matches only when the key does not type a digit, so
// layouts whose digits need Shift still type digits.
UINT MatchAccelerator(const AcceleratorResource& table, const KeyStroke& key);

// Installs the application-level filter that runs the key path (once).
void InstallKeyPath();

// Letting a key past the accelerator table. A PreTranslateMessage override in the chain
// (the view's, a frame's) that wants the focused control to handle a key itself, as an
// edit field keeps Ctrl+V for pasting, returns PassKeyToFocus(msg) for that key. The key
// then skips the accelerator table and reaches the focused widget as a plain key: a Qt
// control (a line edit) gets the key press, a window of our own WM_KEYDOWN and WM_CHAR.
// Every other key keeps its accelerators. This is what a frame does in the window system
// when it translates and dispatches the message itself and returns TRUE. For example:
//
//   BOOL CChildFrame::PreTranslateMessage(MSG* msg) {
//       if (IsEditControlKey(*msg) && operand box's edit field has the focus)
//           return PassKeyToFocus(msg);
//       return CMDIChildWnd::PreTranslateMessage(msg);
//   }
//
// Always returns TRUE (the chain stops there).
BOOL PassKeyToFocus(MSG* msg);

// Returns true for the clipboard and undo keys that an edit control handles itself:
// Ctrl+V, Shift+Insert, Ctrl+X, Shift+Delete, Ctrl+C, Ctrl+Insert, Ctrl+Z and
// Alt+Backspace (a WM_KEYDOWN or WM_SYSKEYDOWN, with the modifiers of GetKeyState).
bool IsEditControlKey(const MSG& msg);

// The state of VK_SHIFT, VK_CONTROL or VK_MENU (Alt): negative while the key is down.
// While the key path handles a key, the answer is as of that key, as the window system
// answers for the message being handled.
short GetKeyState(int vk);
