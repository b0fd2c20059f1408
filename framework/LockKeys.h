// The lock keys (Caps Lock, Num Lock, Scroll Lock) as the keyboard holds them. A key event
// carries the modifier state from before the key, so a press of Caps Lock still reports the
// old state; the indicators read the keyboard itself instead, on every key event, when the
// application is activated and at idle time. On X11 idle time reads it only after the
// server reported a change (an indicator or the keyboard state), as an animation reaches
// idle time 25 times a second and each read is a round trip to the server.
#pragma once

#include <functional>

struct LockKeyState {
    bool caps = false, num = false, scroll = false;
    bool operator==(const LockKeyState&) const = default;
};

// Where the state is read from. The default asks the X server's keyboard extension; on
// other platforms every lock reads as off. Tests install their own; an empty function
// restores the default.
using LockKeySource = std::function<LockKeyState()>;
void SetLockKeySource(LockKeySource source);

// Reads the state from the source now and keeps it.
LockKeyState RefreshLockKeys();
// Reads the state at idle time: when it may have changed since the last read.
LockKeyState RefreshLockKeysAtIdle();
// The state as last read.
LockKeyState CurrentLockKeys();
