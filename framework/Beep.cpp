#include "Beep.h"

#include <QApplication>

namespace {

int g_beeps = 0;

} // namespace

BOOL MessageBeep(UINT) {
    ++g_beeps;
    // Every type sounds the one beep the desktop offers.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
    return TRUE;
}

int BeepCount() { return g_beeps; }
void ResetBeepCount() { g_beeps = 0; }
