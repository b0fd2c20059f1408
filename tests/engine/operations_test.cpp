#include "engine/operations.h"

#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr DataType AllTypes[] = {DT_FLOAT, DT_INT64, DT_SIMD32, DT_SIMD16, DT_SIMD8};

// Names and short names are distinct lower-case words, each found back to its row.
TEST(WordOperations, NamesAreUniqueLowerCaseAndFoundByEitherName) {
    std::set<std::string_view> names;
    for (const WordOperation& op : WordOperations())
        for (std::string_view name : {op.name, op.shortName}) {
            if (name.empty()) continue;
            SCOPED_TRACE(name);
            EXPECT_TRUE(names.insert(name).second);
            for (char c : name)
                EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
            EXPECT_EQ(FindWordOperation(name), &op);
        }
    EXPECT_EQ(FindWordOperation(""), nullptr);
    EXPECT_EQ(FindWordOperation("Invert"), nullptr) << "the caller lowers the case";
}

// The typed flag says what the results show: an untyped operation gives one result under
// every data type, a typed one differs under some type for some words.
TEST(WordOperations, TheTypedFlagMatchesWhetherTheDataTypeChangesTheResult) {
    const auto words = randomWords(300, 0x7E9ED);
    for (const WordOperation& op : WordOperations()) {
        SCOPED_TRACE(op.name);
        bool differs = false;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const Bitboard x = words[i];
            const Bitboard y = op.operand == OperandKind::Count ? i % 64 : words[(i * 5 + 1) % 300];
            const auto int64 = op.apply(x, y, DT_INT64);
            for (DataType t : AllTypes)
                differs = differs || op.apply(x, y, t) != int64;
        }
        EXPECT_EQ(differs, op.typed);
    }
}

} // namespace
