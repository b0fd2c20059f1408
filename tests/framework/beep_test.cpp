// The system beep is counted, whatever its type, and the count can be reset.
#include "framework/Beep.h"

#include <gtest/gtest.h>

namespace {

static_assert(MB_OK == 0);
static_assert(MB_SIMPLEBEEP == 0xFFFFFFFFu);

TEST(MessageBeep, EveryTypeBeepsOnceAndIsCounted) {
    ResetBeepCount();
    EXPECT_EQ(BeepCount(), 0);
    const UINT types[] = {MB_OK, MB_SIMPLEBEEP, 0x30};
    int n = 0;
    for (const UINT type : types) {
        SCOPED_TRACE(type);
        EXPECT_EQ(MessageBeep(type), TRUE);
        EXPECT_EQ(BeepCount(), ++n);
    }
    ResetBeepCount();
    EXPECT_EQ(BeepCount(), 0);
}

} // namespace
