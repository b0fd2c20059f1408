/*
 * Tests ReadLiteral, which turns a constant written as in source code into a 64-bit word, or else
 * reports a column and a reason. Two tables fix the accepted forms and the refusals. Generator
 * then builds random expression trees, keeping text and value side by side, so the reader's
 * grouping and its wraparound modulo 2^64 can be checked against plain C++ arithmetic. Last,
 * random words are written in several number formats and read back.
 */
#include "engine/literal.h"

#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

namespace {

TEST(ReadLiteral, ReadsTheFormsOfSourceCode) {
    // The operator rows follow C precedence: in "1 | 2 ^ 3 & 1", 3 & 1 gives 1, 2 ^ 1 gives 3 and
    // 1 | 3 gives 3. In "1 << 2 + 1" the sum comes first, giving 1 << 3 = 8. Negative numbers and
    // overflowing products wrap, but a single number too large for the word is refused, as the
    // next test shows.
    const struct {
        const char* text;
        Bitboard word;
    } cases[] = {
        {"0", 0},
        {"255", 255},
        {"18446744073709551615", ~Bitboard{0}},
        {"18446462598732840960", 0xFFFF000000000000},
        {"-1", ~Bitboard{0}},
        {"-9223372036854775808", Bitboard{1} << 63},
        {"0xFFFF_0000", 0xFFFF0000},
        {"0xFFFF'0000", 0xFFFF0000},
        {"0XffFF", 0xFFFF},
        {"0b1010", 10},
        {"0B1'0000'0000", 256},
        {"0o17", 15},
        {"017", 15},
        {"1'000'000", 1000000},
        {"0xFFull", 255},
        {"0xFFULL", 255},
        {"0x10i64", 16},
        {"0x10ui64", 16},
        {"0xFF_u64", 255},
        {"7u64", 7},
        {"7LU", 7},
        {"7_usize", 7},
        {"C64(0xFF)", 255},
        {"U64(0xFF) << 8", 0xFF00},
        {"UINT64_C(0x8000000000000000)", Bitboard{1} << 63},
        {"uint64_t(1)", 1},
        {"(uint64_t)1 << 63", Bitboard{1} << 63},
        {"(unsigned long long) 3", 3},
        {"Bitboard(0x0101010101010101)", 0x0101010101010101},
        {"a1", 1},
        {"h8", Bitboard{1} << 63},
        {"E4", Bitboard{1} << 28},
        {"fileA", 0x0101010101010101},
        {"FILE_H", 0x8080808080808080},
        {"rank1", 0xFF},
        {"RANK_8", 0xFF00000000000000},
        {"fileA | rank1", 0x01010101010101FF},
        {"~0", ~Bitboard{0}},
        {"!0", 1},
        {"!5", 0},
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"1 << 2 + 1", 8},
        {"1 | 2 ^ 3 & 1", 3},
        {"6 & 3 ^ 1", 3},
        {"0xFF00 >> 8", 0xFF},
        {"0 - 1", ~Bitboard{0}},
        {"0xFFFFFFFFFFFFFFFF * 0xFFFFFFFFFFFFFFFF", 1},
        {"  ( e1 | d8 )\t", 0x0800000000000010},
        {"- -1", 1},
        {"1 - -1", 2},
        {"1ULL + 1Ull + 1uLL", 3},
        {"1 << 63", Bitboard{1} << 63},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const LiteralReading r = ReadLiteral(c.text);
        // Must hold before the word is read below; on a refusal the message shows where and why.
        ASSERT_TRUE(r.word.has_value()) << "column " << r.column << ": " << r.reason;
        EXPECT_EQ(*r.word, c.word) << std::hex << *r.word;
    }
}

TEST(ReadLiteral, RefusesEverythingElseWithTheColumnOfTheFault) {
    // Columns count from 1 and point at the offending part, not at the start of the text: in "1 <<
    // 64" it is the count, at 6. When something is missing at the end, the column is one past the
    // last character, as 7 for "(1 + 2".
    const struct {
        const char* text;
        std::size_t column;
        const char* reason;
    } cases[] = {
        {"", 1, "empty text"},
        {"   ", 1, "empty text"},
        {"0x1_0000_0000_0000_0000", 1, "does not fit in 64 bits"},
        {"18446744073709551616", 1, "does not fit in 64 bits"},
        {"1 + 0x10000000000000000", 5, "does not fit in 64 bits"},
        {"1 << 64", 6, "shift count"},
        {"1 >> (0 - 1)", 6, "shift count"},
        {"0b102", 5, "not a digit of base 2"},
        {"08", 2, "not a digit of base 8"},
        {"0x", 3, "without digits"},
        {"0xG", 3, "without digits"},
        {"0xFG", 4, "'G' is not an integer suffix"},
        {"12abc", 3, "'abc' is not an integer suffix"},
        {"1e3", 2, "'e3' is not an integer suffix"},
        {"1'", 2, "digit separator"},
        {"1__0", 2, "'__0' is not an integer suffix"},
        {"0x_FF", 3, "without digits"},
        {"1 2", 3, "'2' does not belong here"},
        {"0xFF garbage", 6, "'g' does not belong here"},
        {"a9", 1, "not a square, file, rank"},
        {"fileI", 1, "not a square, file, rank"},
        {"FILE__A", 1, "not a square, file, rank"},
        {"file_A_", 1, "not a square, file, rank"},
        {"_rank1", 1, "not a square, file, rank"},
        {"1lL", 2, "'lL' is not an integer suffix"},
        {"1uLl", 2, "'uLl' is not an integer suffix"},
        {"--1", 1, "'--' is not a constant operator"},
        {"1 -- 1", 3, "'--' is not a constant operator"},
        {"1 ++ 1", 3, "'++' is not a constant operator"},
        {"C64 0xFF", 5, "needs '('"},
        {"(1 + 2", 7, "')' is missing"},
        {"1 +", 4, "the text ends"},
        {"1 != 2", 3, "'!' does not belong here"},
        {"1 || 2", 4, "'|' does not belong here"},
        {"1 / 2", 3, "'/' does not belong here"},
        {"1.5", 2, "'.' does not belong here"},
        {"1\x1b", 2, "a character that does not belong"},
        {"\xc3\xa9", 1, "a character that does not belong"},
    };
    // Deep nesting is refused, not a stack overflow.
    for (const char open : {'(', '~', '-'}) {
        // The minus signs are separated by blanks because "--" is refused by itself, which would
        // hide whether the depth is what stops the reader.
        std::string deep;
        for (int i = 0; i < 8000; ++i)
            deep += open == '-' ? std::string("- ") : std::string(1, open);
        EXPECT_FALSE(ReadLiteral(deep + "1").word.has_value()) << open;
    }
    // The depth limit must still leave room for 100 nested parentheses.
    EXPECT_EQ(ReadLiteral(std::string(100, '(') + "1" + std::string(100, ')')).word,
              std::optional<Bitboard>(1));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const LiteralReading r = ReadLiteral(c.text);
        EXPECT_FALSE(r.word.has_value()) << std::hex << r.word.value_or(0);
        EXPECT_EQ(r.column, c.column) << r.reason;
        // The expected reason is just a fragment, so the wording around it may change without
        // breaking the row.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    }
}

// Random expressions written with the fewest parentheses that C's precedence needs read
// as a naive evaluation of the same tree does, modulo 2^64.
struct Expr {
    std::string text;
    Bitboard value;
    // A lower level binds tighter. Prefixed expressions count as 0 too, since they can stand next
    // to any binary operator without parentheses.
    int level; // 0 an operand, 1 *, 2 + -, 3 << >>, 4 &, 5 ^, 6 |
};

// Each call draws from the one random sequence, so a seed fixes the whole series of expressions.
// The recursion returns text, value and level together, and the level tells the caller whether
// parentheses are needed.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}

    Expr operand() {
        // One time in three the number is below 100, so that short literals occur beside full
        // 64-bit ones.
        const Bitboard w = rng_() % 3 ? rng_() : rng_() % 100;
        char text[64];
        switch (rng_() % 6) {
        case 0:
            std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(w));
            break;
        case 1:
            std::snprintf(text, sizeof text, "%lluULL", static_cast<unsigned long long>(w));
            break;
        case 2:
            // A leading 0 makes the literal octal; zero itself comes out as "00".
            std::snprintf(text, sizeof text, "0%llo", static_cast<unsigned long long>(w));
            break;
        case 3:
            std::snprintf(text, sizeof text, "C64(0x%llx)", static_cast<unsigned long long>(w));
            break;
        case 4: {
            // Digits are put in front, lowest bit first, so the text ends up with the highest bit
            // leading. Up to 64 digits and the prefix would not fit in the buffer above, hence a
            // string. Zero runs no loop and needs its "0" added.
            std::string bits;
            for (Bitboard v = w; v; v >>= 1)
                bits.insert(bits.begin(), (v & 1) ? '1' : '0');
            return {"0b" + (bits.empty() ? std::string("0") : bits), w, 0};
        }
        default: {
            // The drawn number is not used here; the value is the bit of the square: s = 28 gives
            // 'a' + 4 and 28 / 8 + 1, so "e4" and bit 28.
            const int s = static_cast<int>(rng_() % 64);
            return {std::string(1, static_cast<char>('a' + s % 8)) + std::to_string(s / 8 + 1),
                    Bitboard{1} << s, 0};
        }
        }
        return {text, w, 0};
    }

    Expr expr(int depth) {
        // Depth 0 ends the recursion; stopping early one time in four makes trees of uneven shape.
        if (depth == 0 || rng_() % 4 == 0) return operand();
        if (rng_() % 5 == 0) {
            const Expr a = expr(depth - 1);
            const bool invert = rng_() % 2;
            // Two minus signs take a blank between them, as C reads "--" as one token.
            const std::string operand = wrap(a, 0);
            // The operand was wrapped at level 0, so any binary expression is in parentheses by
            // now and the sign applies to the whole of it.
            const char* sign = invert ? "~" : operand.starts_with('-') ? "- " : "-";
            return {sign + operand, invert ? ~a.value : 0 - a.value, 0};
        }
        static constexpr struct {
            const char* op;
            int level;
        } ops[] = {{"*", 1},  {"+", 2}, {"-", 2}, {"<<", 3},
                   {">>", 3}, {"&", 4}, {"^", 5}, {"|", 6}};
        const auto& op = ops[rng_() % 8];
        // Two statements fix which side draws its random numbers first; as arguments of one call
        // the order would be left to the compiler.
        const Expr a = expr(depth - 1);
        Expr b = expr(depth - 1);
        // The reader refuses counts of 64 or more, and C++ leaves such shifts undefined in apply.
        // The right side is therefore replaced by a plain decimal of its value modulo 64: a value
        // of 70 becomes "6".
        if (op.level == 3) b = {std::to_string(b.value % 64), b.value % 64, 0};
        // C's binary operators group from the left: the right operand of the same level
        // needs parentheses.
        const std::string text = wrap(a, op.level) + " " + op.op + " " + wrap(b, op.level - 1);
        return {text, apply(op.op, a.value, b.value), op.level};
    }

private:
    std::mt19937_64 rng_;

    // Adds parentheses only where the operator inside binds more loosely than the place allows.
    // For (1 - 2) - (3 - 4) the left side is allowed level 2 and stays bare, the right only level
    // 1, which gives "1 - 2 - (3 - 4)".
    static std::string wrap(const Expr& e, int level) {
        return e.level > level ? "(" + e.text + ")" : e.text;
    }
    // Unsigned arithmetic wraps modulo 2^64, which is the result expected of the reader too. Shift
    // counts must already be below 64.
    static Bitboard apply(std::string_view op, Bitboard a, Bitboard b) {
        if (op == "*") return a * b;
        if (op == "+") return a + b;
        if (op == "-") return a - b;
        if (op == "<<") return a << b;
        if (op == ">>") return a >> b;
        if (op == "&") return a & b;
        if (op == "^") return a ^ b;
        return a | b;
    }
};

TEST(ReadLiteral, ExpressionsReadAsTheirTreeEvaluates) {
    Generator gen(0x11E7A1);
    for (int i = 0; i < 5000; ++i) {
        // Depth 4 allows up to 16 operands in one expression.
        const Expr e = gen.expr(4);
        const LiteralReading r = ReadLiteral(e.text);
        ASSERT_TRUE(r.word.has_value()) << e.text << " column " << r.column << ": " << r.reason;
        ASSERT_EQ(*r.word, e.value) << e.text;
    }
}

TEST(ReadLiteral, EveryWordReadsBackFromEachLiteralForm) {
    for (const Bitboard w : randomWords(3000, 21)) {
        const auto u = static_cast<unsigned long long>(w);
        char hex[32], dec[32], oct[32], sep[64];
        std::snprintf(hex, sizeof hex, "0x%016llXull", u);
        std::snprintf(dec, sizeof dec, "%llu", u);
        std::snprintf(oct, sizeof oct, "0o%llo", u);
        // Four groups of 16 bits, padded with zeros so that no digit is lost inside the number,
        // and joined by both kinds of separator.
        std::snprintf(sep, sizeof sep, "0x%04llX_%04llX'%04llX_%04llX_u64", u >> 48,
                      (u >> 32) & 0xFFFF, (u >> 16) & 0xFFFF, u & 0xFFFF);
        for (const char* text : {hex, dec, oct, sep}) {
            const LiteralReading r = ReadLiteral(text);
            ASSERT_EQ(r.word, std::optional<Bitboard>(w)) << text << ": " << r.reason;
        }
    }
}

} // namespace
