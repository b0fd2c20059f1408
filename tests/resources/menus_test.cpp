/*
 * Compares the menu trees from res::Menu with a hand-written table and with the string,
 * accelerator and mapping-name tables. Two walks serve the tests: popup follows one path of texts
 * down to a single popup, while forEachItem visits the command items at every depth. For the table
 * test, entriesOf flattens one level of a popup into Entry values that compare and print, and
 * popupPaths lists the popups that exist, so that the table is checked in both directions. A path
 * is built from the exact popup texts, ampersands included, joined by slashes.
 */
#include "engine/mapping.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// The popup reached by a path of popup texts ("O&perators/&Binary"), or nullptr.
const MenuRes* popup(const MenuResource& menu, const std::string& path) {
    // Each round looks up one path part in level and then descends into the children of the popup
    // it found. The result points into menu, so it is valid only as long as that tree lives
    // unchanged.
    const std::vector<MenuRes>* level = &menu.popups;
    const MenuRes* found = nullptr;
    size_t start = 0;
    // The bound is <= so that the last part, which has no slash after it, also ends the loop
    // cleanly. For "O&perators/&Binary" (18 characters) the first part ends at 10 and start
    // becomes 11; then find returns npos, end is cut to 18, and start becomes 19, which stops the
    // loop.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, end - start);
        found = nullptr;
        for (const MenuRes& m : *level)
            if (m.IsPopup() && m.text == name) found = &m;
        // One unknown part fails the whole path; the popup matched before it is not returned in
        // its place.
        if (!found) return nullptr;
        level = &found->children;
        start = end + 1;
    }
    return found;
}

// Visits depth first, in menu order. Popups are entered but not passed to f, and separators are
// skipped, so f sees command items only.
void forEachItem(const std::vector<MenuRes>& entries,
                 const std::function<void(const MenuRes&)>& f) {
    for (const MenuRes& m : entries) {
        if (m.IsPopup())
            forEachItem(m.children, f);
        else if (!m.IsSeparator())
            f(m);
    }
}

// The menus that the tests below walk in full; a menu left out here is not searched for popups
// missing from the table.
constexpr UINT MENUS[] = {IDR_MAINFRAME, IDR_BOARDTYPE, IDR_CONSTANTS_MENU};

// One entry of a popup as the user sees it: a command item, a separator line, or a popup
// opening further entries (which has no command of its own).
enum class Kind { Item, Separator, Popup };

// The defaulted comparison looks at all three members, so entries of kinds without a text or
// command must carry an empty text and id 0. Separators and popup entries are therefore built with
// the helpers below, on the expected side as well as the actual one.
struct Entry {
    Kind kind = Kind::Item;
    std::string text;
    UINT id = 0;
    bool operator==(const Entry&) const = default;
};

// Prints an entry in a failed comparison as the menu shows it.
void PrintTo(const Entry& e, std::ostream* os) {
    // Indexed by the value of Kind, so the words must stay in the order of its enumerators.
    static constexpr const char* kinds[] = {"item", "separator", "popup"};
    *os << kinds[static_cast<int>(e.kind)];
    if (e.kind != Kind::Separator) *os << " \"" << e.text << "\" " << e.id;
}

Entry item(std::string text, UINT id) { return {Kind::Item, std::move(text), id}; }
Entry separator() { return {Kind::Separator, {}, 0}; }
Entry popupEntry(std::string text) { return {Kind::Popup, std::move(text), 0}; }

// Goes one level deep: a nested popup becomes an entry with its text alone, and its own contents
// are compared through a separate table row. Any id or text that the resource stores for a
// separator is dropped here.
std::vector<Entry> entriesOf(const MenuRes& popup) {
    std::vector<Entry> entries;
    for (const MenuRes& m : popup.children)
        entries.push_back(m.IsPopup()       ? popupEntry(m.text)
                          : m.IsSeparator() ? separator()
                                            : item(m.text, m.id));
    return entries;
}

// Collects the path of every popup below entries ("O&perators/&Binary").
void popupPaths(const std::vector<MenuRes>& entries, const std::string& prefix,
                std::set<std::string>& paths) {
    for (const MenuRes& m : entries)
        if (m.IsPopup()) {
            // The popup is listed itself before its children, so "O&perators" and
            // "O&perators/&Binary" both appear in the set.
            paths.insert(prefix + m.text);
            popupPaths(m.children, prefix + m.text + "/", paths);
        }
}

// One table row: the menu's number, the popup's path in the form that the function popup takes,
// and its direct entries in order.
struct ExpectedPopup {
    UINT menu;
    std::string path;
    std::vector<Entry> entries;
};

// Every popup of every menu, entry by entry, in the order the menu shows them.
const std::vector<ExpectedPopup>& expectedPopups() {
    // Built once, on the first call; later calls return the same vector.
    static const std::vector<ExpectedPopup> popups = {
        {IDR_MAINFRAME,
         "&Bitboard",
         {item("&New\tCtrl+N", ID_FILE_NEW), separator(),
          item("P&rint Setup...", ID_FILE_PRINT_SETUP), separator(), item("E&xit", ID_APP_EXIT)}},
        {IDR_MAINFRAME, "&Help", {item("&About Tavik...", ID_APP_ABOUT)}},
        {IDR_BOARDTYPE,
         "&Bitboard",
         {item("&New\tCtrl+N", ID_FILE_NEW), item("&Close", ID_FILE_CLOSE), separator(),
          item("&Print...\tCtrl+P", ID_FILE_PRINT), item("Print Pre&view", ID_FILE_PRINT_PREVIEW),
          item("P&rint Setup...", ID_FILE_PRINT_SETUP), separator(), item("E&xit", ID_APP_EXIT)}},
        {IDR_BOARDTYPE,
         "&Edit",
         {item("&Undo\tCtrl+Z", ID_EDIT_UNDO), separator(), item("Cu&t\tCtrl+X", ID_EDIT_CUT),
          item("&Copy\tCtrl+C", ID_EDIT_COPY), item("&Paste\tCtrl+V", ID_EDIT_PASTE)}},
        {IDR_BOARDTYPE,
         "O&perators",
         {popupEntry("Datatypes"), separator(), popupEntry("&Unary"), popupEntry("&Shifts"),
          popupEntry("Flipp & Mirror"), separator(), popupEntry("&Binary"),
          popupEntry("Conversion"), separator(), item("Fix Operand\tF9", ID_OPERAND_FIX)}},
        {IDR_BOARDTYPE,
         "O&perators/Datatypes",
         {item("64-Bit Integer", ID_TYPE_INT64), item("32-Bit SIMD", ID_TYPE_SIMD32),
          item("16-Bit SIMD", ID_TYPE_SIMD16), item("Bytewise SIMD", ID_TYPE_SIMD8),
          item("Float", ID_TYPE_FLOAT)}},
        {IDR_BOARDTYPE,
         "O&perators/&Unary",
         {item("&Invert", ID_UNARY_INVERT), item("&Negative", ID_UNARY_NEGATE),
          item("&Decrement", ID_UNARY_DECREMENT), item("&Increment", ID_UNARY_INCREMENT),
          item("Reciprocal", ID_UNARY_RECIPROCAL)}},
        {IDR_BOARDTYPE,
         "O&perators/&Shifts",
         {item("shr 1", ID_SHIFT_RIGHT_1), item("shl 1", ID_SHIFT_LEFT_1),
          item("right 8", ID_SHIFT_RIGHT_8), item("left 8", ID_SHIFT_LEFT_8)}},
        {IDR_BOARDTYPE,
         "O&perators/Flipp & Mirror",
         {item("Flip", ID_FLIP_VERTICAL), item("Mirror", ID_MIRROR_HORIZONTAL),
          item("Diagonal Flip", ID_FLIP_DIAGONAL), item("Antidiagonal Flip", ID_FLIP_ANTIDIAGONAL),
          item("Reverse", ID_REVERSE)}},
        {IDR_BOARDTYPE,
         "O&perators/&Binary",
         {item("&Add\t+", ID_BINARY_ADD), item("&Sub\t-", ID_BINARY_SUB),
          item("&Mul\t*", ID_BINARY_MUL), item("Mul&h", ID_BINARY_MULH),
          item("Div\t/", ID_BINARY_DIV), item("And\t&&", ID_BINARY_AND),
          item("AndNot", ID_BINARY_ANDNOT), item("&Or\t|", ID_BINARY_OR),
          item("&Xor\t^", ID_BINARY_XOR)}},
        {IDR_BOARDTYPE,
         "O&perators/Conversion",
         {item("Int to Float", ID_CONVERT_INT_TO_FLOAT),
          item("Float to Int", ID_CONVERT_FLOAT_TO_INT)}},
        {IDR_BOARDTYPE,
         "&Window",
         {item("&New Window", ID_WINDOW_NEW), item("Close All", ID_WINDOW_CLOSE_ALL), separator(),
          item("&Cascade", ID_WINDOW_CASCADE), item("Tile &vertical", ID_WINDOW_TILE_VERT),
          item("Tile &horicontal", ID_WINDOW_TILE_HORZ),
          item("&Arrange Icons", ID_WINDOW_ARRANGE)}},
        {IDR_BOARDTYPE,
         "&Mapping",
         {item("LERF", ID_MAPPING_LERF), item("LERBEF", ID_MAPPING_LERBEF),
          item("BERF", ID_MAPPING_BERF), item("BERLEF", ID_MAPPING_BERLEF),
          item("LEFR", ID_MAPPING_LEFR), item("LEFBER", ID_MAPPING_LEFBER),
          item("BEFR", ID_MAPPING_BEFR), item("BEFLER", ID_MAPPING_BEFLER)}},
        {IDR_BOARDTYPE, "&Help", {item("&About Tavik ...", ID_APP_ABOUT)}},
        {IDR_CONSTANTS_MENU, "Constants", {item("Pi", ID_CONST_PI), item("e", ID_CONST_E)}},
    };
    return popups;
}

// Compares each popup with its table row, so a failure names the entry that moved, changed
// its text or command, or went missing; and finds popups that the table does not know.
TEST(Menus, EveryPopupHoldsExactlyItsEntries) {
    std::map<UINT, std::set<std::string>> listed;
    for (const ExpectedPopup& e : expectedPopups()) {
        SCOPED_TRACE(std::to_string(e.menu) + " " + e.path);
        const MenuResource& menu = res::Menu(e.menu);
        EXPECT_EQ(menu.id, e.menu);
        const MenuRes* p = popup(menu, e.path);
        // Stops the whole test, because entriesOf dereferences the pointer on the next line.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(entriesOf(*p), e.entries);
        listed[e.menu].insert(e.path);
    }
    // A new top-level popup is an entry of no other popup, so the rows above cannot reveal it;
    // comparing the sets of paths does. A menu without rows gets an empty set from listed[id], and
    // each popup it has then counts as a difference.
    for (const UINT id : MENUS) {
        std::set<std::string> paths;
        popupPaths(res::Menu(id).popups, "", paths);
        EXPECT_EQ(paths, listed[id]) << "menu " << id;
    }
    // An unknown menu number yields an empty menu.
    EXPECT_TRUE(res::Menu(4711).popups.empty());
}

TEST(Menus, EveryItemHasAPromptAndAppearsOnce) {
    for (UINT id : MENUS) {
        // Started afresh for each menu, since different menus may share a command: New and Exit
        // stand in both the main frame's and the board's menu.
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
    // The modes in the order in which the menu shows their items, so position k of the array
    // belongs to child k of the popup.
    const int order[] = {MAP_LERF, MAP_LERBEF, MAP_BERF, MAP_BERLEF,
                         MAP_LEFR, MAP_LEFBER, MAP_BEFR, MAP_BEFLER};
    ASSERT_EQ(mapping->children.size(), std::size(order));
    for (size_t k = 0; k < std::size(order); ++k) {
        const int mode = order[k];
        SCOPED_TRACE(std::string(MappingNames[static_cast<std::size_t>(mode)]));
        const MenuRes& item = mapping->children[k];
        EXPECT_EQ(item.text, MappingNames[static_cast<std::size_t>(mode)]);
        // The extra 1 steps over the unused number: modes below MAP_LERBEF map straight to
        // ID_MAPPING_LERF + mode, while MAP_LERBEF and the modes above it move up by one.
        EXPECT_EQ(item.id,
                  ID_MAPPING_LERF + static_cast<UINT>(mode) + (mode >= MAP_LERBEF ? 1u : 0u));
    }
}

// The key that a menu text shows after its tab, as an accelerator entry; nullopt for a text
// that names no key of the table ("&&", "|", "^").
std::optional<std::pair<std::uint8_t, WORD>> shownKey(const std::string& shortcut) {
    const std::uint8_t key = FVIRTKEY | FNOINVERT;
    // Five characters of "Ctrl+" and one letter make 6. The virtual-key code of a letter is its
    // capital's character code, so "Ctrl+N" gives 'N' with FCONTROL added to the flags.
    if (shortcut.rfind("Ctrl+", 0) == 0 && shortcut.size() == 6)
        return std::pair{static_cast<std::uint8_t>(key | FCONTROL), static_cast<WORD>(shortcut[5])};
    // Function keys have consecutive codes: "F9" gives VK_F1 + 9 - 1, which is VK_F9.
    if (shortcut.size() >= 2 && shortcut[0] == 'F' &&
        std::isdigit(static_cast<unsigned char>(shortcut[1])))
        return std::pair{
            key,
            static_cast<WORD>(VK_F1 + static_cast<unsigned>(std::stoi(shortcut.substr(1))) - 1)};
    // The slash is looked up as the numeric-pad key, unlike the three signs below, which are typed
    // characters and so lack FVIRTKEY.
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
        // Leaves only the lambda, so the walk goes on with the next item and further mismatches
        // are still reported.
        ASSERT_NE(it, entries.end());
        EXPECT_EQ(it->cmd, item.id);
    });
    // Six letters with Ctrl (N, P, Z, X, C, V), F9 and the four signs + - * / make 6 + 1 + 4 = 11.
    // The count keeps the test from passing when the early returns skip items that should be
    // compared.
    EXPECT_EQ(checked, 11); // all shown shortcuts but those of And, Or and Xor
}

} // namespace
