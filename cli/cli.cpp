/*
 * Turns an argument list into output on the given streams and an exit status: 0 for success, 1 for
 * a failed step, read or write, 2 for a rejected option or text. RunCli hands a leading "magic" to
 * RunMagic; otherwise parseOptions fills one Options value that the later stages only read, apart
 * from the --diff text and word, which RunCli prepares before the first input. Each input then
 * passes through prepare, readText, the --op steps in command order, the remapping and one
 * printer. The output of an input is collected in a buffer first, so a rejected text leaves no
 * partial output.
 */
#include "cli.h"

#include "formats.h"
#include "input.h"
#include "kinds.h"
#include "magic.h"
#include "print.h"
#include "usage.h"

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

// Changes ASCII letters only, whatever the locale: 'A' (65) becomes 'a' (97), and bytes of UTF-8
// sequences stay as they are.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// One --op of the command line. The text of a word or board operand is kept unread, because
// --type, --read or --pieces may still follow it among the arguments; process reads it once all
// options are known.
struct Step {
    const WordOperation* op = nullptr;
    std::string text;   // the operand's text, where the operation takes one
    Bitboard count = 0; // the operand of a count, read once
};

struct Options {
    DataType type = DT_INT64;
    FenPasteMode pieces = FPM_ALL;
    // Empty when --filter is absent, which parseOptions must tell from a filter that selects every
    // letter when it checks --pieces empty.
    std::optional<PieceFilter> filter;
    int mapping = MAP_LERF;
    bool json = false;
    bool help = false;
    bool version = false;
    int format = -1;        // an index of FormatNames; the board without
    CliKind read = CK_NONE; // CK_SQUARES, CK_GRID or CK_LITERAL under --read
    std::optional<std::string> diff;
    // Set by RunCli from the text in diff, not by parseOptions; process dereferences it whenever
    // diff is set.
    std::optional<Bitboard> diffWord;
    std::optional<std::pair<int, int>> remap;
    std::vector<Step> steps;
    std::vector<std::string> inputs;
};

// Thrown by the parsing helpers and caught in RunCli around parseOptions alone, so code that runs
// after the parsing must report its errors by return value.
struct UsageError {
    std::string message;
};

// Returns the position of value in names, or -1. Callers cast the position to an enumeration, so
// the order of such an array must follow the enumerators' values.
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
    // All bits set stands for every letter selected. "KQ" then clears the bits of rooks, bishops,
    // knights and pawns, and an empty text clears all six kinds.
    PieceFilter filter = -1;
    for (const auto& [letter, bits] : kinds)
        if (lower(letters).find(static_cast<char>(letter + 32)) == std::string::npos)
            filter &= ~bits;
    // The loop above passes over letters it does not know, so they are refused here. Either case
    // and repeated letters are accepted.
    for (const char c : letters)
        if (std::none_of(kinds.begin(), kinds.end(),
                         [&](const auto& k) { return k.first == c || k.first + 32 == c; }))
            throw UsageError{"--filter takes the letters K Q R B N P, not '" + std::string(1, c) +
                             "'"};
    return filter;
}

Step parseStep(std::string_view value) {
    // Splits at the first '=', so an operand may itself contain one. Without any '=', eq is npos
    // and the substr below takes the whole value as the name.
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
        // At most two digits keep std::stoi within its range, so it cannot throw: "07" gives 7,
        // "064" fails on its length and "64" on its value.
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

// Without a colon both sides become -1 and end in the same error as an unknown name. "LERF:1"
// passes, since each side may be a name or a number on its own.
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
        // All that follows is input, even texts that begin with "--". A lone "-" among them still
        // stands for the input stream, because RunCli compares the text itself.
        if (arg == "--") {
            o.inputs.insert(o.inputs.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            args.end());
            break;
        }
        if (arg == "-h") {
            o.help = true;
            continue;
        }
        // "-x" is refused here, while "-ff", "-1" and a lone "-" go on to become inputs. Arguments
        // that begin with "--" are left to the code below.
        if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-' && !canFollowMinus(arg[1]))
            throw UsageError{"unknown option '" + arg + "' (see --help)"};
        if (arg.rfind("--", 0) != 0) {
            o.inputs.push_back(arg);
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        // The flags are handled before a value is fetched; otherwise "--json e4" would swallow the
        // input that follows.
        if (name == "--json" || name == "--help" || name == "--version") {
            if (eq != std::string::npos) throw UsageError{name + " takes no value"};
            (name == "--json" ? o.json : name == "--help" ? o.help : o.version) = true;
            continue;
        }
        std::string value;
        // With '=', only the first one separates: "--op=NAME=TEXT" gives the value "NAME=TEXT".
        // Without it the next argument is the value, even if it begins with '-', and the increment
        // keeps it from being read again as an input.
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
            // The position found becomes the FenPasteMode, so these names must stay in the order
            // of its enumerators.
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
    // These checks wait until the loop is done, so that they hold in whatever order the options
    // were given.
    if (o.pieces == FPM_EMPTY && o.filter)
        throw UsageError{"--filter does not apply to --pieces empty, which takes every piece"};
    if (o.format >= 0 && o.json) throw UsageError{"--format and --json exclude each other"};
    if (o.format >= 0 && o.diff) throw UsageError{"--diff shows a board or JSON, not --format"};
    return o;
}

// The mask that the FEN reader gets: the filter, cut to one colour for white and black.
PieceFilter fenMask(const Options& o) {
    // With no filter the mask is -1, which the colour masks below cut to exactly their own bits. A
    // given filter is intersected with the colour, so "--pieces white --filter P" leaves the white
    // pawns.
    const PieceFilter filter = o.filter.value_or(-1);
    switch (o.pieces) {
    case FPM_WHITE: return filter & FEN_WHITE_MASK;
    case FPM_BLACK: return filter & FEN_BLACK_MASK;
    default: return filter;
    }
}

// The kind travels with the word, because the printers are told it and FormatWord receives the
// input text only when that was a FEN.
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
    // Without --read no text is rejected here. For --pieces empty the reader takes every piece and
    // the occupied squares are then complemented: 0xFFFF00000000FFFF becomes 0x0000FFFFFFFF0000.
    // Only a FEN is turned round this way; a number keeps its value.
    ParsedText parsed = ParseBitboardText(input, o.pieces == FPM_EMPTY ? -1 : fenMask(o), o.type);
    if (o.pieces == FPM_EMPTY && parsed.kind == PK_FEN) parsed.word = ~parsed.word;
    return Reading{parsed.word, KindOfParse(parsed.kind)};
}

// Prepares a text as the paste does. A literal must be read whole, so one that is longer
// than the paste keeps is refused instead of cut.
std::optional<std::string> prepare(std::string_view raw, std::size_t length, const Options& o,
                                   std::ostream& err) {
    // Tests the length of the whole text, since raw may already have been cut by the line reader.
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
    // A step that fails leaves the word as it was and the following steps still run; the word is
    // printed and the status is 1.
    for (const Step& step : o.steps) {
        Bitboard operand = 0;
        if (step.op->operand == OperandKind::Word) {
            // Unlike a board operand, a word operand ignores --read, --pieces and --filter: it is
            // parsed as a pasted text with every piece selected.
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
    // The remapping comes after all steps, so the operations work on the word as it was read.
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

// The error is the caller's errno, which must be set to 0 before the write, or an older error
// would be reported as the cause. With 0 the message names the stream instead.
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
    // Reached only after the whole command line was accepted, so a wrong option beside --help
    // still gives 2. With both flags the help is printed.
    if (o.help || o.version) {
        errno = 0;
        if (o.help)
            out << Usage();
        else
            out << "tavik-cli " TAVIK_VERSION "\n";
        out.flush();
        return out ? 0 : WriteFailure(err, errno);
    }
    // The text is read once, under the same --read, --pieces and --type as the inputs, and before
    // them, so a bad one ends the run without output. A "-" has no special meaning here.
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
    // Results are merged with std::max, so a good input does not hide an earlier rejected one.
    int status = 0;
    bool written = false, failed = false;
    // Several lines of output per word are kept apart by an empty line, between the
    // outputs that were written.
    const bool separated = !o.json && (o.format < 0 || o.format == WF_GRID || o.format == WF_SVG);
    Output text;
    // The length is that of the text before any cut, which prepare needs to refuse an overlong
    // literal. Once failed is set, the remaining inputs are skipped.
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
        // Must be asked after the loop, since next ends it both at the end of the input and on an
        // error. The message is left out if a failed write has already been reported.
        const auto readFailure = [&] {
            if (lines.error().empty()) return false;
            if (!failed) err << "tavik-cli: cannot read the input: " << lines.error() << "\n";
            status = std::max(status, 1);
            failed = true;
            return true;
        };
        if (o.read != CK_GRID) {
            // Each line is an input of its own, blank ones included, unlike in the grid reading
            // below.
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
        // Rows left at the end are handed on as they are: ten rows give one text of eight and one
        // of two. After a read error they are dropped.
        if (!readFailure() && count > 0) one(rows, rows.size());
        // A further "-" calls this again, so it must start without rows from the last call.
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
    // Buffered output may fail only when it is flushed, so the stream is checked once more, unless
    // a failure was already reported.
    errno = 0;
    out.flush();
    if (!failed && !out) status = WriteFailure(err, errno);
    return status;
}
