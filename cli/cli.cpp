#include "cli.h"

#include "formats.h"
#include "input.h"
#include "kinds.h"
#include "magic.h"
#include "print.h"

#include "engine/arithmetic.h"
#include "engine/display.h"
#include "engine/fen.h"
#include "engine/literal.h"
#include "engine/mapping.h"
#include "engine/operations.h"
#include "engine/squares.h"
#include "engine/text.h"
#include "engine/transform.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

namespace {

constexpr std::string_view Usage = R"(Usage: tavik-cli [OPTION]... [TEXT]...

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

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// Writes the names of the operations with that operand, wrapped as the rest of --help.
std::string operationNames(OperandKind kind) {
    std::string text, line = " ";
    for (const WordOperation& op : WordOperations()) {
        if (op.operand != kind) continue;
        if (line.size() + 1 + op.name.size() > 80) {
            text += line + "\n";
            line = " ";
        }
        line += " " + std::string(op.name);
    }
    return text + line + "\n";
}

std::string usage() {
    std::string shortNames;
    for (const WordOperation& op : WordOperations())
        if (!op.shortName.empty())
            shortNames += std::string(shortNames.empty() ? "" : ", ") + std::string(op.shortName);
    if (const auto comma = shortNames.rfind(", "); comma != std::string::npos)
        shortNames.replace(comma, 2, " and ");
    return std::string(Usage) + "Unary operations (no TEXT):\n" +
           operationNames(OperandKind::None) + "  (also " + shortNames + ")\n" +
           "Binary operations (TEXT is the second operand, read as the operand box reads a\n"
           "typed text under --type):\n" +
           operationNames(OperandKind::Word) + "With a count N from 0 to 63 (--op shl=3):\n" +
           operationNames(OperandKind::Count) +
           "With a mask or an occupancy TEXT, read as the inputs are (--op rook=0xFF00):\n" +
           operationNames(OperandKind::Board) + std::string(BoardOperations) +
           std::string(UsageEnd) + std::string(MagicUsage);
}

struct Step {
    const WordOperation* op = nullptr;
    std::string text;   // the operand's text, where the operation takes one
    Bitboard count = 0; // the operand of a count, read once
};

struct Options {
    DataType type = DT_INT64;
    FenPasteMode pieces = FPM_ALL;
    std::optional<PieceFilter> filter;
    int mapping = MAP_LERF;
    bool json = false;
    bool help = false;
    bool version = false;
    int format = -1;        // an index of FormatNames; the board without
    CliKind read = CK_NONE; // CK_SQUARES, CK_GRID or CK_LITERAL under --read
    std::optional<std::string> diff;
    std::optional<Bitboard> diffWord;
    std::optional<std::pair<int, int>> remap;
    std::vector<Step> steps;
    std::vector<std::string> inputs;
};

struct UsageError {
    std::string message;
};

template <std::size_t N>
int indexOf(const std::array<std::string_view, N>& names, std::string_view value, bool anyCase) {
    for (std::size_t i = 0; i < N; ++i)
        if (anyCase ? lower(names[i]) == lower(value) : names[i] == value)
            return static_cast<int>(i);
    return -1;
}

// Starts from every letter selected and takes away the kinds that the set leaves out, as
// the FEN toolbar's filter buttons do when they are toggled off.
PieceFilter filterFromLetters(std::string_view letters) {
    static constexpr std::array<std::pair<char, PieceFilter>, 6> kinds = {{
        {'K', FEN_KINGS},
        {'Q', FEN_QUEENS},
        {'R', FEN_ROOKS},
        {'B', FEN_BISHOPS},
        {'N', FEN_KNIGHTS},
        {'P', FEN_PAWNS},
    }};
    PieceFilter filter = -1;
    for (const auto& [letter, bits] : kinds)
        if (lower(letters).find(static_cast<char>(letter + 32)) == std::string::npos)
            filter &= ~bits;
    for (const char c : letters)
        if (std::none_of(kinds.begin(), kinds.end(),
                         [&](const auto& k) { return k.first == c || k.first + 32 == c; }))
            throw UsageError{"--filter takes the letters K Q R B N P, not '" + std::string(1, c) +
                             "'"};
    return filter;
}

Step parseStep(std::string_view value) {
    const std::size_t eq = value.find('=');
    const std::string typed = lower(value.substr(0, eq));
    const WordOperation* op = FindWordOperation(typed);
    if (!op) throw UsageError{"unknown operation '" + typed + "' (see --help)"};
    const std::string name(op->name);
    if (op->operand != OperandKind::None && eq == std::string_view::npos)
        throw UsageError{"operation '" + name + "' needs a second operand: --op " + name + "=TEXT"};
    if (op->operand == OperandKind::None && eq != std::string_view::npos)
        throw UsageError{"operation '" + name + "' takes no operand"};
    Step step{op, eq == std::string_view::npos ? std::string() : std::string(value.substr(eq + 1))};
    if (op->operand == OperandKind::Count) {
        const std::string& n = step.text;
        const bool digits =
            !n.empty() && n.size() <= 2 &&
            std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || std::stoi(n) > 63)
            throw UsageError{"operation '" + name + "' takes a count from 0 to 63, not '" + n +
                             "'"};
        step.count = static_cast<Bitboard>(std::stoi(n));
    }
    return step;
}

// A mapping by name (any case) or by its number 0-7.
int parseMapping(std::string_view value) {
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '7') return value[0] - '0';
    return indexOf(MappingNames, value, true);
}

std::pair<int, int> parseRemap(const std::string& value) {
    const std::size_t colon = value.find(':');
    const int from =
        colon == std::string::npos ? -1 : parseMapping(std::string_view(value).substr(0, colon));
    const int to =
        colon == std::string::npos ? -1 : parseMapping(std::string_view(value).substr(colon + 1));
    if (from < 0 || to < 0)
        throw UsageError{"--remap takes FROM:TO, two of LERF BERF LEFR BEFR LERBEF BERLEF LEFBER "
                         "BEFLER or 0-7, not '" +
                         value + "'"};
    return {from, to};
}

// Tells whether c, after a '-', can begin a number text: a digit, a '.', a hexadecimal
// letter ("-ff" reads as hexadecimal) or a blank. Any other '-' argument is an option.
bool canFollowMinus(char c) {
    return (c >= '0' && c <= '9') || c == '.' || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
           c == ' ' || c == '\t';
}

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            o.inputs.insert(o.inputs.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            args.end());
            break;
        }
        if (arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-' && !canFollowMinus(arg[1]))
            throw UsageError{"unknown option '" + arg + "' (see --help)"};
        if (arg.rfind("--", 0) != 0) {
            o.inputs.push_back(arg);
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        if (name == "--json" || name == "--help" || name == "--version") {
            if (eq != std::string::npos) throw UsageError{name + " takes no value"};
            (name == "--json" ? o.json : name == "--help" ? o.help : o.version) = true;
            continue;
        }
        std::string value;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            throw UsageError{name == "--type" || name == "--pieces" || name == "--filter" ||
                                     name == "--op" || name == "--mapping" || name == "--format" ||
                                     name == "--read" || name == "--diff" || name == "--remap"
                                 ? name + " needs a value"
                                 : "unknown option '" + name + "' (see --help)"};
        }
        if (name == "--type") {
            const int t = indexOf(TypeNames, value, true);
            if (t < 0)
                throw UsageError{"--type takes float, int64, simd32, simd16 or simd8, not '" +
                                 value + "'"};
            o.type = static_cast<DataType>(t);
        } else if (name == "--pieces") {
            static constexpr std::array<std::string_view, 4> modes = {"empty", "all", "white",
                                                                      "black"};
            const int m = indexOf(modes, value, true);
            if (m < 0)
                throw UsageError{"--pieces takes all, white, black or empty, not '" + value + "'"};
            o.pieces = static_cast<FenPasteMode>(m);
        } else if (name == "--filter") {
            o.filter = filterFromLetters(value);
        } else if (name == "--mapping") {
            o.mapping = parseMapping(value);
            if (o.mapping < 0)
                throw UsageError{"--mapping takes one of LERF BERF LEFR BEFR LERBEF BERLEF LEFBER "
                                 "BEFLER or 0-7, not '" +
                                 value + "'"};
        } else if (name == "--op") {
            o.steps.push_back(parseStep(value));
        } else if (name == "--format") {
            o.format = indexOf(FormatNames, value, true);
            if (o.format < 0)
                throw UsageError{"--format takes hex, c, rust, python, udec, bin, squares, "
                                 "indices, grid or svg, not '" +
                                 value + "'"};
        } else if (name == "--read") {
            const std::string v = lower(value);
            if (v != "squares" && v != "grid" && v != "literal")
                throw UsageError{"--read takes squares, grid or literal, not '" + value + "'"};
            o.read = v == "squares" ? CK_SQUARES : v == "grid" ? CK_GRID : CK_LITERAL;
        } else if (name == "--diff") {
            o.diff = value;
        } else if (name == "--remap") {
            if (o.remap) throw UsageError{"--remap is given twice; one remapping is done"};
            o.remap = parseRemap(value);
        } else {
            throw UsageError{"unknown option '" + name + "' (see --help)"};
        }
    }
    if (o.pieces == FPM_EMPTY && o.filter)
        throw UsageError{"--filter does not apply to --pieces empty, which takes every piece"};
    if (o.format >= 0 && o.json) throw UsageError{"--format and --json exclude each other"};
    if (o.format >= 0 && o.diff) throw UsageError{"--diff shows a board or JSON, not --format"};
    return o;
}

// The mask that the FEN reader gets: the filter, cut to one colour for white and black.
PieceFilter fenMask(const Options& o) {
    const PieceFilter filter = o.filter.value_or(-1);
    switch (o.pieces) {
    case FPM_WHITE: return filter & FEN_WHITE_MASK;
    case FPM_BLACK: return filter & FEN_BLACK_MASK;
    default: return filter;
    }
}

struct Reading {
    Bitboard word;
    CliKind kind;
};

// Reads a text as --read asks, or as a pasted text; for a text that --read rejects, the
// reason instead.
std::optional<Reading> readText(const std::string& input, const Options& o, std::string& why) {
    if (o.read == CK_LITERAL) {
        const LiteralReading r = ReadLiteral(input);
        if (r.word) return Reading{*r.word, CK_LITERAL};
        why = "'" + input + "' column " + std::to_string(r.column) + ": " + r.reason;
        return std::nullopt;
    }
    if (o.read == CK_SQUARES || o.read == CK_GRID) {
        const auto word = o.read == CK_SQUARES ? ReadSquareList(input) : ReadGrid(input);
        if (word) return Reading{*word, o.read};
        why = "'" + input + "' is not " +
              (o.read == CK_SQUARES ? "a list of squares such as \"a1 c3 h8\" or \"a1,c3,h8\""
                                    : "a grid of eight rows of eight 0 or 1, rank 8 first");
        return std::nullopt;
    }
    ParsedText parsed = ParseBitboardText(input, o.pieces == FPM_EMPTY ? -1 : fenMask(o), o.type);
    if (o.pieces == FPM_EMPTY && parsed.kind == PK_FEN) parsed.word = ~parsed.word;
    return Reading{parsed.word, KindOfParse(parsed.kind)};
}

// Prepares a text as the paste does. A literal must be read whole, so one that is longer
// than the paste keeps is refused instead of cut.
std::optional<std::string> prepare(std::string_view raw, std::size_t length, const Options& o,
                                   std::ostream& err) {
    if (o.read == CK_LITERAL && length > PASTE_LIMIT) {
        err << "tavik-cli: a literal of " << length << " bytes; at most " << PASTE_LIMIT
            << " are read\n";
        return std::nullopt;
    }
    return PreparePastedText(raw);
}

// Reads one input, applies the steps and prints the word: 0, 1 if a step failed, 2 if the
// text was rejected.
int process(const std::string& input, const Options& o, Output& out, std::ostream& err) {
    std::string why;
    const std::optional<Reading> read = readText(input, o, why);
    if (!read) {
        err << "tavik-cli: " << OneLine(why) << "\n";
        return 2;
    }
    Bitboard word = read->word;
    bool ok = true;
    for (const Step& step : o.steps) {
        Bitboard operand = 0;
        if (step.op->operand == OperandKind::Word) {
            operand = ParseBitboardText(step.text, -1, o.type).word;
        } else if (step.op->operand == OperandKind::Count) {
            operand = step.count;
        } else if (step.op->operand == OperandKind::Board) {
            // A mask or an occupancy is read as the inputs are, --read included.
            const std::string text = PreparePastedText(step.text);
            std::string rejected;
            const std::optional<Reading> board = readText(text, o, rejected);
            if (!board) {
                err << "tavik-cli: " << step.op->name << ": " << OneLine(rejected) << "\n";
                return 2;
            }
            operand = board->word;
        }
        if (const auto result = step.op->apply(word, operand, o.type)) {
            word = *result;
        } else {
            err << "tavik-cli: " << step.op->name << ": division by zero, word left unchanged\n";
            ok = false;
        }
    }
    if (o.remap) word = RemapWord(word, o.remap->first, o.remap->second);
    const Shown shown{input, read->kind, o.type, o.mapping};
    if (o.format >= 0) {
        out.add(FormatWord(static_cast<WordFormat>(o.format), word, o.type, o.mapping,
                           read->kind == CK_FEN ? input : ""));
        out.add('\n');
    } else if (o.json) {
        PrintJson(out, shown, word, o.diffWord);
    } else if (o.diff) {
        PrintDiff(out, shown, word, *o.diff, *o.diffWord);
    } else {
        PrintBoard(out, shown, word);
    }
    return ok ? 0 : 1;
}

} // namespace

int WriteFailure(std::ostream& err, int error) {
    err << "tavik-cli: cannot write the output: "
        << (error ? std::strerror(error) : "the stream refused it") << "\n";
    return 1;
}

std::string OneLineMessage(const std::string& message) { return OneLine(message); }

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    if (!args.empty() && args[0] == "magic")
        return RunMagic(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    Options o;
    try {
        o = parseOptions(args);
    } catch (const UsageError& e) {
        err << "tavik-cli: " << OneLine(e.message) << "\n";
        return 2;
    }
    if (o.help || o.version) {
        errno = 0;
        if (o.help)
            out << usage();
        else
            out << "tavik-cli " TAVIK_VERSION "\n";
        out.flush();
        return out ? 0 : WriteFailure(err, errno);
    }
    if (o.diff) {
        const auto prepared = prepare(*o.diff, o.diff->size(), o, err);
        if (!prepared) return 2;
        o.diff = *prepared;
        std::string why;
        const auto other = readText(*o.diff, o, why);
        if (!other) {
            err << "tavik-cli: --diff: " << OneLine(why) << "\n";
            return 2;
        }
        o.diffWord = other->word;
    }
    int status = 0;
    bool written = false, failed = false;
    // Several lines of output per word are kept apart by an empty line, between the
    // outputs that were written.
    const bool separated = !o.json && (o.format < 0 || o.format == WF_GRID || o.format == WF_SVG);
    Output text;
    const auto one = [&](std::string_view raw, std::size_t length) {
        if (failed) return;
        const auto input = prepare(raw, length, o, err);
        if (!input) {
            status = std::max(status, 2);
            return;
        }
        text.clear();
        if (separated && written) text.add('\n');
        const int result = process(*input, o, text, err);
        status = std::max(status, result);
        if (result == 2) return; // a rejected text writes nothing, not even the separator
        errno = 0;
        text.writeTo(out);
        written = true;
        if (!out) {
            status = WriteFailure(err, errno);
            failed = true;
        }
    };
    // Keeps one more byte than a paste, so that a literal's reading can tell a text that
    // is too long from one that fits.
    LineReader lines(in, PASTE_LIMIT + 1);
    InputLine line;
    std::string rows;
    int count = 0;
    const auto readInput = [&]() {
        const auto readFailure = [&] {
            if (lines.error().empty()) return false;
            if (!failed) err << "tavik-cli: cannot read the input: " << lines.error() << "\n";
            status = std::max(status, 1);
            failed = true;
            return true;
        };
        if (o.read != CK_GRID) {
            while (!failed && lines.next(line))
                one(line.kept, line.length);
            readFailure();
            return;
        }
        // Eight lines of a grid make one text; each keeps what the paste could read of it.
        while (!failed && lines.next(line)) {
            if (line.blank) continue;
            rows.append(line.kept.substr(0, PASTE_LIMIT));
            rows += '\n';
            if (++count == 8) {
                one(rows, rows.size());
                rows.clear();
                count = 0;
            }
        }
        if (!readFailure() && count > 0) one(rows, rows.size());
        rows.clear();
        count = 0;
    };
    if (o.inputs.empty()) readInput();
    for (const auto& input : o.inputs) {
        if (input == "-")
            readInput();
        else
            one(input, input.size());
    }
    errno = 0;
    out.flush();
    if (!failed && !out) status = WriteFailure(err, errno);
    return status;
}
