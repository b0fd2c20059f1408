// The board, the compared board and the JSON object that tavik-cli prints of a word, each
// collected into one buffer so that it reaches the stream in one write.
#pragma once

#include "kinds.h"

#include "engine/types.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

// Collects one output's bytes; the storage is kept from one output to the next.
class Output {
public:
    void clear() { text_.clear(); }
    bool empty() const { return text_.empty(); }
    void add(std::string_view s) { text_.append(s); }
    void add(char c) { text_.push_back(c); }
    // Gives writer room for `most` characters; it returns the end of what it wrote.
    template <typename Writer>
    void add(std::size_t most, Writer writer) {
        const std::size_t at = text_.size();
        text_.resize(at + most);
        text_.resize(static_cast<std::size_t>(writer(text_.data() + at) - text_.data()));
    }
    void writeTo(std::ostream& out) const {
        out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    }

private:
    std::string text_;
};

// What a word is shown with: the text it was read from and how, and how it is drawn.
struct Shown {
    std::string_view input;
    CliKind kind;
    DataType type;
    int mapping;
};

inline constexpr std::array<std::string_view, 5> TypeNames = {"float", "int64", "simd32", "simd16",
                                                              "simd8"};

// Writes control characters as escapes (\n, \t, \x1B ...), so that a line that quotes the
// user's text stays one line and sends the terminal no control sequence.
std::string OneLine(std::string_view text);

// The header line, the top line, the board under the mapping with the lanes beside it,
// and the FEN line of a placement.
void PrintBoard(Output& out, const Shown& shown, Bitboard word);

// The board of the word compared with other, whose text was otherText.
void PrintDiff(Output& out, const Shown& shown, Bitboard word, std::string_view otherText,
               Bitboard other);

// One JSON object on one line. Every 64-bit value is a string, so that a parser that
// reads numbers as doubles loses no digit; with other, the comparison's fields are added.
void PrintJson(Output& out, const Shown& shown, Bitboard word, std::optional<Bitboard> other);
