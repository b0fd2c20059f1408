/*
 * Checks how the placement part of a FEN text becomes a word with a bit per piece, filtered by
 * piece kind and colour. A table fixes which texts are accepted and what they give, and random
 * boards are written out by placementOf and read back. Acceptance and value are separate: an empty
 * board yields 0, a refused text yields no value.
 */
#include "engine/fen.h"

#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct Case {
    std::string text;
    // A set of bits choosing the pieces to keep: -1 keeps all, 0 keeps none. Filtering never turns
    // an accepted text into a refused one.
    PieceFilter mask;
    bool accepted;
    // Compared only for accepted texts; refused rows just carry 0.
    Bitboard word;
};

TEST(Fen, Placements) {
    const Case cases[] = {
        {Start, -1, true, 0xFFFF00000000FFFF},
        {Start, -1 & FEN_WHITE_MASK, true, 0x000000000000FFFF},
        {Start, -1 & FEN_BLACK_MASK, true, 0xFFFF000000000000},
        {Start, FEN_PAWNS, true, 0x00FF00000000FF00},
        {Start, FEN_KINGS, true, 0x1000000000000010},
        {Start, static_cast<PieceFilter>(0xFFFFFFCF), true, 0xFF000000000000FF},
        {Start, 0, true, 0},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", -1, true,
         0xFFFF00001000EFFF},
        {"8/8/8/8/8/8/8/K7 w", -1, true, 1},
        {"8/8/8/8/8/8/8/8 w - - 0 1", -1, true, 0},
        {"54/8/8/8/8/8/8/8 w", -1, true, 0},
        {"7/8/8/8/8/8/8/8 w", -1, false, 0},
        {"9/8/8/8/8/8/8/8 w", -1, false, 0},
        {"8/8/8/8/8/8/8 w", -1, false, 0},
        {"8/8/8/8/8/8/8/8/8 w", -1, true, 0},
        {"8/8/8/8/8/8/8/8w", -1, true, 0},
        {"_7/8/8/8/8/8/8/8 w", -1, true, 0x0100000000000000},
        {"_7/8/8/8/8/8/8/8 w", -1 & FEN_BLACK_MASK, true, 0},
        {"", -1, false, 0},
        // The text may end right after the placement (a pasted text has its end stripped).
        {"8/8/8/8/8/8/8/K7", -1, true, 1},
        {"8/8/8/8/8/8/8/K6", -1, false, 0},
        {"8/8/8/8/8/8/8/", -1, false, 0},
        {"8/8/8/8/8/8/8/8/", -1, true, 0},
        {"8/8/8 /8/8/8/8/8", -1, false, 0},
        {"71/8/8/8/8/8/8/8", -1, true, 0},
        {"7k1/8/8/8/8/8/8/8", -1, false, 0}, // 7 + k reaches 8, the 1 is then read as the '/'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " mask " + std::to_string(c.mask));
        const auto word = ReadFenPlacement(c.text, c.mask);
        ASSERT_EQ(word.has_value(), c.accepted);
        if (word) {
            EXPECT_EQ(*word, c.word);
        }
        // IsFenPlacement takes no filter, so it must give the same verdict whichever mask the row
        // has.
        EXPECT_EQ(IsFenPlacement(c.text), c.accepted);
    }
}

// Writes a placement for the given occupancy with a piece letter per set square.
std::string placementOf(Bitboard occupied, Bitboard white, std::uint64_t letters) {
    static const char pieces[] = "KPNBRQ";
    std::string text;
    // FEN lists rank 8 first and files from a to h, so ranks run down while s still counts from a1
    // = 0.
    for (int rank = 7; rank >= 0; --rank) {
        int run = 0;
        for (int file = 0; file < 8; ++file) {
            const int s = rank * 8 + file;
            if (!((occupied >> s) & 1)) {
                ++run;
                continue;
            }
            // A piece ends the run of empty squares, whose length must be written first: a lone
            // white pawn on e4 gives "4P3".
            if (run) text += static_cast<char>('0' + run);
            run = 0;
            // The remainder by 61 keeps the shift at 60 or less, within the word.
            const char p = pieces[(letters >> ((s * 3) % 61)) % 6];
            // In ASCII a small letter is its capital plus 32, and FEN writes Black's pieces small.
            text += (white >> s) & 1 ? p : static_cast<char>(p + 32);
        }
        if (run) text += static_cast<char>('0' + run);
        if (rank) text += '/';
    }
    return text;
}

TEST(Fen, RandomPlacementsReadBackTheirSquaresByColour) {
    const auto words = randomWords(3000, 41);
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
        // White is cut down to occupied squares; otherwise the colour checks below would expect
        // pieces that were never written.
        const Bitboard occupied = words[i], white = words[i + 1] & occupied;
        const std::string text =
            placementOf(occupied, white, words[i + 2]) + (i % 2 ? " w - - 0 1" : "");
        SCOPED_TRACE(text);
        // An optional without a value equals no word, so a refusal fails here as well.
        ASSERT_EQ(ReadFenPlacement(text, -1), occupied);
        ASSERT_EQ(ReadFenPlacement(text, -1 & FEN_WHITE_MASK), white);
        ASSERT_EQ(ReadFenPlacement(text, -1 & FEN_BLACK_MASK), occupied & ~white);
        ASSERT_EQ(ReadFenPlacement(text, 0), Bitboard{0});
    }
}

} // namespace
