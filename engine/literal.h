// The strict reader of source-code literals and constant expressions, as chess programs
// write their masks: C, C++ and Rust integer literals, the usual 64-bit wrappers, square,
// file and rank names, and the integer operators with C precedence, modulo 2^64.
#pragma once

#include "types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct LiteralReading {
    std::optional<Bitboard> word; // empty when the text is not a literal expression
    std::size_t column = 0;       // the 1-based column of the fault
    std::string reason;           // what is wrong there, in a few words
};

// Reads the whole text or nothing:
//  - literals: 0x hexadecimal, 0b binary, 0o octal, a leading 0 for octal as in C, and
//    decimal, with ' or _ between two digits, and an integer suffix in any case (u, l, ul,
//    lu, ll, ull, llu, i64, u64, ui64, and u64, i64, usize, isize after an optional _);
//  - names in any case: a1 to h8 (the square's single bit, a1 = bit 0), fileA to fileH
//    and rank1 to rank8, an underscore allowed after file or rank;
//  - wrappers C64(x), U64(x), UINT64_C(x), uint64_t(x), Bitboard(x), and the casts
//    (uint64_t), (unsigned long long), (U64) and (Bitboard) before an operand;
//  - the operators ~ ! unary - and +, *, binary + and -, << and >>, &, ^, | and parentheses.
// A literal beyond 64 bits, a shift count outside 0-63, a character that does not belong
// and an empty text are faults.
LiteralReading ReadLiteral(std::string_view text);
