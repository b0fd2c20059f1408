#include "engine/mapping.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace {

// The popup reached by a path of popup texts ("O&perators/&Binary"), or nullptr.
const MenuRes* popup(const MenuResource& menu, const std::string& path) {
    const std::vector<MenuRes>* level = &menu.popups;
    const MenuRes* found = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        found = nullptr;
        for (const MenuRes& m : *level)
            if (m.IsPopup() && m.text == name) found = &m;
        if (!found) return nullptr;
        level = &found->children;
        start = end + 1;
    }
    return found;
}

void forEachItem(const std::vector<MenuRes>& entries,
                 const std::function<void(const MenuRes&)>& f) {
    for (const MenuRes& m : entries) {
        if (m.IsPopup())
            forEachItem(m.children, f);
        else if (!m.IsSeparator())
            f(m);
    }
}

constexpr UINT MENUS[] = {IDR_MAINFRAME, IDR_BOARDTYPE, IDR_CONSTANTS_MENU};

TEST(Menus, PopupsHoldTheirEntries) {
    struct Expected {
        UINT menu;
        const char* path;
        size_t entries; // items, separators and popups
    };
    const Expected expected[] = {
        {IDR_MAINFRAME, "&Bitboard", 5},
        {IDR_MAINFRAME, "&Help", 1},
        {IDR_BOARDTYPE, "&Bitboard", 8},
        {IDR_BOARDTYPE, "&Edit", 5},
        {IDR_BOARDTYPE, "O&perators", 10},
        {IDR_BOARDTYPE, "O&perators/Datatypes", 5},
        {IDR_BOARDTYPE, "O&perators/&Unary", 5},
        {IDR_BOARDTYPE, "O&perators/&Shifts", 4},
        {IDR_BOARDTYPE, "O&perators/Flipp & Mirror", 5},
        {IDR_BOARDTYPE, "O&perators/&Binary", 9},
        {IDR_BOARDTYPE, "O&perators/Conversion", 2},
        {IDR_BOARDTYPE, "&Window", 7},
        {IDR_BOARDTYPE, "&Mapping", 8},
        {IDR_BOARDTYPE, "&Help", 1},
        {IDR_CONSTANTS_MENU, "Constants", 2},
    };
    size_t topLevel[3] = {};
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::to_string(e.menu) + " " + e.path);
        const MenuResource& menu = res::Menu(e.menu);
        EXPECT_EQ(menu.id, e.menu);
        const MenuRes* p = popup(menu, e.path);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->children.size(), e.entries);
        if (std::string(e.path).find('/') == std::string::npos)
            ++topLevel[std::find(std::begin(MENUS), std::end(MENUS), e.menu) - std::begin(MENUS)];
    }
    for (size_t k = 0; k < std::size(MENUS); ++k)
        EXPECT_EQ(res::Menu(MENUS[k]).popups.size(), topLevel[k]) << MENUS[k];
    EXPECT_TRUE(res::Menu(4711).popups.empty());
}

TEST(Menus, EveryItemHasAPromptAndAppearsOnce) {
    for (UINT id : MENUS) {
        std::set<UINT> seen;
        forEachItem(res::Menu(id).popups, [&](const MenuRes& item) {
            SCOPED_TRACE(std::to_string(id) + " " + item.text);
            EXPECT_NE(item.id, 0u);
            EXPECT_FALSE(item.text.empty());
            EXPECT_FALSE(res::String(item.id).empty());
            EXPECT_TRUE(seen.insert(item.id).second);
        });
    }
}

// The mapping items are not in mode order; the command of mode m is ID_MAPPING_LERF + m,
// with no command at 32873, and each item shows the engine's name of its mode.
TEST(Menus, MappingItemsNameTheirModes) {
    const MenuRes* mapping = popup(res::Menu(IDR_BOARDTYPE), "&Mapping");
    ASSERT_NE(mapping, nullptr);
    const int order[] = {MAP_LERF, MAP_LERBEF, MAP_BERF, MAP_BERLEF,
                         MAP_LEFR, MAP_LEFBER, MAP_BEFR, MAP_BEFLER};
    ASSERT_EQ(mapping->children.size(), std::size(order));
    for (size_t k = 0; k < std::size(order); ++k) {
        const int mode = order[k];
        SCOPED_TRACE(std::string(MappingNames[static_cast<std::size_t>(mode)]));
        const MenuRes& item = mapping->children[k];
        EXPECT_EQ(item.text, MappingNames[static_cast<std::size_t>(mode)]);
        EXPECT_EQ(item.id,
                  ID_MAPPING_LERF + static_cast<UINT>(mode) + (mode >= MAP_LERBEF ? 1u : 0u));
    }
}

// The key that a menu text shows after its tab, as an accelerator entry; nullopt for a text
// that names no key of the table ("&&", "|", "^").
std::optional<std::pair<std::uint8_t, WORD>> shownKey(const std::string& shortcut) {
    const std::uint8_t key = FVIRTKEY | FNOINVERT;
    if (shortcut.rfind("Ctrl+", 0) == 0 && shortcut.size() == 6)
        return std::pair{static_cast<std::uint8_t>(key | FCONTROL), static_cast<WORD>(shortcut[5])};
    if (shortcut.size() >= 2 && shortcut[0] == 'F' &&
        std::isdigit(static_cast<unsigned char>(shortcut[1])))
        return std::pair{
            key,
            static_cast<WORD>(VK_F1 + static_cast<unsigned>(std::stoi(shortcut.substr(1))) - 1)};
    if (shortcut == "/") return std::pair{key, static_cast<WORD>(VK_DIVIDE)};
    if (shortcut == "+" || shortcut == "-" || shortcut == "*")
        return std::pair{FNOINVERT, static_cast<WORD>(shortcut[0])};
    return std::nullopt;
}

TEST(Menus, ShownShortcutsAreAcceleratorsOfTheSameCommand) {
    int checked = 0;
    forEachItem(res::Menu(IDR_BOARDTYPE).popups, [&](const MenuRes& item) {
        const size_t tab = item.text.find('\t');
        if (tab == std::string::npos) return;
        const auto key = shownKey(item.text.substr(tab + 1));
        if (!key) return;
        SCOPED_TRACE(item.text);
        ++checked;
        const auto& entries = res::Accelerators().entries;
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const AccelRes& a) {
            return a.flags == key->first && a.key == key->second;
        });
        ASSERT_NE(it, entries.end());
        EXPECT_EQ(it->cmd, item.id);
    });
    EXPECT_EQ(checked, 11); // all shown shortcuts but those of And, Or and Xor
}

} // namespace
