// The system beep. MessageBeep sounds it through the desktop and counts every call, so that
// tests can tell that a refused input beeped without hearing it.
#pragma once

#include "WinTypes.h"

// Beep types: the default sound, and the plain beep (documented as 0xFFFFFFFF).
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_SIMPLEBEEP = 0xFFFFFFFF;

BOOL MessageBeep(UINT type);

// Beeps sounded since the start or since the last reset (tests).
int BeepCount();
void ResetBeepCount();
