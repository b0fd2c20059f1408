/*
 * Checks the string table behind res::String and the numbers of the internal codes. The first test
 * covers the table itself: its order, its texts and the lookup by number. The others read single
 * texts or ranges of ids through that lookup, and split takes apart those made of several fields.
 */
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& s, char sep) {
    // Starts with one empty part, so n separators always give n + 1 parts, and leading, trailing
    // and doubled separators leave empty ones. A prompt with a stray line feed at its end thus
    // gives a second, empty part, which the prompt test rejects.
    std::vector<std::string> parts(1);
    for (char c : s) {
        if (c == sep)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

TEST(Strings, TableIsSortedWithoutDuplicatesAndLookedUpByNumber) {
    const auto& table = res::StringTable();
    ASSERT_FALSE(table.empty());
    for (size_t k = 0; k < table.size(); ++k) {
        SCOPED_TRACE(table[k].id);
        if (k > 0) {
            // Strictly less, so one comparison of neighbours rules out both disorder and repeated
            // ids.
            EXPECT_LT(table[k - 1].id, table[k].id);
        }
        EXPECT_FALSE(table[k].text.empty());
        EXPECT_EQ(res::String(table[k].id), table[k].text);
    }
    EXPECT_EQ(res::String(ID_OPERAND_PLACEHOLDER), "");
    EXPECT_EQ(res::String(0), "");
}

// A command's text is a prompt, or a prompt and a tooltip after one line feed; neither part
// is empty. The texts of the eight-square shifts hold a backslash and so have no tooltip.
TEST(Strings, CommandTextsArePromptAndTooltip) {
    for (const StringRes& s : res::StringTable()) {
        if (s.id == IDR_BOARDTYPE) continue; // the document template, checked below
        SCOPED_TRACE(s.id);
        const std::vector<std::string> parts = split(s.text, '\n');
        EXPECT_LE(parts.size(), 2u);
        for (const std::string& part : parts)
            EXPECT_FALSE(part.empty());
    }
    for (UINT id : {ID_SHIFT_RIGHT_8, ID_SHIFT_LEFT_8}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(res::String(id).find('\n'), std::string::npos);
        EXPECT_NE(res::String(id).find('\\'), std::string::npos);
    }
    EXPECT_EQ(res::String(IDC_OPERAND_COMBO).back(), ' ');
}

TEST(Strings, DocumentTemplateNamesWenkDocuments) {
    const std::vector<std::string> fields = split(res::String(IDR_BOARDTYPE), '\n');
    // Seven fields, hence six line feeds. The empty fields 0, 3 and 4 hold their places, so
    // removing a line feed would shift all the later ones.
    const std::vector<std::string> expected = {"", "Wenk",          "Wenk",         "",
                                               "", "Wenk.Document", "Wenk Document"};
    EXPECT_EQ(fields, expected);
}

TEST(Strings, RecentFilesAndIndicatorsAreComplete) {
    for (UINT k = 0; k < 16; ++k)
        EXPECT_EQ(res::String(ID_FILE_MRU_FILE1 + k), "Open this document") << k;
    std::ostringstream indicators;
    // Relies on the ids running without a gap from EXT to REC in display order; a missing text
    // would leave a lone space in the result.
    for (UINT id = ID_INDICATOR_EXT; id <= ID_INDICATOR_REC; ++id)
        indicators << res::String(id) << ' ';
    EXPECT_EQ(indicators.str(), "EXT CAP NUM SCRL OVR REC ");
}

// The internal codes and control numbers lie in 101..115, one number each.
TEST(Identifiers, InternalCodesAreDistinct) {
    const UINT codes[] = {
        ID_OP_ADD,     ID_OP_AND,          ID_OP_ASSIGN, ID_OP_DIV, ID_OP_MUL,
        ID_OP_MULH,    ID_OP_OR,           ID_OP_SUB,    ID_OP_XOR, IDC_OPERAND_COMBO,
        IDC_FEN_COMBO, ID_OP_FEN_SELECTED, ID_OP_ANDNOT, ID_OP_MOD, ID_SHOW_CONSTANTS_MENU};
    const std::set<UINT> distinct(std::begin(codes), std::end(codes));
    EXPECT_EQ(distinct.size(), std::size(codes));
    // Fifteen distinct codes with 101 as the smallest and 115 as the largest fill the range
    // completely, so a further code needs a number outside it and a change here.
    EXPECT_EQ(*distinct.begin(), 101u);
    EXPECT_EQ(*distinct.rbegin(), 115u);
}

} // namespace
