#include "fen.h"

#include <cstddef>

std::optional<Bitboard> ReadFenPlacement(std::string_view text, PieceFilter mask) {
    Bitboard word = 0;
    std::size_t pos = 0;
    for (int base = 56; base >= 0; base -= 8) {
        int file = 0;
        while (file < 8) {
            if (pos >= text.size()) return std::nullopt;
            const std::size_t cls = FenLetters.find(text[pos++]);
            if (cls == std::string_view::npos) return std::nullopt;
            if (cls >= 14) {
                file += static_cast<int>(cls) - 13; // a digit: a run of empty squares
                continue;
            }
            if ((static_cast<std::uint32_t>(mask) >> cls) & 1) word |= Bitboard{1} << (base + file);
            ++file;
        }
        if (base > 0 && (pos >= text.size() || text[pos] != '/')) return std::nullopt;
        ++pos; // the '/', or after rank 1 one character that is not examined
    }
    return word;
}
