// Magic numbers of the sliders: the check of a magic over every occupancy of a square's
// mask, the way an engine indexes its table, and a seeded search for one.
#pragma once

#include "types.h"

#include <cstdint>
#include <optional>

enum class Slider : int { Rook, Bishop };

Bitboard SliderMask(Slider slider, int square);
Bitboard SliderAttacks(Slider slider, int square, Bitboard occupied);

// The shifts that a check takes: a table of 2^1 up to 2^20 entries, eight times what the
// largest mask (12 bits) needs.
inline constexpr int MagicShiftMin = 44, MagicShiftMax = 63;

// The index of an occupancy as an engine computes it.
constexpr std::uint64_t MagicIndex(Bitboard occupied, Bitboard mask, Bitboard magic, int shift) {
    return ((occupied & mask) * magic) >> shift;
}

struct MagicCheck {
    Bitboard mask = 0;
    int bits = 0;              // of the mask
    int shift = 0;             // MagicShiftMin to MagicShiftMax
    std::uint64_t entries = 0; // the table's size, 2^(64 - shift)
    // Up to the first destructive collision, or over every subset where there is none:
    std::uint64_t used = 0;         // entries that some occupancy reaches
    std::uint64_t constructive = 0; // occupancies that share an entry and its attack set
    bool usable = true;
    // The first destructive collision: two occupancies with other attack sets, one index.
    Bitboard occupancy[2] = {0, 0};
    Bitboard attacks[2] = {0, 0};
    std::uint64_t index = 0;
};

// Checks magic over every subset of the square's mask (shift must lie in the range above).
MagicCheck CheckMagic(Slider slider, int square, Bitboard magic, int shift);

// The shift an engine takes by default: 64 minus the mask's bit count.
int DefaultMagicShift(Slider slider, int square);

// Searches sparse random candidates for a magic with the default shift; the same seed and
// square give the same magic. Nothing if none of `tries` candidates works.
std::optional<Bitboard> FindMagic(Slider slider, int square, std::uint64_t seed,
                                  std::uint64_t tries);
