// The typing filter's text step on its own: which character goes, where the caret lands, and
// when the text is left alone.
#include "frames/OperandFilter.h"

#include <gtest/gtest.h>

#include <string>

// Runs a table of cases through FilterOperandText. Each row gives a text and a selection, and says
// whether a change is expected and, if so, the new text and caret. The filter returns an optional:
// empty means the text stays as it is, otherwise it holds both results.
TEST(OperandFilter, RemovesOnlyADisallowedCharacterJustLeftOfAnEmptySelection) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL inside the string, where a plain literal would end at it.
    // Literals are split so that a following digit does not join the escape: \0 before 2 would
    // read as octal \02.
    const struct {
        const char* name;
        std::string text;
        // For the four-byte character between "1" and "2" the caret is 1 + 2 = 3, although five
        // bytes precede it.
        int start, end;
        bool changes;
        std::string result;
        int caret;
    } cases[] = {
        {"a letter typed at the end", "0x1g", 4, 4, true, "0x1", 3},
        {"a blank typed in the middle", "12 34", 3, 3, true, "1234", 2},
        {"the first character", "-5", 1, 1, true, "5", 0},
        {"a NUL",
         "1\0"s
         "2",
         2, 2, true, "12", 1},
        {"a byte above 127", "1\xE4", 2, 2, true, "1", 1},
        // Positions count UTF-16 units; a character of several UTF-8 bytes goes whole.
        {"two bytes at the end", "0x1\xC3\xBC", 4, 4, true, "0x1", 3},
        {"three bytes in the middle",
         "0x\xE2\x82\xAC"
         "1",
         3, 3, true, "0x1", 2},
        {"four bytes, two units",
         "1\xF0\x9F\x98\x80"
         "2",
         3, 3, true, "12", 1},
        {"an allowed one after two bytes",
         "\xC3\xBC"
         "1",
         2, 2, false, "", 0},
        {"the caret inside a pair of units", "\xF0\x9F\x98\x80", 1, 1, false, "", 0},
        {"a cut sequence counts byte by byte",
         "\xE2\x82"
         "1",
         2, 2, true,
         "\xE2"
         "1",
         1},
        {"an allowed character", "0xAh.", 5, 5, false, "", 0},
        {"a disallowed one not left of the caret", "g1", 2, 2, false, "", 0},
        {"a selection", "zz", 1, 2, false, "", 0},
        {"the caret at the start", "z", 0, 0, false, "", 0},
        {"the caret past the end", "z", 2, 2, false, "", 0},
        {"an empty text", "", 0, 0, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto filtered = FilterOperandText(c.text, c.start, c.end);
        // Fatal, because the lines below dereference the optional.
        ASSERT_EQ(filtered.has_value(), c.changes);
        // Rows that expect no change end here, so their empty result and caret 0 are not compared.
        if (!filtered) continue;
        EXPECT_EQ(filtered->text, c.result);
        EXPECT_EQ(filtered->caret, c.caret);
    }
}
