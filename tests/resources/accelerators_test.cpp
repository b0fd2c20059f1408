#include "resources/resources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

TEST(Accelerators, ThirtySixDistinctKeysWithoutMenuFlashing) {
    const AcceleratorResource& table = res::Accelerators();
    EXPECT_EQ(table.id, IDR_MAINFRAME);
    ASSERT_EQ(table.entries.size(), 36u);
    std::set<std::pair<int, int>> keys;
    for (size_t k = 0; k < table.entries.size(); ++k) {
        const AccelRes& a = table.entries[k];
        SCOPED_TRACE("entry " + std::to_string(k) + " key " + std::to_string(a.key));
        EXPECT_TRUE(keys.insert({a.flags, a.key}).second);
        EXPECT_TRUE(a.flags & FNOINVERT);
        // Only the first three match typed characters. A letter or digit key always comes with
        // a modifier, so that typing into the comboboxes still works.
        EXPECT_EQ((a.flags & FVIRTKEY) == 0, k < 3);
        if (a.flags & FVIRTKEY) {
            if ((a.key >= 'A' && a.key <= 'Z') || (a.key >= '0' && a.key <= '9')) {
                EXPECT_NE(a.flags & (FSHIFT | FCONTROL | FALT), 0);
            }
        } else {
            EXPECT_EQ(a.flags & (FSHIFT | FCONTROL | FALT), 0);
        }
    }
}

// Every accelerated command has a prompt, except the two that only open a combobox's list.
TEST(Accelerators, CommandsHavePrompts) {
    for (const AccelRes& a : res::Accelerators().entries) {
        SCOPED_TRACE(std::to_string(a.cmd));
        EXPECT_EQ(res::String(a.cmd).empty(),
                  a.cmd == ID_OPERAND_DROPDOWN || a.cmd == ID_FEN_DROPDOWN);
    }
}

// Under the default mapping Ctrl+arrow moves the pattern in the arrow's direction; each
// binary operation with a typed character also has its numeric-pad key.
TEST(Accelerators, ArrowsAndNumericPadMatchTheirCommands) {
    const std::pair<WORD, UINT> arrows[] = {{VK_LEFT, ID_SHIFT_RIGHT_1},
                                            {VK_RIGHT, ID_SHIFT_LEFT_1},
                                            {VK_UP, ID_SHIFT_LEFT_8},
                                            {VK_DOWN, ID_SHIFT_RIGHT_8}};
    const std::pair<WORD, WORD> pad[] = {{'+', VK_ADD}, {'-', VK_SUBTRACT}, {'*', VK_MULTIPLY}};
    const auto& entries = res::Accelerators().entries;
    auto command = [&](std::uint8_t flags, WORD key) -> int {
        for (const AccelRes& a : entries)
            if (a.flags == flags && a.key == key) return a.cmd;
        return -1;
    };
    for (const auto& [key, cmd] : arrows) {
        SCOPED_TRACE(key);
        EXPECT_EQ(command(FVIRTKEY | FCONTROL | FNOINVERT, key), static_cast<int>(cmd));
    }
    for (const auto& [ch, vk] : pad) {
        SCOPED_TRACE(std::string(1, static_cast<char>(ch)));
        EXPECT_NE(command(FNOINVERT, ch), -1);
        EXPECT_EQ(command(FNOINVERT, ch), command(FVIRTKEY | FNOINVERT, vk));
    }
}

} // namespace
