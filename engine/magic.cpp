#include "magic.h"

#include "attacks.h"

#include <bit>
#include <vector>

namespace {

Bitboard squareBit(int square) { return Bitboard{1} << square; }

// The occupancies of the mask and their attack sets, enumerated once per square by the
// carry-rippler step (subset - mask) & mask.
struct Subsets {
    std::vector<Bitboard> occupancy, attacks;
    Subsets(Slider slider, int square, Bitboard mask) {
        occupancy.reserve(std::size_t{1} << std::popcount(mask));
        attacks.reserve(occupancy.capacity());
        Bitboard subset = 0;
        do {
            occupancy.push_back(subset);
            attacks.push_back(SliderAttacks(slider, square, subset));
            subset = (subset - mask) & mask;
        } while (subset);
    }
};

// One table of attack sets with a generation stamp per entry, so that a new candidate
// starts from an empty table without clearing it.
class Table {
public:
    explicit Table(std::size_t size) : attacks_(size), stamp_(size, 0) {}
    void next() { ++generation_; }
    // Stores the attack set at index: 1 for a new entry, 0 for the same set, -1 for another.
    int put(std::uint64_t index, Bitboard attacks) {
        if (stamp_[index] != generation_) {
            stamp_[index] = generation_;
            attacks_[index] = attacks;
            return 1;
        }
        return attacks_[index] == attacks ? 0 : -1;
    }
    Bitboard at(std::uint64_t index) const { return attacks_[index]; }

private:
    std::vector<Bitboard> attacks_;
    std::vector<std::uint32_t> stamp_;
    std::uint32_t generation_ = 1;
};

// Steps a splitmix64 state: a small generator whose sequence is fixed for a seed.
std::uint64_t nextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

} // namespace

Bitboard SliderMask(Slider slider, int square) {
    return slider == Slider::Rook ? RookMask(squareBit(square)) : BishopMask(squareBit(square));
}

Bitboard SliderAttacks(Slider slider, int square, Bitboard occupied) {
    return slider == Slider::Rook ? RookAttacks(squareBit(square), occupied)
                                  : BishopAttacks(squareBit(square), occupied);
}

int DefaultMagicShift(Slider slider, int square) {
    return 64 - std::popcount(SliderMask(slider, square));
}

MagicCheck CheckMagic(Slider slider, int square, Bitboard magic, int shift) {
    MagicCheck check;
    check.mask = SliderMask(slider, square);
    check.bits = std::popcount(check.mask);
    check.shift = shift;
    check.entries = std::uint64_t{1} << (64 - shift);
    const Subsets subsets(slider, square, check.mask);
    Table table(check.entries);
    for (std::size_t i = 0; i < subsets.occupancy.size(); ++i) {
        const Bitboard occupied = subsets.occupancy[i];
        const std::uint64_t index = MagicIndex(occupied, check.mask, magic, shift);
        const int stored = table.put(index, subsets.attacks[i]);
        if (stored == 1) {
            ++check.used;
        } else if (stored == 0) {
            ++check.constructive;
        } else {
            // The entry's first occupancy is found again, once, rather than kept for all.
            std::size_t j = 0;
            while (MagicIndex(subsets.occupancy[j], check.mask, magic, shift) != index)
                ++j;
            check.usable = false;
            check.occupancy[0] = subsets.occupancy[j];
            check.attacks[0] = table.at(index);
            check.occupancy[1] = occupied;
            check.attacks[1] = subsets.attacks[i];
            check.index = index;
            break;
        }
    }
    return check;
}

std::optional<Bitboard> FindMagic(Slider slider, int square, std::uint64_t seed,
                                  std::uint64_t tries) {
    const Bitboard mask = SliderMask(slider, square);
    const int shift = 64 - std::popcount(mask);
    const Subsets subsets(slider, square, mask);
    Table table(std::size_t{1} << (64 - shift));
    std::uint64_t state =
        seed ^ (std::uint64_t(square) << 56) ^ (slider == Slider::Rook ? 0 : 0x5B15B15B15B15B15);
    for (std::uint64_t t = 0; t < tries; ++t) {
        // Sparse candidates work far more often; a product that leaves the top byte nearly
        // empty spreads too few mask bits into the index to be worth checking.
        const Bitboard magic = nextRandom(state) & nextRandom(state) & nextRandom(state);
        if (std::popcount((mask * magic) & 0xFF00000000000000) < 6) continue;
        table.next();
        bool ok = true;
        for (std::size_t i = 0; ok && i < subsets.occupancy.size(); ++i)
            ok = table.put(MagicIndex(subsets.occupancy[i], mask, magic, shift),
                           subsets.attacks[i]) >= 0;
        if (ok) return magic;
    }
    return std::nullopt;
}
