#include "operations.h"

#include "arithmetic.h"
#include "attacks.h"
#include "bits.h"
#include "steps.h"
#include "transform.h"

#include <algorithm>
#include <array>

namespace {

using R = std::optional<Bitboard>;

// Wraps a function of the word alone, or of the word and the data type.
template <auto F>
R unary(Bitboard x, Bitboard, DataType t) {
    if constexpr (requires { F(x, t); })
        return F(x, t);
    else
        return F(x);
}

// Wraps a function of two words, with or without the data type.
template <auto F>
R binary(Bitboard x, Bitboard y, DataType t) {
    if constexpr (requires { F(x, y, t); })
        return F(x, y, t);
    else
        return F(x, y);
}

// Wraps a function of the word and a count 0-63.
template <auto F>
R counted(Bitboard x, Bitboard n, DataType) {
    return F(x, static_cast<int>(n & 63));
}

template <Bitboard Word>
R constant(Bitboard, Bitboard, DataType) {
    return Word;
}

constexpr Bitboard invertWord(Bitboard x) { return ~x; }
constexpr Bitboard andWords(Bitboard x, Bitboard y) { return x & y; }
constexpr Bitboard andNotWords(Bitboard x, Bitboard y) { return x & ~y; }
constexpr Bitboard orWords(Bitboard x, Bitboard y) { return x | y; }
constexpr Bitboard xorWords(Bitboard x, Bitboard y) { return x ^ y; }
constexpr Bitboard assignWord(Bitboard, Bitboard y) { return y; }

constexpr auto None = OperandKind::None;
constexpr auto Word = OperandKind::Word;
constexpr auto Count = OperandKind::Count;
constexpr auto Board = OperandKind::Board;

constexpr std::array Table = {
    WordOperation{"invert", "not", None, false, unary<invertWord>},
    WordOperation{"negate", "neg", None, true, unary<typedNegate>},
    WordOperation{"increment", "inc", None, true, unary<typedIncrement>},
    WordOperation{"decrement", "dec", None, true, unary<typedDecrement>},
    WordOperation{"reciprocal", "recip", None, false, unary<reciprocal>},
    WordOperation{"inttofloat", "", None, false, unary<intToFloat>},
    WordOperation{"floattoint", "", None, false, unary<floatToInt>},
    WordOperation{"shl1", "", None, false, unary<shiftLeft1>},
    WordOperation{"shr1", "", None, false, unary<shiftRight1>},
    WordOperation{"shl8", "", None, false, unary<shiftLeft8>},
    WordOperation{"shr8", "", None, false, unary<shiftRight8>},
    WordOperation{"flip", "", None, false, unary<flipVertical>},
    WordOperation{"mirror", "", None, false, unary<mirrorHorizontal>},
    WordOperation{"diagonal", "", None, false, unary<flipDiagonal>},
    WordOperation{"antidiagonal", "", None, false, unary<flipAntidiagonal>},
    WordOperation{"reverse", "", None, false, unary<reverseBits>},
    WordOperation{"clear", "", None, false, constant<0>},
    WordOperation{"setall", "", None, false, constant<~Bitboard{0}>},
    WordOperation{"pi", "", None, false, constant<PI_BITS>},
    WordOperation{"e", "", None, false, constant<E_BITS>},
    WordOperation{"assign", "", Word, false, binary<assignWord>},
    WordOperation{"add", "", Word, true, binary<typedAdd>},
    WordOperation{"sub", "", Word, true, binary<typedSub>},
    WordOperation{"mul", "", Word, true, binary<typedMul>},
    WordOperation{"mulh", "", Word, false, binary<mulHigh>},
    WordOperation{"div", "", Word, true, binary<typedDiv>},
    WordOperation{"mod", "", Word, true, binary<typedMod>},
    WordOperation{"and", "", Word, false, binary<andWords>},
    WordOperation{"andnot", "", Word, false, binary<andNotWords>},
    WordOperation{"or", "", Word, false, binary<orWords>},
    WordOperation{"xor", "", Word, false, binary<xorWords>},
    WordOperation{"lsb", "", None, false, unary<lowestBit>},
    WordOperation{"msb", "", None, false, unary<highestBit>},
    WordOperation{"north", "", None, false, unary<stepNorth>},
    WordOperation{"south", "", None, false, unary<stepSouth>},
    WordOperation{"east", "", None, false, unary<stepEast>},
    WordOperation{"west", "", None, false, unary<stepWest>},
    WordOperation{"northeast", "", None, false, unary<stepNorthEast>},
    WordOperation{"northwest", "", None, false, unary<stepNorthWest>},
    WordOperation{"southeast", "", None, false, unary<stepSouthEast>},
    WordOperation{"southwest", "", None, false, unary<stepSouthWest>},
    WordOperation{"nfill", "", None, false, unary<northFill>},
    WordOperation{"sfill", "", None, false, unary<southFill>},
    WordOperation{"filefill", "", None, false, unary<fileFill>},
    WordOperation{"knight", "", None, false, unary<KnightAttacks>},
    WordOperation{"king", "", None, false, unary<KingAttacks>},
    WordOperation{"wpawn", "", None, false, unary<WhitePawnAttacks>},
    WordOperation{"bpawn", "", None, false, unary<BlackPawnAttacks>},
    WordOperation{"rookmask", "", None, false, unary<RookMask>},
    WordOperation{"bishopmask", "", None, false, unary<BishopMask>},
    WordOperation{"shl", "", Count, false, counted<shiftLeftBy>},
    WordOperation{"shr", "", Count, false, counted<shiftRightBy>},
    WordOperation{"rol", "", Count, false, counted<rotateLeftBy>},
    WordOperation{"ror", "", Count, false, counted<rotateRightBy>},
    WordOperation{"pext", "", Board, false, binary<extractBits>},
    WordOperation{"pdep", "", Board, false, binary<depositBits>},
    WordOperation{"rook", "", Board, false, binary<RookAttacks>},
    WordOperation{"bishop", "", Board, false, binary<BishopAttacks>},
    WordOperation{"queen", "", Board, false, binary<QueenAttacks>},
};

} // namespace

std::span<const WordOperation> WordOperations() { return Table; }

const WordOperation* FindWordOperation(std::string_view name) {
    const auto it = std::find_if(Table.begin(), Table.end(), [&](const WordOperation& op) {
        return op.name == name || (!name.empty() && op.shortName == name);
    });
    return it == Table.end() ? nullptr : &*it;
}
