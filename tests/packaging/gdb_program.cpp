// The program that the debugger commands are tried on: it stops in a frame that holds a
// position as an engine keeps one (arrays, a std::array, a std::bitset, a base class, a
// nested state, members that are not 64-bit words) and attack sets, named as the manual
// page's examples name them.
#include <array>
#include <bitset>
#include <cstdint>

using Bitboard = std::uint64_t;

enum Colour { WHITE, BLACK };
enum PieceType { PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING, PIECE_TYPES };

struct StateInfo {
    Bitboard checkers;
    int rule50;
};

struct Board {
    Bitboard occupied;
};

struct Position : Board {
    Bitboard pieces[2];
    Bitboard byType[PIECE_TYPES];
    std::array<Bitboard, 2> pinned;
    std::bitset<64> castling;
    StateInfo st;
    Colour sideToMove;
};

// Kept out of line so that a breakpoint in it stops with pos, prev and attacks in scope.
__attribute__((noinline)) Bitboard inspect(const Position* pos, Bitboard attacks,
                                           const Position& prev) {
    Bitboard targets = attacks & ~pos->pieces[WHITE];
    std::bitset<100> wide(targets);
    Bitboard moved[2] = {pos->pieces[WHITE] ^ prev.pieces[WHITE],
                         pos->pieces[BLACK] ^ prev.pieces[BLACK]};
    return targets ^ moved[0] ^ moved[1] ^ wide.count(); // the debuggers stop here
}

int main() {
    const Position start{{0xFFFF00000000FFFFull},
                         {0x000000000000FFFFull, 0xFFFF000000000000ull},
                         {0x00FF00000000FF00ull, 0x4200000000000042ull, 0x2400000000000024ull,
                          0x8100000000000081ull, 0x0800000000000008ull, 0x1000000000000010ull},
                         {0x10ull, 0x1000000000000000ull},
                         std::bitset<64>(0x8100000000000081ull),
                         {0, 3},
                         WHITE};
    Position now = start;
    now.pieces[WHITE] = 0x000000001000EFFFull;
    now.byType[PAWN] = 0x00FF00001000EF00ull;
    now.occupied = 0xFFFF00001000EFFFull;
    return inspect(&now, 0x0000FF0000000000ull, start) == 0 ? 0 : 1;
}
