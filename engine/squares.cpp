/*
 * Turns a 64-bit word into a square list or a 0/1 grid and back, and renumbers its squares from
 * one mapping to another. Both readers cut the text into tokens with the same helper and then
 * check token by token, returning no value at the first misfit, so a half-read word never reaches
 * the caller. The functions share no state, and bit 8 * rank + file is the common numbering.
 */
#include "squares.h"

#include "mapping.h"

#include <array>
#include <vector>

namespace {

constexpr bool isSeparator(char c) { return c == ' ' || c == ',' || (c >= '\t' && c <= '\r'); }
constexpr bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Splits the text at runs of the characters that `separates` accepts.
template <typename Separates>
std::vector<std::string_view> tokens(std::string_view text, Separates separates) {
    // The views point into the caller's text and last only as long as it does. Leading, trailing
    // and doubled separators give no empty token.
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && separates(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !separates(text[i]))
            ++i;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

} // namespace

std::string FormatSquareList(Bitboard word) {
    std::string out;
    for (int s = 0; s < 64; ++s) {
        if (((word >> s) & 1) == 0) continue;
        if (!out.empty()) out += ' ';
        out += static_cast<char>('a' + (s & 7));
        out += static_cast<char>('1' + (s >> 3));
    }
    return out;
}

std::optional<Bitboard> ReadSquareList(std::string_view text) {
    Bitboard word = 0;
    for (const std::string_view t : tokens(text, isSeparator)) {
        if (t.size() != 2) return std::nullopt;
        // Setting 0x20 lowers an ASCII letter: 'A' (0x41) becomes 'a' (0x61). Only A-H and a-h can
        // then pass the range test.
        const char file = static_cast<char>(t[0] | 0x20), rank = t[1];
        if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return std::nullopt;
        // "c3" gives 2 * 8 + 2 = bit 18; a repeated square just sets its bit again.
        word |= Bitboard{1} << ((rank - '1') * 8 + (file - 'a'));
    }
    return word;
}

std::string FormatGrid(Bitboard word) {
    std::string out;
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file)
            out += ((word >> (rank * 8 + file)) & 1) ? '1' : '0';
        if (rank > 0) out += '\n';
    }
    return out;
}

std::optional<Bitboard> ReadGrid(std::string_view text) {
    const auto rows = tokens(text, isBlank);
    if (rows.size() != 8) return std::nullopt;
    Bitboard word = 0;
    for (std::size_t r = 0; r < 8; ++r) {
        if (rows[r].size() != 8) return std::nullopt;
        for (std::size_t file = 0; file < 8; ++file) {
            const char c = rows[r][file];
            if (c != '0' && c != '1') return std::nullopt;
            // The first row is rank 8, so r = 0 and file = 0 is bit 56.
            if (c == '1') word |= Bitboard{1} << ((7 - r) * 8 + file);
        }
    }
    return word;
}

Bitboard RemapWord(Bitboard word, int from, int to) {
    // Not every mapping is its own inverse, so the cells of `to` are inverted by a table.
    std::array<int, 64> squareOfCell{};
    // Relies on MapSquareToCell giving each square its own cell in 0-63; a cell left out would
    // keep square 0.
    for (int s = 0; s < 64; ++s)
        squareOfCell[static_cast<std::size_t>(MapSquareToCell(to, s))] = s;
    Bitboard out = 0;
    for (int s = 0; s < 64; ++s)
        if ((word >> s) & 1)
            out |= Bitboard{1} << squareOfCell[static_cast<std::size_t>(MapSquareToCell(from, s))];
    return out;
}
