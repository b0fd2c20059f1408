// The system beep and a count of the beeps since the last reset, which tests read to see
// that a failed operation beeped.
#pragma once

#include "framework/WinApp.h"

namespace beep_detail {
inline int& baseline() {
    static int count = 0;
    return count;
}
} // namespace beep_detail

inline int BeepCount() { return MessageBeepCount() - beep_detail::baseline(); }
inline void ResetBeepCount() { beep_detail::baseline() = MessageBeepCount(); }
