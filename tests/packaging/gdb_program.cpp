// The program that the debugger command is tried on: it stops in a frame that holds a
// position and an attack set, named as the manual page's examples name them.
#include <cstdint>

enum Colour { WHITE, BLACK };

struct Position {
    std::uint64_t pieces[2];
};

// Kept out of line so that a breakpoint on it stops with pos and attacks in scope.
__attribute__((noinline)) std::uint64_t inspect(const Position* pos, std::uint64_t attacks) {
    return pos->pieces[WHITE] & attacks;
}

int main() {
    const Position start{{0x000000000000FFFFull, 0xFFFF000000000000ull}};
    return inspect(&start, 0x0000FF0000000000ull) == 0 ? 0 : 1;
}
