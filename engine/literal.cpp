#include "literal.h"

#include <array>
#include <limits>

namespace {

struct Fault {
    std::size_t at; // 0-based position in the text
    std::string reason;
};

constexpr char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
constexpr bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }

std::string lowerName(std::string_view s) {
    std::string out;
    for (const char c : s)
        out += lowerAscii(c);
    return out;
}

// The value of c as a digit of the base, or -1.
int digitValue(char c, unsigned base) {
    const char l = lowerAscii(c);
    int v = -1;
    if (isDigit(l)) v = l - '0';
    if (l >= 'a' && l <= 'f') v = l - 'a' + 10;
    return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}

bool isIntegerSuffix(std::string_view suffix) {
    static constexpr std::array<std::string_view, 14> suffixes = {
        "u",    "l",   "ul",  "lu",    "ll",    "ull",  "llu",
        "ui64", "i64", "u64", "usize", "isize", "_u64", "_i64"};
    // C spells long long as ll or LL, never with one letter of each case.
    if (suffix.find("lL") != std::string_view::npos || suffix.find("Ll") != std::string_view::npos)
        return false;
    const std::string s = lowerName(suffix);
    for (const auto known : suffixes)
        if (s == known) return true;
    return s == "_usize" || s == "_isize";
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Bitboard whole() {
        skipBlanks();
        if (pos_ == text_.size()) throw Fault{0, "empty text"};
        const Bitboard value = orExpr();
        skipBlanks();
        if (pos_ < text_.size()) throw Fault{pos_, unexpected()};
        return value;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;

    // Bounds the recursion of nested operands, so that a text of thousands of '(' or '~'
    // is refused instead of running out of stack.
    static constexpr int MaxDepth = 200;
    struct Nested {
        Parser& p;
        explicit Nested(Parser& parser) : p(parser) {
            if (++p.depth_ > MaxDepth)
                throw Fault{p.pos_, "more than " + std::to_string(MaxDepth) + " levels of nesting"};
        }
        ~Nested() { --p.depth_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;
    };

    void skipBlanks() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t'))
            ++pos_;
    }
    // Takes the operator op if it comes next (and is not the start of a longer one).
    bool take(std::string_view op) {
        skipBlanks();
        if (text_.substr(pos_, op.size()) != op) return false;
        const char next = pos_ + op.size() < text_.size() ? text_[pos_ + op.size()] : '\0';
        if (op.size() == 1 && (op[0] == '<' || op[0] == '>') && next == op[0]) return false;
        // C reads a doubled sign as one increment or decrement token, which a constant
        // expression cannot hold; two signs need a blank between them.
        if (op.size() == 1 && (op[0] == '-' || op[0] == '+') && next == op[0])
            throw Fault{pos_, "'" + std::string(2, next) + "' is not a constant operator; write '" +
                                  std::string(1, next) + " " + std::string(1, next) + "'"};
        pos_ += op.size();
        return true;
    }
    std::string unexpected() const {
        if (pos_ >= text_.size()) return "the text ends where an operand belongs";
        const auto c = static_cast<unsigned char>(text_[pos_]);
        if (c < 0x20 || c >= 0x7F) return "a character that does not belong here";
        return "'" + std::string(1, text_[pos_]) + "' does not belong here";
    }

    Bitboard orExpr() {
        Bitboard v = xorExpr();
        while (take("|"))
            v |= xorExpr();
        return v;
    }
    Bitboard xorExpr() {
        Bitboard v = andExpr();
        while (take("^"))
            v ^= andExpr();
        return v;
    }
    Bitboard andExpr() {
        Bitboard v = shiftExpr();
        while (take("&"))
            v &= shiftExpr();
        return v;
    }
    Bitboard shiftExpr() {
        Bitboard v = additive();
        for (;;) {
            const bool left = take("<<");
            if (!left && !take(">>")) return v;
            skipBlanks();
            const std::size_t at = pos_;
            const Bitboard count = additive();
            if (count > 63) throw Fault{at, "a shift count outside 0-63"};
            v = left ? v << count : v >> count;
        }
    }
    Bitboard additive() {
        Bitboard v = multiplicative();
        for (;;) {
            if (take("+"))
                v += multiplicative();
            else if (take("-"))
                v -= multiplicative();
            else
                return v;
        }
    }
    Bitboard multiplicative() {
        Bitboard v = unary();
        while (take("*"))
            v *= unary();
        return v;
    }
    Bitboard unary() {
        const Nested nested(*this);
        if (take("~")) return ~unary();
        if (take("!")) return unary() == 0 ? 1 : 0;
        if (take("-")) return 0 - unary();
        if (take("+")) return unary();
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == '(' && takeCast()) return unary();
        return primary();
    }
    // Takes a cast to a 64-bit unsigned type, such as "(uint64_t)".
    bool takeCast() {
        std::size_t p = pos_ + 1;
        std::string words;
        for (;;) {
            while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t'))
                ++p;
            const std::size_t start = p;
            while (p < text_.size() && isNameChar(text_[p]))
                ++p;
            if (p == start) break;
            words += (words.empty() ? "" : " ") + lowerName(text_.substr(start, p - start));
        }
        if (p >= text_.size() || text_[p] != ')') return false;
        if (words != "uint64_t" && words != "unsigned long long" && words != "u64" &&
            words != "bitboard")
            return false;
        pos_ = p + 1;
        return true;
    }
    Bitboard primary() {
        skipBlanks();
        if (pos_ >= text_.size()) throw Fault{pos_, unexpected()};
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            const Bitboard v = orExpr();
            if (!take(")"))
                throw Fault{pos_, pos_ < text_.size() ? unexpected() : "a ')' is missing"};
            return v;
        }
        if (isDigit(c)) return number();
        if (isNameStart(c)) return name();
        throw Fault{pos_, unexpected()};
    }
    Bitboard name() {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_]))
            ++pos_;
        const std::string_view word = text_.substr(start, pos_ - start);
        const std::string plain = lowerName(word);
        // A file or a rank name takes one optional underscore, before its letter or digit.
        const std::string joined =
            plain.size() == 6 && plain[4] == '_' ? plain.substr(0, 4) + plain[5] : plain;
        static constexpr std::array<std::string_view, 5> wrappers = {"c64", "u64", "uint64_c",
                                                                     "uint64_t", "bitboard"};
        for (const auto w : wrappers)
            if (plain == w) {
                if (!take("(")) throw Fault{pos_, "'" + std::string(word) + "' needs '('"};
                const Bitboard v = orExpr();
                if (!take(")"))
                    throw Fault{pos_, pos_ < text_.size() ? unexpected() : "a ')' is missing"};
                return v;
            }
        if (plain.size() == 2 && plain[0] >= 'a' && plain[0] <= 'h' && plain[1] >= '1' &&
            plain[1] <= '8')
            return Bitboard{1} << ((plain[1] - '1') * 8 + (plain[0] - 'a'));
        if (joined.size() == 5 && joined.compare(0, 4, "file") == 0 && joined[4] >= 'a' &&
            joined[4] <= 'h')
            return Bitboard{0x0101010101010101} << (joined[4] - 'a');
        if (joined.size() == 5 && joined.compare(0, 4, "rank") == 0 && joined[4] >= '1' &&
            joined[4] <= '8')
            return Bitboard{0xFF} << (8 * (joined[4] - '1'));
        throw Fault{start, "'" + std::string(word) + "' is not a square, file, rank or wrapper"};
    }
    Bitboard number() {
        const std::size_t start = pos_;
        unsigned base = 10;
        if (text_[pos_] == '0' && pos_ + 1 < text_.size()) {
            const char p = lowerAscii(text_[pos_ + 1]);
            if (p == 'x' || p == 'b' || p == 'o') {
                base = p == 'x' ? 16 : p == 'b' ? 2 : 8;
                pos_ += 2;
            } else if (isDigit(text_[pos_ + 1]) || text_[pos_ + 1] == '\'' ||
                       text_[pos_ + 1] == '_') {
                base = 8;
            }
        }
        const std::size_t digits = pos_;
        Bitboard value = 0;
        bool over = false;
        for (;;) {
            const char c = pos_ < text_.size() ? text_[pos_] : '\0';
            if ((c == '\'' || c == '_') && pos_ > digits && pos_ + 1 < text_.size() &&
                digitValue(text_[pos_ - 1], base) >= 0 && digitValue(text_[pos_ + 1], base) >= 0) {
                ++pos_;
                continue;
            }
            const int d = digitValue(c, base);
            if (d < 0) {
                if (isDigit(c))
                    throw Fault{pos_, "'" + std::string(1, c) + "' is not a digit of base " +
                                          std::to_string(base)};
                break;
            }
            if (value > (std::numeric_limits<Bitboard>::max() - static_cast<unsigned>(d)) / base)
                over = true;
            value = value * base + static_cast<unsigned>(d);
            ++pos_;
        }
        if (pos_ == digits) throw Fault{pos_, "a literal without digits"};
        if (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '_') &&
            !(pos_ + 1 < text_.size() && isNameStart(text_[pos_ + 1]) && text_[pos_] == '_'))
            throw Fault{pos_, "a digit separator that does not stand between two digits"};
        const std::size_t suffix = pos_;
        while (pos_ < text_.size() && isNameChar(text_[pos_]))
            ++pos_;
        if (pos_ > suffix && !isIntegerSuffix(text_.substr(suffix, pos_ - suffix)))
            throw Fault{suffix, "'" + std::string(text_.substr(suffix, pos_ - suffix)) +
                                    "' is not an integer suffix"};
        if (over) throw Fault{start, "a literal that does not fit in 64 bits"};
        return value;
    }
};

} // namespace

LiteralReading ReadLiteral(std::string_view text) {
    try {
        return {Parser(text).whole(), 0, {}};
    } catch (const Fault& f) {
        return {std::nullopt, f.at + 1, f.reason};
    }
}
