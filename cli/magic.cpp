/*
 * Checks a given magic multiplier for a rook or bishop square, or searches for one, and prints the
 * result as text or JSON. RunMagic turns the arguments into a Request through parse, which throws
 * Usage on bad input, so nothing reaches the output stream before the whole request is known to be
 * valid. A check then goes through CheckMagic and printCheck; a search goes through find, which
 * prints a bare number, a checked magic or all 64. The arithmetic is the engine's; here are only
 * the rules of the command line, the output forms and the exit status.
 */
#include "magic.h"

#include "cli.h"

#include "engine/magic.h"
#include "engine/squares.h"
#include "engine/text.h"

#include <cerrno>
#include <charconv>
#include <optional>
#include <ostream>
#include <string_view>

namespace {

// The defaults and the shift range are written out by hand here, so a change to Request's initial
// values or to MagicShiftMin and MagicShiftMax has to be repeated in this text.
constexpr std::string_view MagicHelp =
    R"(Usage: tavik-cli magic rook|bishop SQUARE MAGIC [--shift N] [--json]
       tavik-cli magic rook|bishop SQUARE|all --find [--seed N] [--tries N] [--json]

Checks MAGIC for a rook or a bishop on SQUARE (a1-h8 or 0-63) as an engine indexes its
table, ((occupancy & mask) * MAGIC) >> shift, over every subset of the square's mask:
prints the mask, its bits, the shift, the table size, the entries used, the constructive
collisions (occupancies that share an entry and their attack set) and the verdict, or
the first destructive collision (two occupancies with other attack sets at one index).
MAGIC is read as the board window reads a pasted text (0x... is hexadecimal); a text
without a digit is refused. Piece and square names are read in any case.

Options:
  --shift N       the shift, 44-63; by default 64 minus the mask's bit count
  --find          searches a magic with the default shift instead; SQUARE may be all,
                  which prints the 64 magics as a C array, a1 first
  --seed N        with --find, the search's seed (default 1): the same seed finds the
                  same magics
  --tries N       with --find, candidates tried per square before giving up (default
                  10000000)
  --json          prints one JSON object; 64-bit values are hexadecimal strings
  --help, -h      prints this text

Exit status: 0 a usable or a found magic, 1 a magic that is not usable or none found
within --tries, 2 bad usage.
)";

// What parse guarantees when help is false: without find, magic holds a value and square is 0-63;
// with find, magic and shift are both empty and square may be -1.
struct Request {
    Slider slider = Slider::Rook;
    int square = -1; // -1: all
    std::optional<Bitboard> magic;
    // Empty means the default shift of the square; parse also uses the emptiness to notice a
    // second --shift.
    std::optional<int> shift;
    bool find = false, json = false, help = false;
    std::uint64_t seed = 1, tries = 10'000'000;
};

// Thrown by parse and parseSquare and caught in RunMagic, which adds the program's name. The
// message may quote raw argument text, so it has to pass through OneLineMessage before printing.
struct Usage {
    std::string message;
};

// Needs a square of 0-63, with a1 as 0: 28 gives file 28 & 7 = 4, 'e', and rank 28 >> 3 = 3, '4',
// so "e4". The -1 that stands for all must not get here.
std::string squareName(int square) {
    return {static_cast<char>('a' + (square & 7)), static_cast<char>('1' + (square >> 3))};
}

// Reads the whole text as an unsigned decimal or 0x number. The prefix is cut off first because
// from_chars does not accept it. Signs, blanks, trailing characters, a lone "0x" and values beyond
// 64 bits all give nullopt.
std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    const int base = text.starts_with("0x") || text.starts_with("0X") ? 16 : 10;
    if (base == 16) text.remove_prefix(2);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Changes ASCII letters only, whatever the locale. It works on a copy, so messages can still quote
// the argument as typed.
std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return text;
}

// Returns 0-63, or -1 for all; parse decides later whether all is allowed. A number is tried
// before a name, so "28", "0x1c" and "E4" (3 * 8 + 4) all give 28.
int parseSquare(const std::string& text) {
    if (lower(text) == "all") return -1;
    if (const auto n = number(text); n && *n < 64) return static_cast<int>(*n);
    if (text.size() == 2) {
        // Setting bit 0x20 maps 'A'-'H' to 'a'-'h', and no other character lands in that range
        // that was not there already.
        const char file = static_cast<char>(text[0] | 0x20), rank = text[1];
        if (file >= 'a' && file <= 'h' && rank >= '1' && rank <= '8')
            return (rank - '1') * 8 + (file - 'a');
    }
    throw Usage{"magic: SQUARE is a1-h8, 0-63 or all, not '" + text + "'"};
}

Request parse(const std::vector<std::string>& args) {
    Request r;
    std::vector<std::string> positional;
    bool searchOption = false; // --seed or --tries, which only a search takes
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            r.help = true;
        } else if (a == "--find") {
            r.find = true;
        } else if (a == "--json") {
            r.json = true;
        } else if (a == "--seed" || a == "--tries" || a == "--shift") {
            if (a == "--shift" && r.shift) throw Usage{"magic: --shift is given twice"};
            if (i + 1 == args.size()) throw Usage{"magic: " + a + " needs a value"};
            // Only noted here, since --find may still follow; the check comes after the loop.
            searchOption = searchOption || a != "--shift";
            // The increment consumes the value, so it is never taken for an option or a
            // positional. The reference a still names the option in the messages below.
            const auto n = number(args[++i]);
            if (!n) throw Usage{"magic: " + a + " takes a number, not '" + args[i] + "'"};
            if (a == "--seed") {
                r.seed = *n;
            } else if (a == "--tries") {
                r.tries = *n;
            } else {
                if (*n < MagicShiftMin || *n > MagicShiftMax)
                    throw Usage{"magic: --shift takes 44-63, not '" + args[i] + "'"};
                r.shift = static_cast<int>(*n);
            }
        } else if (a.starts_with("--")) {
            throw Usage{"magic: unknown option '" + a + "' (see tavik-cli magic --help)"};
        } else {
            positional.push_back(a);
        }
    }
    // Help needs no positionals, so it returns before they are counted; a bad option anywhere in
    // the arguments has already thrown.
    if (r.help) return r;
    // This count must come before positional is indexed below.
    if (positional.size() != (r.find ? 2u : 3u))
        throw Usage{r.find ? "magic: --find takes rook|bishop SQUARE"
                           : "magic: takes rook|bishop SQUARE MAGIC, or --find"};
    const std::string piece = lower(positional[0]);
    if (piece != "rook" && piece != "bishop")
        throw Usage{"magic: the piece is rook or bishop, not '" + positional[0] + "'"};
    r.slider = piece == "rook" ? Slider::Rook : Slider::Bishop;
    r.square = parseSquare(positional[1]);
    if (r.find && r.shift) throw Usage{"magic: --find takes the default shift, not --shift"};
    if (!r.find && r.square < 0) throw Usage{"magic: all needs --find"};
    if (!r.find && searchOption) throw Usage{"magic: --seed and --tries need --find"};
    if (!r.find) {
        const std::string text = PreparePastedText(positional[2]);
        const ParsedText magic = ParseBitboardText(text, -1, DT_INT64);
        // The reading makes 0 of a text without digits; a magic is refused instead.
        const std::string_view digits = std::string_view(text).substr(
            magic.kind == PK_HEX && text.size() > 1 && text[0] == '0' && (text[1] | 0x20) == 'x'
                ? 2
                : 0);
        // A 0x prefix is skipped above because its 0 would count as a digit: "0x" alone leaves
        // nothing to find and is refused.
        const bool anyDigit =
            digits.find_first_of(magic.kind == PK_HEX ? "0123456789abcdefABCDEF" : "0123456789") !=
            std::string_view::npos;
        if ((magic.kind != PK_HEX && magic.kind != PK_DECIMAL) || !anyDigit)
            throw Usage{"magic: MAGIC is a hexadecimal or decimal number, not '" + positional[2] +
                        "'"};
        r.magic = magic.word;
    }
    return r;
}

std::string hex(Bitboard word) { return FormatBitboardHex(word); }

std::string_view pieceName(Slider s) { return s == Slider::Rook ? "rook" : "bishop"; }

// The usable flag selects which fields of the check are shown: the usage counts if it is set, else
// the two colliding occupancies with their attacks. The square must be a single one, not -1.
void printCheck(std::ostream& out, const Request& r, Bitboard magic, const MagicCheck& c) {
    if (r.json) {
        // The 64-bit words are quoted because many JSON readers hold numbers as doubles, which are
        // exact only up to 2^53.
        out << "{\"piece\":\"" << pieceName(r.slider) << "\",\"square\":\"" << squareName(r.square)
            << "\",\"magic\":\"" << hex(magic) << "\",\"mask\":\"" << hex(c.mask)
            << "\",\"bits\":" << c.bits << ",\"shift\":" << c.shift
            << ",\"table_size\":" << c.entries << ",\"usable\":" << (c.usable ? "true" : "false");
        if (c.usable) {
            out << ",\"entries_used\":" << c.used
                << ",\"constructive_collisions\":" << c.constructive;
        } else {
            out << ",\"collision\":{\"index\":" << c.index << ",\"occupancies\":[\""
                << hex(c.occupancy[0]) << "\",\"" << hex(c.occupancy[1]) << "\"],\"attacks\":[\""
                << hex(c.attacks[0]) << "\",\"" << hex(c.attacks[1]) << "\"]}";
        }
        out << "}\n";
        return;
    }
    out << pieceName(r.slider) << " " << squareName(r.square) << ", magic " << hex(magic) << "\n"
        << "mask: " << hex(c.mask) << " (" << FormatSquareList(c.mask) << ")\n"
        << "bits: " << c.bits << "\nshift: " << c.shift << "\ntable size: " << c.entries << "\n";
    if (c.usable) {
        out << "entries used: " << c.used << "\nconstructive collisions: " << c.constructive
            << "\nverdict: usable\n";
        return;
    }
    out << "destructive collision at index " << c.index << ":\n";
    for (int k = 0; k < 2; ++k)
        out << "  occupancy " << hex(c.occupancy[k]) << " attacks " << hex(c.attacks[k]) << "\n";
    out << "verdict: not usable\n";
}

// Prints the 64 magics of a search as a C array, four to a line, or as JSON.
void printAll(std::ostream& out, const Request& r, const std::vector<Bitboard>& magics) {
    // magics must hold 64 entries indexed by square, as find collects them for all.
    const std::string name = r.slider == Slider::Rook ? "RookMagics" : "BishopMagics";
    if (r.json) {
        out << "{\"piece\":\"" << pieceName(r.slider) << "\",\"seed\":\"" << r.seed
            << "\",\"magics\":[";
        for (std::size_t s = 0; s < 64; ++s)
            out << (s ? "," : "") << "\"" << hex(magics[s]) << "\"";
        out << "],\"shifts\":[";
        for (int s = 0; s < 64; ++s)
            out << (s ? "," : "") << DefaultMagicShift(r.slider, s);
        out << "]}\n";
        return;
    }
    out << "// " << pieceName(r.slider) << " magics, a1 first (tavik-cli magic "
        << pieceName(r.slider) << " all --find --seed " << r.seed
        << "); shift each by 64 minus its mask's bits\n"
        << "const uint64_t " << name << "[64] = {\n";
    for (std::size_t s = 0; s < 64; ++s)
        out << (s % 4 == 0 ? "    " : " ") << hex(magics[s]) << "ULL," << (s % 4 == 3 ? "\n" : "");
    out << "};\n";
}

// Collects every magic before printing, so a square without one gives status 1 and a message on
// err, with no partial array on out.
int find(const Request& r, std::ostream& out, std::ostream& err) {
    std::vector<Bitboard> magics;
    // Runs over 0 to 63 for all, or just once for a single square: 28 gives the range 28 to 29.
    for (int s = r.square < 0 ? 0 : r.square; s < (r.square < 0 ? 64 : r.square + 1); ++s) {
        const auto magic = FindMagic(r.slider, s, r.seed, r.tries);
        if (!magic) {
            err << "tavik-cli: magic: no " << pieceName(r.slider) << " magic for " << squareName(s)
                << " in " << r.tries << " tries\n";
            return 1;
        }
        magics.push_back(*magic);
    }
    if (r.square < 0) {
        printAll(out, r, magics);
    } else if (r.json) {
        // The search yields only the number, so the check is run on it to fill in the mask, counts
        // and table size.
        printCheck(
            out, r, magics[0],
            CheckMagic(r.slider, r.square, magics[0], DefaultMagicShift(r.slider, r.square)));
    } else {
        out << hex(magics[0]) << "\n";
    }
    return 0;
}

} // namespace

// Returns 2 for bad usage, 1 for an unusable magic, a failed search or a failed write, and
// otherwise 0.
int RunMagic(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Request r;
    try {
        r = parse(args);
    } catch (const Usage& u) {
        err << "tavik-cli: " << OneLineMessage(u.message) << "\n";
        return 2;
    }
    int status = 0;
    // Cleared so that an old error is not reported as the reason if writing fails below.
    errno = 0;
    if (r.help) {
        out << MagicHelp;
    } else if (r.find) {
        status = find(r, out, err);
    } else {
        // parse has ensured a magic and a single square on this branch, so both can be used
        // unchecked.
        const int shift = r.shift.value_or(DefaultMagicShift(r.slider, r.square));
        const MagicCheck check = CheckMagic(r.slider, r.square, *r.magic, shift);
        printCheck(out, r, *r.magic, check);
        status = check.usable ? 0 : 1;
    }
    // Buffered output may fail only when flushed, so the stream is tested afterwards; a failed
    // write replaces the status of the check or search.
    out.flush();
    return out ? status : WriteFailure(err, errno);
}
