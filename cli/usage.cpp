/*
 * Builds the --help text by joining fixed passages with lists of operation names. The lists come
 * from WordOperations(), which is walked once for the short names and once for each operand kind,
 * so an operation added to that table under a kind listed here appears without an edit. The
 * passages are written by hand: what they say of options, readings, JSON fields and exit statuses
 * has to be changed together with the code that does it. Nothing is cached, and each call to
 * Usage() builds the whole string again.
 */
#include "usage.h"

#include "engine/operations.h"

#include <string_view>

namespace {

// A raw literal, so each line break and blank is printed as it stands here, and the descriptions
// line up only because continuation lines are indented by hand. The text may hold quotes and
// parentheses freely, but a closing parenthesis directly followed by a double quote would end the
// literal early. The blank line at its end is part of the text and separates the options from the
// first operation list. The --type names repeat TypeNames in print.h, and the mapping names stand
// in the order of their numbers 0 to 7, so neither list can be reordered for looks.
constexpr std::string_view UsageHead = R"(Usage: tavik-cli [OPTION]... [TEXT]...

Reads each TEXT (or, without TEXT, each line of standard input; a TEXT - reads
standard input at its place) as the board window reads a pasted text: 0x-prefixed
hexadecimal, a FEN piece placement, a number with a '.' (double), a text ending in h
or holding a letter a-f (hexadecimal), and otherwise a decimal integer (a double
under --type float): up to 18446744073709551615 unsigned, down to
-9223372036854775808 with a '-', saturating beyond. Trailing blanks, tabs and line
breaks are removed first, and only the first 8191 bytes count, of lines of any
length. Prints the resulting word.

Options:
  --type T        float, int64 (default), simd32, simd16 or simd8: how plain digits
                  are read, how the arithmetic operations work and which lanes show
  --pieces P      all (default), white, black or empty: which squares of a FEN
                  placement are set; empty sets the squares without a piece
  --filter SET    the piece kinds taken from a FEN placement, a set of the letters
                  K Q R B N P (both colours of each); default all six
  --op NAME[=TEXT]
                  applies an operation to the word; repeatable, applied in order
  --mapping M     LERF (default), BERF, LEFR, BEFR, LERBEF, BERLEF, LEFBER or BEFLER:
                  where each square is drawn (the top row is the board's top row);
                  or their numbers 0-7 in this order
  --json          prints one JSON object per input instead of the board
  --format F      prints each word as hex (0x...), c (0x...ULL), rust (0x..._u64),
                  python (0x... in lower case), udec (unsigned decimal), bin (0b and
                  64 binary digits), squares (the set squares, a1 first: "a1 c3 h8"),
                  indices (the set bits' indices, ascending: "0 18 63"), grid (eight
                  lines of 0/1, rank 8 first) or svg (the board window's drawing under
                  --mapping and --type, a standalone SVG file per word)
  --read R        reads each TEXT as squares ("a1 c3 h8", "a1,c3,h8", "A1 C3"), as a
                  grid (eight rows of eight 0/1, rank 8 first; from standard input,
                  eight lines make one word and blank lines are skipped) or as a
                  literal (a source-code constant expression, read whole or refused);
                  any other text is an error
  --diff TEXT     compares each word with TEXT, read as the inputs are: the board shows
                  + only in the word, - only in TEXT, * in both, with their counts;
                  under --json adds the fields other, only_input, only_other and both
  --remap FROM:TO turns each word into the one whose squares, drawn under mapping TO,
                  fill the cells that its squares fill under FROM (mapping names or
                  the numbers 0-7 in the order of --mapping); after the operations;
                  given once
  --help, -h      prints this text
  --version       prints the name and version
  --              ends the options; every later argument is a TEXT

)";

// Tells what the operations on squares do; follows the operation lists.
constexpr std::string_view BoardOperations =
    R"(lsb and msb keep the lowest or the highest set bit. north, south, east, west,
northeast, northwest, southeast and southwest step every set square one square
(a1 is bit 0, h1 bit 7; nothing wraps from the h-file to the a-file or back).
nfill, sfill and filefill fill north, south or both ways, the set squares kept.
knight, king, wpawn and bpawn (pawn captures) give the union of the attacks of
every set square; rook, bishop and queen those of sliders on every set square,
blocked by the squares of TEXT (a blocker is attacked). rookmask and bishopmask
give the relevant-occupancy masks (each ray without its last square). pext and
pdep extract and deposit the bits under the mask TEXT, as the BMI2 instructions.
)";

// Ends --help: the magic-number subcommand.
constexpr std::string_view MagicUsage = R"(
Magic numbers (tavik-cli magic --help tells more):
  tavik-cli magic rook|bishop SQUARE MAGIC [--shift N] [--json]
  tavik-cli magic rook|bishop SQUARE|all --find [--seed N] [--tries N] [--json]
)";

// Follows the operation lists, which are drawn from the engine's table.
constexpr std::string_view UsageEnd =
    R"(Names are case-insensitive. Division or remainder by zero under an integer type
reports an error, leaves the word unchanged and makes the exit status 1.

Literals (--read literal): 0x, 0b, 0o and C's leading-0 octal and decimal, with
' or _ between digits; the suffixes u l ul ll ull i64 u64 ui64 _u64 (any case, ll
or LL but not mixed); C64(x) U64(x) UINT64_C(x) uint64_t(x) Bitboard(x) and
(uint64_t)x; a1..h8 (the square's bit, a1 = bit 0), fileA..fileH and rank1..rank8
(any case, FILE_A too); ~ ! * + - << >> & ^ | and parentheses with C's precedence,
modulo 2^64 (-- and ++ are errors, as in C: write - -1). A literal beyond 64 bits,
a shift count outside 0-63, any other character and an empty text
are errors that name the text and the column.

What each reading makes of common forms:
  TEXT                   default             --read literal
  18446462598732840960   0xFFFF000000000000  0xFFFF000000000000
  -1                     0xFFFFFFFFFFFFFFFF  0xFFFFFFFFFFFFFFFF
  0b1010                 0x00000000000B1010  0x000000000000000A
  0xFFFF_0000            0x000000000000FFFF  0x00000000FFFF0000
  C64(0xFF)              0x0000000000000C64  0x00000000000000FF
  017                    0x0000000000000011  0x000000000000000F
  ffh                    0x00000000000000FF  error
  1.5                    0x3FF8000000000000  error
  e4                     0x00000000000000E4  0x0000000010000000
  1 << 63                0x0000000000000001  0x8000000000000000

JSON fields (one object per line; fields are only ever added): input, kind (none,
hex, decimal, double, fen, squares, grid, literal), type, hex, bits, decimal
(signed), unsigned, double (printf %.20g), lanes (signed values as strings, lane 0
= least significant first; empty under float). Every 64-bit value is a string.

Exit status: 0 success, 1 an operation failed or the output could not be written,
2 bad usage or a TEXT that --read rejects.

Examples:
  tavik-cli --op shl8 0x00000000000000FF
  echo 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' | tavik-cli --pieces white --json
  tavik-cli --read squares --format c 'e1 d8'
  tavik-cli --read literal --format indices 'C64(0x81) << 56 | rank1'
  tavik-cli --remap LERF:BERF --format squares 0xFF
)";

// Writes the names of the operations with that operand, wrapped as the rest of --help.
std::string operationNames(OperandKind kind) {
    // text collects the finished lines and line the one being filled. A line starts as a single
    // blank and each name brings another before it, so the first name is indented by two blanks
    // and the later ones are one blank apart.
    std::string text, line = " ";
    for (const WordOperation& op : WordOperations()) {
        // Names keep the table's order within their kind; nothing is sorted here.
        if (op.operand != kind) continue;
        // The 1 counts the blank that goes before the name, so a line may reach exactly 80
        // characters: at 74, a name of 5 letters still fits (74 + 1 + 5 = 80), while one of 6
        // would make 81 and starts a new line.
        if (line.size() + 1 + op.name.size() > 80) {
            text += line + "\n";
            line = " ";
        }
        line += " " + std::string(op.name);
    }
    // The last line is still in line when the loop ends, so it is added here. The result therefore
    // ends in a line break even for a kind without operations, which gives a line of one blank,
    // and the caller can put the next heading right after it.
    return text + line + "\n";
}

} // namespace

std::string Usage() {
    std::string shortNames;
    // Walks the whole table without looking at the operand kind, so a short name given to any
    // operation joins this one list. The separator is written before each name but the first,
    // which leaves none at the end to remove.
    for (const WordOperation& op : WordOperations())
        if (!op.shortName.empty())
            shortNames += std::string(shortNames.empty() ? "" : ", ") + std::string(op.shortName);
    // Turns the last separator into a word: "a, b, c" becomes "a, b and c". A single name holds no
    // separator, so rfind returns npos and the text stays as it is. This relies on no short name
    // containing a comma and a blank.
    if (const auto comma = shortNames.rfind(", "); comma != std::string::npos)
        shortNames.replace(comma, 2, " and ");
    // The order matters to the reader: BoardOperations explains names from the list just before
    // it, and MagicUsage comes last, its literal opening with the line break that sets it apart
    // from the examples. Each operand kind needs its own heading and call here; operations of a
    // kind without one would be left out of the help with no error. The constants are converted to
    // std::string so that each + joins strings.
    return std::string(UsageHead) + "Unary operations (no TEXT):\n" +
           operationNames(OperandKind::None) + "  (also " + shortNames + ")\n" +
           "Binary operations (TEXT is the second operand, read as the operand box reads a\n"
           "typed text under --type):\n" +
           operationNames(OperandKind::Word) + "With a count N from 0 to 63 (--op shl=3):\n" +
           operationNames(OperandKind::Count) +
           "With a mask or an occupancy TEXT, read as the inputs are (--op rook=0xFF00):\n" +
           operationNames(OperandKind::Board) + std::string(BoardOperations) +
           std::string(UsageEnd) + std::string(MagicUsage);
}
