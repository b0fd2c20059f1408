// The key path: every key press is seen by an application-level filter before the focused
// widget. The target window's PreTranslateMessage chain (the window, then its parents)
// sees it first; then the accelerator table; a matched accelerator becomes WM_COMMAND to
// the main window (sent at once) and the key stops there. Otherwise the target window
// gets WM_KEYDOWN and, for a key that types a character, WM_CHAR. Alt combinations are
// system keys (WM_SYSKEYDOWN) and never reach OnKeyDown or OnChar.
#pragma once

#include "LockKeys.h"
#include "Resources.h"

class QKeyEvent;
class QObject;

// A key press in the window system's terms.
struct KeyStroke {
    UINT vk = 0;         // virtual-key code, 0 if the key has none
    UINT ch = 0;         // the typed character (8-bit), 0 if none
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
