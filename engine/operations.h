// The one list of the operations on a word: the board window's commands, tavik-cli's --op
// names, its completion and the tests' expectations are all drawn from it.
#pragma once

#include "types.h"

#include <optional>
#include <span>
#include <string_view>

// What an operation takes beside the word.
enum class OperandKind : int {
    None,  // a unary operation or a constant
    Word,  // a second word, the operand box's or --op NAME=TEXT's
    Count, // a count 0-63, --op NAME=N
    Board, // a mask or an occupancy, --op NAME=TEXT read as the inputs are
};

// Applies an operation: the operand is 0 where the kind is None; no value means the
// operation has no result (integer division by zero), and the word stays as it was.
using OperationFunction = std::optional<Bitboard> (*)(Bitboard word, Bitboard operand,
                                                      DataType type);

struct WordOperation {
    std::string_view name;      // lower case, as tavik-cli takes it
    std::string_view shortName; // tavik-cli's short name, or empty
    OperandKind operand;
    bool typed; // the data type changes the result
    OperationFunction apply;
};

// Every operation, in the order --help lists them.
std::span<const WordOperation> WordOperations();

// The operation of that exact name or short name (lower case), or nullptr.
const WordOperation* FindWordOperation(std::string_view name);
