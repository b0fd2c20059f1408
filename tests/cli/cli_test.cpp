/*
 * Runs tavik-cli in process through run() and checks its exit status, standard output and error
 * text. Most result checks ask for JSON and pull the words out with hexes(), then compare them
 * with fixed values or with the engine's own functions. The rest compare printed text directly, up
 * to whole recorded files. Across the tests, status 0 stands for success, 1 for a failed read or
 * an integer division by zero, and 2 for bad usage.
 */
#include "cli.h"
#include "cli_run.h"

#include "engine/arithmetic.h"
#include "engine/text.h"
#include "engine/transform.h"

#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <ios>
#include <iterator>
#include <sstream>
#include <system_error>

namespace {

// The "hex" field of each JSON line.
std::vector<std::string> hexes(const std::string& json) {
    // Stays empty when there is no such field, so a run without output fails the caller's
    // comparison instead of passing.
    std::vector<std::string> result;
    // The key with its quotes and colon takes 7 characters, and the value is taken as 18: "0x" and
    // 16 digits.
    for (std::size_t at = json.find("\"hex\":\""); at != std::string::npos;
         at = json.find("\"hex\":\"", at + 1))
        result.push_back(json.substr(at + 7, 18));
    return result;
}

// White stands on the low ranks, so its pieces are the low 16 bits and Black's the high 16.
const std::string Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST(Cli, FenPiecesAndFilters) {
    // Without a filter all 32 pieces count, while an empty filter selects none. Letters choose the
    // kind of piece in both colours whatever their case: "kq" gives bits 3 and 4 and also 59 and
    // 60. With --pieces as well, only the overlap is left. Both "--pieces black" and
    // "--pieces=black" must work.
    const struct {
        std::vector<std::string> options;
        const char* hex;
    } cases[] = {
        {{}, "0xFFFF00000000FFFF"},
        {{"--pieces", "white"}, "0x000000000000FFFF"},
        {{"--pieces=black"}, "0xFFFF000000000000"},
        {{"--pieces", "empty"}, "0x0000FFFFFFFF0000"},
        {{"--filter", "P"}, "0x00FF00000000FF00"},
        {{"--filter", "kq"}, "0x1800000000000018"},
        {{"--filter", "RBNQK"}, "0xFF000000000000FF"},
        {{"--pieces", "black", "--filter", "P"}, "0x00FF000000000000"},
        {{"--filter", ""}, "0x0000000000000000"},
    };
    for (const auto& c : cases) {
        // A copy, because the flag and the position are appended to it. The position is one
        // argument, blanks included.
        auto args = c.options;
        args.push_back("--json");
        args.push_back(Start);
        const CliRun r = run(args);
        SCOPED_TRACE(r.out + r.err);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(hexes(r.out), std::vector<std::string>{c.hex});
        EXPECT_NE(r.out.find("\"kind\":\"fen\""), std::string::npos);
    }
}

TEST(Cli, JsonObjectHasEveryField) {
    const CliRun r = run({"--json", "--type", "simd16", "0xFFFF000000000001"});
    // The word has 16 high bits and bit 0 set, 17 in all. As a signed number it is -2^48 + 1, and
    // its simd16 lanes run from the lowest up: 1, 0, 0, -1. As a double it is a NaN with the sign
    // bit set.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "{\"input\":\"0xFFFF000000000001\",\"kind\":\"hex\",\"type\":\"simd16\","
                     "\"hex\":\"0xFFFF000000000001\",\"bits\":17,\"decimal\":\"-281474976710655\","
                     "\"unsigned\":\"18446462598732840961\",\"double\":\"-nan\","
                     "\"lanes\":[\"1\",\"0\",\"0\",\"-1\"]}\n");
    EXPECT_NE(run({"--json", "say \"hi\"\t\x01\xff"})
                  .out.find(R"("input":"say \"hi\"\u0009\u0001\ufffd")"),
              std::string::npos);
}

// Well-formed UTF-8 stays as it is; every byte outside a well-formed sequence becomes
// U+FFFD, one for each byte, so that the field is valid JSON that reads back as the text.
TEST(Cli, JsonInputKeepsUtf8AndReplacesInvalidBytes) {
    // A single backslash in the text column is a raw byte; a double one in the field column is an
    // escape that must be printed as such. A replaced byte does not swallow what follows it: in
    // "\xc3(" the bracket stays. DEL (0x7f) is escaped like the control characters.
    const struct {
        std::string text, field;
    } cases[] = {
        {"\xc3\xa9", "\xc3\xa9"},                                         // U+00E9
        {"\xe2\x82\xac 1", "\xe2\x82\xac 1"},                             // U+20AC
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},                         // U+1F600, four bytes
        {"\xef\xbf\xbf\xf4\x8f\xbf\xbf", "\xef\xbf\xbf\xf4\x8f\xbf\xbf"}, // U+FFFF, U+10FFFF
        {"\x7f\x1f", "\\u007f\\u001f"},
        {"\xff\xfe", "\\ufffd\\ufffd"},
        {"\xc3", "\\ufffd"},                                  // cut short at the end
        {"\xc3(", "\\ufffd("},                                // cut short by ASCII
        {"\xc0\xaf", "\\ufffd\\ufffd"},                       // overlong '/'
        {"\xe0\x80\xaf", "\\ufffd\\ufffd\\ufffd"},            // overlong, three bytes
        {"\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd"},            // a surrogate
        {"\xf4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd"}, // past U+10FFFF
        {"\x80\xc3\xa9", "\\ufffd\xc3\xa9"},                  // a stray continuation byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const CliRun r = run({"--json", c.text});
        // Compares everything up to the next key, so the closing quote is included and extra
        // characters at the end of the field would fail.
        EXPECT_EQ(r.out.substr(0, r.out.find(",\"kind\"")), "{\"input\":\"" + c.field + "\"");
    }
}

// A failed read of standard input (a directory, an I/O error) ends the run with one line
// and status 1, after the words read before it.
TEST(Cli, AFailedReadOfStandardInputSaysSo) {
    // Serves its head in one read, as a file does, and fails the next read.
    struct FailingInput : std::streambuf {
        // Must be set before the first read. When it is empty, the first read already fails.
        std::string head;
        bool served = false;
        // Only block reads are served. A read by single characters would go to the default
        // underflow, which reports a plain end of input and no failure.
        std::streamsize xsgetn(char* to, std::streamsize n) override {
            // Carries EIO, the code whose strerror text the expected message ends with.
            if (served || head.empty())
                throw std::ios_base::failure("read", {EIO, std::system_category()});
            served = true;
            // Copies at most n bytes, and nothing is served after this call, so the head has to
            // fit in the reader's first request.
            const auto size = std::min(n, static_cast<std::streamsize>(head.size()));
            std::copy_n(head.data(), size, to);
            return size;
        }
    };
    // With "1", "-", "2" the words 1 and 3 are printed, but 2 is not, since the run ends at the
    // failure. In "3\n4" the 4 has no line break and may be incomplete, so it is dropped. A grid
    // with just its first row prints nothing.
    const struct {
        std::vector<std::string> args;
        std::string head, out;
    } cases[] = {
        {{"--format", "hex"}, "", ""},
        {{"--format", "hex", "1", "-", "2"}, "3\n", "0x0000000000000001\n0x0000000000000003\n"},
        {{"--format", "hex"}, "3\n4", "0x0000000000000003\n"}, // a cut last line is not read
        {{"--read", "grid", "--format", "hex"}, "10000000\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head);
        FailingInput buffer;
        buffer.head = c.head;
        std::istream in(&buffer);
        std::ostringstream out, err;
        // The status is 1, which keeps a failed read apart from bad usage with its 2.
        EXPECT_EQ(RunCli(c.args, in, out, err), 1);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(),
                  "tavik-cli: cannot read the input: " + std::string(std::strerror(EIO)) + "\n");
    }
}

TEST(Cli, ReadsLinesFromStandardInputAsPastedTexts) {
    // The carriage return and the trailing blank do not disturb the reading, "12h" is hexadecimal,
    // and the empty line counts as a text with the word 0. "1.5" gives the bits of a double even
    // under the default type.
    const CliRun r = run({"--json"}, "0xff\r\n12h \n255\n\n1.5\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(hexes(r.out), (std::vector<std::string>{"0x00000000000000FF", "0x0000000000000012",
                                                      "0x00000000000000FF", "0x0000000000000000",
                                                      "0x3FF8000000000000"}));
    // The type changes how the same text reads: 255 is the integer 0xFF by default, but the bits
    // of the double 255.0 under float.
    EXPECT_EQ(hexes(run({"--json", "--type", "float", "255"}).out),
              std::vector<std::string>{"0x406FE00000000000"});
}

TEST(Cli, OperationsApplyInOrder) {
    // Step by step: 1 shifted by 8 is 0x100, plus 0x0F is 0x10F, xor 0xFF is 0x1F0, inverted
    // 0xFFFFFFFFFFFFFE0F. Another order would give another word. An operand may follow in "--op="
    // form, and the operation's name in capitals.
    const CliRun r =
        run({"--json", "--op", "shl8", "--op", "add=0x0F", "--op=XOR=ffh", "--op", "invert", "1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(hexes(r.out),
              std::vector<std::string>{FormatBitboardHex(~Bitboard{(0x100 + 0x0F) ^ 0xFF})});
    // The operand is read under the type: 10 is the double 10.0 under float.
    EXPECT_EQ(hexes(run({"--json", "--type", "float", "--op", "mul=10", "2.5"}).out),
              std::vector<std::string>{"0x4039000000000000"});
    // Each byte counts by itself: 0x01 becomes 0x02, 0xFF wraps to 0x00 without a carry into its
    // neighbour, and the six zero bytes become 0x01.
    EXPECT_EQ(hexes(run({"--json", "--type", "simd8", "--op", "increment", "0xFF01"}).out),
              std::vector<std::string>{"0x0101010101010002"});
}

TEST(Cli, EveryOperationNameRunsItsEngineFunction) {
    using Unary = std::function<Bitboard(Bitboard)>;
    // The typed functions are bound to DT_SIMD16 because the runs below pass --type simd16; the
    // two must change together. The other entries take no type, and the last four ignore the word
    // altogether.
    const std::pair<const char*, Unary> unary[] = {
        {"invert", [](Bitboard x) { return ~x; }},
        {"negate", [](Bitboard x) { return typedNegate(x, DT_SIMD16); }},
        {"increment", [](Bitboard x) { return typedIncrement(x, DT_SIMD16); }},
        {"decrement", [](Bitboard x) { return typedDecrement(x, DT_SIMD16); }},
        {"reciprocal", reciprocal},
        {"inttofloat", intToFloat},
        {"floattoint", floatToInt},
        {"shl1", shiftLeft1},
        {"shr1", shiftRight1},
        {"shl8", shiftLeft8},
        {"shr8", shiftRight8},
        {"flip", flipVertical},
        {"mirror", mirrorHorizontal},
        {"diagonal", flipDiagonal},
        {"antidiagonal", flipAntidiagonal},
        {"reverse", reverseBits},
        {"clear", [](Bitboard) { return Bitboard{0}; }},
        {"setall", [](Bitboard) { return ~Bitboard{0}; }},
        {"pi", [](Bitboard) { return PI_BITS; }},
        {"E", [](Bitboard) { return E_BITS; }},
    };
    using Binary = std::function<Bitboard(Bitboard, Bitboard)>;
    // Add, sub and mul work lane by lane, while mulh, div and mod take the whole word as one
    // unsigned number even under simd16. The word is the left operand and the option's value the
    // right one, which matters for sub, div, mod and andnot.
    const std::pair<const char*, Binary> binary[] = {
        {"assign", [](Bitboard, Bitboard y) { return y; }},
        {"add", [](Bitboard x, Bitboard y) { return typedAdd(x, y, DT_SIMD16); }},
        {"sub", [](Bitboard x, Bitboard y) { return typedSub(x, y, DT_SIMD16); }},
        {"Mul", [](Bitboard x, Bitboard y) { return typedMul(x, y, DT_SIMD16); }},
        {"mulh", mulHigh},
        {"div", [](Bitboard x, Bitboard y) { return x / y; }},
        {"mod", [](Bitboard x, Bitboard y) { return x % y; }},
        {"and", [](Bitboard x, Bitboard y) { return x & y; }},
        {"andnot", [](Bitboard x, Bitboard y) { return x & ~y; }},
        {"or", [](Bitboard x, Bitboard y) { return x | y; }},
        {"xor", [](Bitboard x, Bitboard y) { return x ^ y; }},
    };
    const auto words = randomWords(24, 3);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        // Each word is paired with its successor, hence the bound i + 1. Setting bit 0 keeps y
        // from being zero, since x / y and x % y in the table would otherwise be undefined.
        const Bitboard x = words[i], y = words[i + 1] | 1;
        const std::string xs = FormatBitboardHex(x), ys = FormatBitboardHex(y);
        for (const auto& [name, fn] : unary) {
            SCOPED_TRACE(name);
            ASSERT_EQ(hexes(run({"--json", "--type", "simd16", "--op", name, xs}).out),
                      std::vector<std::string>{FormatBitboardHex(fn(x))});
        }
        for (const auto& [name, fn] : binary) {
            SCOPED_TRACE(name);
            ASSERT_EQ(
                hexes(run({"--json", "--type", "simd16", "--op", std::string(name) + "=" + ys, xs})
                          .out),
                std::vector<std::string>{FormatBitboardHex(fn(x, y))});
        }
    }
}

TEST(Cli, DivisionByZeroReportsAndKeepsTheWord) {
    // The failed division is skipped and the remaining operations still run: 0x10 stays 0x10 and
    // is then incremented to 0x11. The second text is processed too, and the status remembers the
    // error. "inc" is accepted for "increment".
    const CliRun r = run({"--json", "--op", "div=0", "--op", "inc", "0x10", "0x20"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(hexes(r.out), (std::vector<std::string>{"0x0000000000000011", "0x0000000000000021"}));
    EXPECT_NE(r.err.find("division by zero"), std::string::npos);
    // Under float a zero divisor is a regular result.
    const CliRun f = run({"--json", "--type", "float", "--op", "div=0", "1.0"});
    // 1.0 / 0.0 is positive infinity in IEEE arithmetic, 0x7FF0000000000000, so there is nothing
    // to report.
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(hexes(f.out), std::vector<std::string>{"0x7FF0000000000000"});
}

TEST(Cli, BadUsageGivesOneLineAndStatusTwo) {
    // Covers unknown names, a missing value, a missing operand, a value where none is taken, and
    // --filter with --pieces empty, which leaves no pieces to filter. The mapping with a zero byte
    // is built with its length, as the literal would otherwise end after "LE".
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--type", "int32"},
        {"--type"},
        {"--pieces", "red"},
        {"--filter", "X"},
        {"--op", "frobnicate"},
        {"--op", "add"},
        {"--op", "invert=3"},
        {"--mapping", "ABCD"},
        {"--json=yes"},
        {"--pieces", "empty", "--filter", "P"},
        // The user's text is quoted with its control characters escaped.
        {"--op", "shl\n8"},
        {"--type", "int\r\n64"},
        {"--mapping", std::string("LE\0RF", 5)},
        {"--read", "squares", "a1\nz9"},
    };
    for (const auto& args : cases) {
        const CliRun r = run(args);
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        // Exactly one line break also proves the escaping: "shl\n8" quoted as it stands would add
        // a second one.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.err.rfind("tavik-cli: ", 0), 0u);
    }
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--mapping"), std::string::npos);
}

// A '-' followed by what cannot begin a number is an unknown option; the number texts
// that begin with '-' read as before.
TEST(Cli, SingleDashOptionsAreRefusedAndNegativeTextsRead) {
    // "-hx" is not -h with something after it, and "-help" is not --help: the whole argument is
    // named as unknown. "-+1" fails because a second sign cannot begin a number.
    for (const std::string option : {"-x", "-v", "-hx", "-X", "-+1", "-?", "-help"}) {
        SCOPED_TRACE(option);
        const CliRun r = run({option});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tavik-cli: unknown option '" + option + "' (see --help)\n");
    }
    // Hexadecimal digits may follow the minus without a prefix, as in "-ff" and "-e4", so the
    // option check must not take letters alone as a sign of an option. The last text is too large
    // for 64 bits and must still get through to the parser.
    for (const std::string text : {"-1", "-0x10", "-.5", "-9223372036854775808", "-ff", "-e4",
                                   "-Ah", "-1.5e3", "-99999999999999999999"})
        for (const char* type : {"int64", "float"}) {
            SCOPED_TRACE(text + " " + type);
            const DataType t = std::string(type) == "float" ? DT_FLOAT : DT_INT64;
            const CliRun r = run({"--type", type, "--format", "hex", text});
            EXPECT_EQ(r.status, 0) << r.err;
            // The expected word comes from the engine's parser under the same type, so this checks
            // that the command line hands the text on unchanged.
            EXPECT_EQ(r.out, FormatBitboardHex(ParseBitboardText(text, -1, t).word) + "\n");
        }
    // A lone "-" is neither an option nor a number; it stands for standard input.
    EXPECT_EQ(run({"--format", "hex", "-"}, "5\n").out, "0x0000000000000005\n");
}

TEST(Cli, NegativeNumbersAndDoubleDashAreTexts) {
    EXPECT_EQ(hexes(run({"--json", "-1"}).out), std::vector<std::string>{"0xFFFFFFFFFFFFFFFF"});
    // After "--" even "--5" is a text. It reads as the word 0, where without the separator it
    // would be taken for an option.
    EXPECT_EQ(hexes(run({"--json", "--", "--5"}).out),
              std::vector<std::string>{"0x0000000000000000"});
}

TEST(Cli, BoardFollowsTheMapping) {
    // Under BERF bit 0 lies in the top right corner, so the X is at the end of the first row
    // printed. The lane value 1 stands beside that row, and the lowest bit alone is the smallest
    // positive double.
    const CliRun r = run({"--mapping", "BERF", "1"});
    EXPECT_EQ(r.out, "input: 1 (decimal, int64, BERF)\n"
                     "0x0000000000000001  oneBits:  1 asDouble: 4.9406564584124654418e-324\n"
                     "    a b c d e f g h\n"
                     "8   . . . . . . . X   1\n"
                     "7   . . . . . . . .\n"
                     "6   . . . . . . . .\n"
                     "5   . . . . . . . .\n"
                     "4   . . . . . . . .\n"
                     "3   . . . . . . . .\n"
                     "2   . . . . . . . .\n"
                     "1   . . . . . . . .\n");
    // The mapping's name is accepted in lower case. White's pieces fill the two lowest bytes, so
    // rows 1 and 2 are 0xFF, which is -1 as a signed lane, and row 8 is 0.
    const CliRun lanes =
        run({"--type", "simd8", "--mapping", "lerbef", "--pieces", "white", Start});
    EXPECT_NE(lanes.out.find("2   X X X X X X X X     -1\n"), std::string::npos) << lanes.out;
    EXPECT_NE(lanes.out.find("8   . . . . . . . .      0\n"), std::string::npos) << lanes.out;
    EXPECT_NE(lanes.out.find("Fen: " + Start + "\n"), std::string::npos);
}

// Opened as binary so that the bytes are compared without any translation of line ends. A file
// that cannot be opened fails the EXPECT and gives an empty string.
std::string fileText(const std::string& name) {
    std::ifstream file(std::string(TAVIK_CLI_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Holds the printed bytes fixed: data/input.txt mixes every kind of text, blanks, control
// and non-ASCII bytes, and each option set's boards and JSON lines were recorded once.
TEST(Cli, OutputMatchesTheRecordedFiles) {
    // The name selects two recorded files, one ending in .board and one in .json. Only the simd32
    // set expects status 1, because its div=0 is an integer division; negate is still applied
    // after it.
    const struct {
        const char* name;
        std::vector<std::string> options;
        int status;
    } cases[] = {
        {"default", {}, 0},
        {"simd16",
         {"--type", "simd16", "--mapping", "BEFLER", "--op", "shl1", "--op", "add=0x0F"},
         0},
        {"float",
         {"--type", "float", "--mapping", "lefr", "--op", "mul=1.5", "--op", "reciprocal"},
         0},
        {"simd8",
         {"--type", "simd8", "--pieces", "white", "--filter", "KQP", "--mapping", "LERBEF", "--op",
          "inc"},
         0},
        {"simd32",
         {"--type", "simd32", "--pieces", "empty", "--mapping", "BERF", "--op", "div=0", "--op",
          "negate"},
         1},
    };
    const std::string input = fileText("input.txt");
    for (const auto& c : cases)
        for (const bool json : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (json ? " json" : " board"));
            // Copied for each run, so that --json does not leak into another case.
            auto args = c.options;
            if (json) args.push_back("--json");
            const CliRun r = run(args, input);
            EXPECT_EQ(r.status, c.status);
            // Compared inside EXPECT_TRUE, so a mismatch does not print both whole texts; the
            // trace above names the case.
            EXPECT_TRUE(r.out == fileText(std::string(c.name) + (json ? ".json" : ".board")));
        }
}

} // namespace
