#include "cli.h"

#include "formats.h"

#include "engine/arithmetic.h"
#include "engine/display.h"
#include "engine/fen.h"
#include "engine/mapping.h"
#include "engine/squares.h"
#include "engine/text.h"
#include "engine/transform.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

namespace {

constexpr std::string_view Usage = R"(Usage: tavik-cli [OPTION]... [TEXT]...

Reads each TEXT (or, without TEXT, each line of standard input) as the board window
reads a pasted text: 0x-prefixed hexadecimal, a FEN piece placement, a number with a
'.' (double), a text ending in h or holding a letter a-f (hexadecimal), and otherwise a
decimal integer (a double under --type float). Trailing blanks, tabs and line breaks
are removed first, and only the first 8191 bytes count. Prints the resulting word.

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
                  where each square is drawn (the top row is the board's top row)
  --json          prints one JSON object per input instead of the board
  --format F      prints each word as hex (0x...), c (0x...ULL), rust (0x..._u64),
                  python (0x... in lower case), squares (the set squares, a1 first:
                  "a1 c3 h8"), grid (eight lines of 0/1, rank 8 first) or svg (the board
                  window's drawing under --mapping and --type, a standalone SVG file
                  per word)
  --read R        reads each TEXT as squares ("a1 c3 h8", "a1,c3,h8", "A1 C3") or as a
                  grid (eight rows of eight 0/1, rank 8 first; from standard input, eight
                  lines make one word and blank lines are skipped); any other text is an
                  error
  --diff TEXT     compares each word with TEXT, read as the inputs are: the board shows
                  + only in the word, - only in TEXT, * in both, with their counts;
                  under --json adds the fields other, only_input, only_other and both
  --remap FROM:TO turns each word into the one whose squares, drawn under mapping TO,
                  fill the cells that its squares fill under FROM (mapping names or
                  the numbers 0-7 in the order of --mapping); after the operations
  --help          prints this text
  --              ends the options; every later argument is a TEXT

Unary operations (no TEXT):
  invert negate increment decrement reciprocal inttofloat floattoint
  shl1 shr1 shl8 shr8 flip mirror diagonal antidiagonal reverse clear setall pi e
  (also inc, dec, neg, not and recip)
Binary operations (TEXT is the second operand, read as the operand box reads a
typed text under --type):
  assign add sub mul mulh div mod and andnot or xor
Names are case-insensitive. Division or remainder by zero under an integer type
reports an error, leaves the word unchanged and makes the exit status 1.

JSON fields: input, kind (none, hex, decimal, double, fen), type, hex, bits,
decimal (signed), double (printf %.20g), lanes (signed values, lane 0 = least
significant first; empty under float).

Exit status: 0 success, 1 an operation failed, 2 bad usage or a TEXT that --read
rejects.
Examples:
  tavik-cli --op shl8 0x00000000000000FF
  echo 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' | tavik-cli --pieces white --json
  tavik-cli --read squares --format c 'e1 d8'
  tavik-cli --remap LERF:BERF --format squares 0xFF
)";

constexpr std::array<std::string_view, 5> TypeNames = {"float", "int64", "simd32", "simd16",
                                                       "simd8"};
// The kinds after PK_FEN are those of the texts that --read takes.
constexpr std::array<std::string_view, 7> KindNames = {"none", "hex",     "decimal", "double",
                                                       "fen",  "squares", "grid"};
constexpr ParseKind PK_SQUARES = static_cast<ParseKind>(5), PK_GRID = static_cast<ParseKind>(6);

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

struct Operation {
    std::string_view name;
    std::function<Bitboard(Bitboard, DataType)> unary;                           // or
    std::function<std::optional<Bitboard>(Bitboard, Bitboard, DataType)> binary; // this
};

std::optional<Bitboard> always(Bitboard v) { return v; }

const std::vector<Operation>& operations() {
    static const std::vector<Operation> table = {
        {"invert", [](Bitboard x, DataType) { return ~x; }, {}},
        {"negate", typedNegate, {}},
        {"increment", typedIncrement, {}},
        {"decrement", typedDecrement, {}},
        {"reciprocal", [](Bitboard x, DataType) { return reciprocal(x); }, {}},
        {"inttofloat", [](Bitboard x, DataType) { return intToFloat(x); }, {}},
        {"floattoint", [](Bitboard x, DataType) { return floatToInt(x); }, {}},
        {"shl1", [](Bitboard x, DataType) { return shiftLeft1(x); }, {}},
        {"shr1", [](Bitboard x, DataType) { return shiftRight1(x); }, {}},
        {"shl8", [](Bitboard x, DataType) { return shiftLeft8(x); }, {}},
        {"shr8", [](Bitboard x, DataType) { return shiftRight8(x); }, {}},
        {"flip", [](Bitboard x, DataType) { return flipVertical(x); }, {}},
        {"mirror", [](Bitboard x, DataType) { return mirrorHorizontal(x); }, {}},
        {"diagonal", [](Bitboard x, DataType) { return flipDiagonal(x); }, {}},
        {"antidiagonal", [](Bitboard x, DataType) { return flipAntidiagonal(x); }, {}},
        {"reverse", [](Bitboard x, DataType) { return reverseBits(x); }, {}},
        {"clear", [](Bitboard, DataType) { return Bitboard{0}; }, {}},
        {"setall", [](Bitboard, DataType) { return ~Bitboard{0}; }, {}},
        {"pi", [](Bitboard, DataType) { return PI_BITS; }, {}},
        {"e", [](Bitboard, DataType) { return E_BITS; }, {}},
        {"assign", {}, [](Bitboard, Bitboard y, DataType) { return always(y); }},
        {"add", {}, [](Bitboard x, Bitboard y, DataType t) { return always(typedAdd(x, y, t)); }},
        {"sub", {}, [](Bitboard x, Bitboard y, DataType t) { return always(typedSub(x, y, t)); }},
        {"mul", {}, [](Bitboard x, Bitboard y, DataType t) { return always(typedMul(x, y, t)); }},
        {"mulh", {}, [](Bitboard x, Bitboard y, DataType) { return always(mulHigh(x, y)); }},
        {"div", {}, typedDiv},
        {"mod", {}, typedMod},
        {"and", {}, [](Bitboard x, Bitboard y, DataType) { return always(x & y); }},
        {"andnot", {}, [](Bitboard x, Bitboard y, DataType) { return always(x & ~y); }},
        {"or", {}, [](Bitboard x, Bitboard y, DataType) { return always(x | y); }},
        {"xor", {}, [](Bitboard x, Bitboard y, DataType) { return always(x ^ y); }},
    };
    return table;
}

struct Step {
    const Operation* op = nullptr;
    std::string text; // the second operand's text of a binary operation
};

struct Options {
    DataType type = DT_INT64;
    FenPasteMode pieces = FPM_ALL;
    std::optional<PieceFilter> filter;
    int mapping = MAP_LERF;
    bool json = false;
    bool help = false;
    int format = -1;          // an index of FormatNames; the board without
    ParseKind read = PK_NONE; // PK_SQUARES or PK_GRID under --read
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

// Short names that chess programmers type.
std::string canonicalName(std::string name) {
    static const std::pair<std::string_view, std::string_view> aliases[] = {
        {"inc", "increment"}, {"dec", "decrement"},    {"neg", "negate"},
        {"not", "invert"},    {"recip", "reciprocal"},
    };
    for (const auto& [alias, full] : aliases)
        if (name == alias) return std::string(full);
    return name;
}

Step parseStep(std::string_view value) {
    const std::size_t eq = value.find('=');
    const std::string name = canonicalName(lower(value.substr(0, eq)));
    const auto& table = operations();
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const Operation& op) { return op.name == name; });
    if (it == table.end()) throw UsageError{"unknown operation '" + name + "' (see --help)"};
    if (it->binary && eq == std::string_view::npos)
        throw UsageError{"operation '" + name + "' needs a second operand: --op " + name + "=TEXT"};
    if (it->unary && eq != std::string_view::npos)
        throw UsageError{"operation '" + name + "' takes no operand"};
    return {&*it, eq == std::string_view::npos ? std::string() : std::string(value.substr(eq + 1))};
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

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            o.inputs.insert(o.inputs.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            args.end());
            break;
        }
        if (arg.rfind("--", 0) != 0) {
            o.inputs.push_back(arg);
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        if (name == "--json" || name == "--help") {
            if (eq != std::string::npos) throw UsageError{name + " takes no value"};
            (name == "--json" ? o.json : o.help) = true;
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
            o.mapping = indexOf(MappingNames, value, true);
            if (o.mapping < 0)
                throw UsageError{"--mapping takes one of LERF BERF LEFR BEFR LERBEF BERLEF LEFBER "
                                 "BEFLER, not '" +
                                 value + "'"};
        } else if (name == "--op") {
            o.steps.push_back(parseStep(value));
        } else if (name == "--format") {
            o.format = indexOf(FormatNames, value, true);
            if (o.format < 0)
                throw UsageError{
                    "--format takes hex, c, rust, python, squares, grid or svg, not '" + value +
                    "'"};
        } else if (name == "--read") {
            const std::string v = lower(value);
            if (v != "squares" && v != "grid")
                throw UsageError{"--read takes squares or grid, not '" + value + "'"};
            o.read = v == "squares" ? PK_SQUARES : PK_GRID;
        } else if (name == "--diff") {
            o.diff = value;
        } else if (name == "--remap") {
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

// Collects one output's bytes, so that each board or JSON line reaches the stream in one
// write; the storage is kept from one output to the next.
class Output {
public:
    void clear() { text_.clear(); }
    void add(std::string_view s) { text_.append(s); }
    void add(char c) { text_.push_back(c); }
    // Gives writer room for `most` characters; it returns the end of what it wrote.
    template <typename Writer>
    void add(std::size_t most, Writer writer) {
        const std::size_t at = text_.size();
        text_.resize(at + most);
        text_.resize(static_cast<std::size_t>(writer(text_.data() + at) - text_.data()));
    }
    void writeTo(std::ostream& out) const {
        out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
    }

private:
    std::string text_;
};

void addJsonString(Output& out, std::string_view s) {
    out.add('"');
    std::size_t plain = 0; // the start of the run of bytes that need no escape
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') continue;
        out.add(s.substr(plain, i - plain));
        plain = i + 1;
        if (c == '"' || c == '\\') {
            out.add('\\');
            out.add(s[i]);
        } else {
            // Bytes outside printable ASCII are written as the code points of the same
            // value, so the output is valid JSON whatever the input's encoding.
            static constexpr std::string_view hex = "0123456789abcdef";
            out.add("\\u00");
            out.add(hex[c >> 4]);
            out.add(hex[c & 15]);
        }
    }
    out.add(s.substr(plain));
    out.add('"');
}

// Places the lane panel's texts beside the rows that hold their lanes.
std::array<std::string, 8> laneColumn(Bitboard word, DataType type) {
    std::array<std::string, 8> rows;
    auto texts = LanePanelTexts(word, type);
    const std::size_t n = texts.size();
    for (std::size_t k = 0; k < n; ++k)
        rows[n == 1 ? 0 : k * 8 / n + (n == 2 ? 1 : 0)] = std::move(texts[k]);
    return rows;
}

void printBoard(Output& out, const std::string& input, const ParsedText& parsed, Bitboard word,
                const Options& o) {
    std::array<int, 64> squareOfCell{};
    for (int s = 0; s < 64; ++s)
        squareOfCell[static_cast<std::size_t>(MapSquareToCell(o.mapping, s))] = s;
    const auto lanes = laneColumn(word, o.type);
    out.add("input: ");
    out.add(input);
    out.add(" (");
    out.add(KindNames[static_cast<std::size_t>(parsed.kind)]);
    out.add(", ");
    out.add(TypeNames[static_cast<std::size_t>(o.type)]);
    out.add(", ");
    out.add(MappingNames[static_cast<std::size_t>(o.mapping)]);
    out.add(")\n");
    out.add(TOP_LINE_MAX, [&](char* p) { return WriteTopLine(p, word); });
    out.add("\n    a b c d e f g h\n");
    for (int row = 0; row < 8; ++row) {
        char line[20] = {static_cast<char>('8' - row), ' ', ' '};
        for (int column = 0; column < 8; ++column) {
            const int cell = (7 - row) * 8 + column;
            const int s = squareOfCell[static_cast<std::size_t>(cell)];
            line[3 + 2 * column] = ' ';
            line[4 + 2 * column] = ((word >> s) & 1) ? 'X' : '.';
        }
        out.add(std::string_view(line, 19));
        if (!lanes[static_cast<std::size_t>(row)].empty()) {
            out.add("   ");
            out.add(lanes[static_cast<std::size_t>(row)]);
        }
        out.add('\n');
    }
    if (parsed.kind == PK_FEN && input.size() > 8) {
        out.add("Fen: ");
        out.add(input);
        out.add('\n');
    }
}

void printJson(Output& out, const std::string& input, const ParsedText& parsed, Bitboard word,
               const Options& o) {
    out.add("{\"input\":");
    addJsonString(out, input);
    out.add(",\"kind\":\"");
    out.add(KindNames[static_cast<std::size_t>(parsed.kind)]);
    out.add("\",\"type\":\"");
    out.add(TypeNames[static_cast<std::size_t>(o.type)]);
    out.add("\",\"hex\":\"");
    out.add(HEX_TEXT_SIZE, [&](char* p) { return WriteBitboardHex(p, word); });
    out.add("\",\"bits\":");
    out.add(2, [&](char* p) { return std::to_chars(p, p + 2, popCount(word)).ptr; });
    out.add(",\"decimal\":\"");
    out.add(DECIMAL_TEXT_MAX, [&](char* p) { return WriteSignedDecimal(p, word); });
    // The double's text is all printable ASCII, so it needs no escapes.
    out.add("\",\"double\":\"");
    out.add(DOUBLE_TEXT_MAX, [&](char* p) { return WriteDoubleG20(p, asDouble(word)); });
    out.add("\",\"lanes\":[");
    const auto lanes = LaneValues(word, o.type);
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        if (i) out.add(',');
        out.add(DECIMAL_TEXT_MAX,
                [&](char* p) { return std::to_chars(p, p + DECIMAL_TEXT_MAX, lanes[i]).ptr; });
    }
    out.add("]}\n");
}

// Reads a text as --read asks, or as a pasted text; nothing if --read rejects it.
std::optional<ParsedText> readText(const std::string& input, const Options& o) {
    if (o.read == PK_SQUARES || o.read == PK_GRID) {
        const auto word = o.read == PK_SQUARES ? ReadSquareList(input) : ReadGrid(input);
        if (!word) return std::nullopt;
        return ParsedText{*word, o.read};
    }
    ParsedText parsed = ParseBitboardText(input, o.pieces == FPM_EMPTY ? -1 : fenMask(o), o.type);
    if (o.pieces == FPM_EMPTY && parsed.kind == PK_FEN) parsed.word = ~parsed.word;
    return parsed;
}

// Writes control characters of a message as escapes, so that every message stays one line
// whatever text of the user's it quotes.
std::string oneLine(const std::string& message) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string line;
    for (const char c : message) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\n')
            line += "\\n";
        else if (u == '\r')
            line += "\\r";
        else if (u == '\t')
            line += "\\t";
        else if (u < 0x20 || u == 0x7F)
            line += std::string("\\x") + Hex[u >> 4] + Hex[u & 15];
        else
            line += c;
    }
    return line;
}

std::string rejection(const std::string& input, const Options& o) {
    return "'" + input + "' is not " +
           (o.read == PK_SQUARES ? "a list of squares such as \"a1 c3 h8\" or \"a1,c3,h8\""
                                 : "a grid of eight rows of eight 0 or 1, rank 8 first");
}

void printDiffJson(Output& out, const std::string& input, const ParsedText& parsed, Bitboard word,
                   const Options& o);
void printDiff(Output& out, const std::string& input, const ParsedText& parsed, Bitboard word,
               const Options& o);

// Reads one input, applies the steps and prints the word: 0, 1 if a step failed, 2 if the
// text was rejected.
int process(const std::string& raw, const Options& o, Output& out, std::ostream& err) {
    const std::string input = PreparePastedText(raw);
    const std::optional<ParsedText> read = readText(input, o);
    if (!read) {
        err << "tavik-cli: " << oneLine(rejection(input, o)) << "\n";
        return 2;
    }
    const ParsedText& parsed = *read;
    Bitboard word = parsed.word;
    bool ok = true;
    for (const Step& step : o.steps) {
        if (step.op->unary) {
            word = step.op->unary(word, o.type);
            continue;
        }
        const Bitboard operand = ParseBitboardText(step.text, -1, o.type).word;
        if (const auto result = step.op->binary(word, operand, o.type)) {
            word = *result;
        } else {
            err << "tavik-cli: " << step.op->name << ": division by zero, word left unchanged\n";
            ok = false;
        }
    }
    if (o.remap) word = RemapWord(word, o.remap->first, o.remap->second);
    if (o.format >= 0) {
        out.add(FormatWord(static_cast<WordFormat>(o.format), word, o.type, o.mapping,
                           parsed.kind == PK_FEN ? input : ""));
        out.add('\n');
    } else if (o.diff) {
        (o.json ? printDiffJson : printDiff)(out, input, parsed, word, o);
    } else if (o.json) {
        printJson(out, input, parsed, word, o);
    } else {
        printBoard(out, input, parsed, word, o);
    }
    return ok ? 0 : 1;
}

// The JSON object of the word with the other word and the three sets of squares added.
void printDiffJson(Output& out, const std::string& input, const ParsedText& parsed, Bitboard word,
                   const Options& o) {
    Output object;
    printJson(object, input, parsed, word, o);
    std::ostringstream bytes;
    object.writeTo(bytes);
    std::string text = bytes.str();
    text.resize(text.size() - 2); // the closing brace and the line break
    const Bitboard other = *o.diffWord;
    out.add(text + ",\"other\":\"" + FormatBitboardHex(other) + "\",\"only_input\":\"" +
            FormatBitboardHex(word & ~other) + "\",\"only_other\":\"" +
            FormatBitboardHex(other & ~word) + "\",\"both\":\"" + FormatBitboardHex(word & other) +
            "\"}\n");
}

void printDiff(Output& out, const std::string& input, const ParsedText& parsed, Bitboard word,
               const Options& o) {
    const std::string header =
        "input: " + input + " (" + std::string(KindNames[static_cast<std::size_t>(parsed.kind)]) +
        ", " + std::string(TypeNames[static_cast<std::size_t>(o.type)]) + ", " +
        std::string(MappingNames[static_cast<std::size_t>(o.mapping)]) + ")\nother: " + *o.diff +
        "\n";
    std::ostringstream board;
    PrintDiffBoard(board, header, word, *o.diffWord, o.mapping);
    out.add(board.str());
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    Options o;
    try {
        o = parseOptions(args);
    } catch (const UsageError& e) {
        err << "tavik-cli: " << oneLine(e.message) << "\n";
        return 2;
    }
    if (o.help) {
        out << Usage;
        return 0;
    }
    if (o.diff) {
        o.diff = PreparePastedText(*o.diff);
        const auto other = readText(*o.diff, o);
        if (!other) {
            err << "tavik-cli: --diff: " << oneLine(rejection(*o.diff, o)) << "\n";
            return 2;
        }
        o.diffWord = other->word;
    }
    int status = 0;
    bool first = true;
    // Several lines of output per word are kept apart by an empty line.
    const bool separated = !o.json && (o.format < 0 || o.format == WF_GRID || o.format == WF_SVG);
    Output text;
    const auto one = [&](const std::string& input) {
        text.clear();
        if (separated && !first) text.add('\n');
        first = false;
        status = std::max(status, process(input, o, text, err));
        text.writeTo(out);
    };
    if (!o.inputs.empty()) {
        for (const auto& input : o.inputs)
            one(input);
    } else if (o.read == PK_GRID) {
        std::string rows;
        int count = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            rows += line + "\n";
            if (++count == 8) {
                one(rows);
                rows.clear();
                count = 0;
            }
        }
        if (count > 0) one(rows);
    } else {
        for (std::string line; std::getline(in, line);)
            one(line);
    }
    out.flush();
    return status;
}
