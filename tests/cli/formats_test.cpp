/*
 * Runs the command line in process and checks the texts it prints for a 64-bit board word, the
 * texts it reads back, and the --diff and --remap options. A test hands its arguments to run() and
 * compares the status, output and error text that come back. Helpers first cut the wanted part out
 * of the output, such as the word in a JSON line or the rows of a drawn board. Expected values
 * come from the engine's formatting and mapping functions, from bit operations written out in the
 * test, or from literals. The tests share no state.
 */
#include "cli.h"
#include "cli_run.h"

#include "engine/mapping.h"
#include "engine/squares.h"
#include "engine/text.h"

#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <sstream>

namespace {

// The word that the JSON line of one input gives.
std::string jsonHex(std::vector<std::string> args) {
    // The option goes in front so that args can end in inputs. args is a copy, so the caller's
    // list stays as it was.
    args.insert(args.begin(), "--json");
    const CliRun r = run(args);
    // The key is 7 characters long and the word behind it 18: 0x and 16 digits. A failed run comes
    // back as "status 2", say, so the caller's comparison fails and shows the exit status in place
    // of a word.
    const std::size_t at = r.out.find("\"hex\":\"");
    return r.status == 0 && at != std::string::npos ? r.out.substr(at + 7, 18)
                                                    : "status " + std::to_string(r.status);
}

// Takes off one final line break at most, by subtracting a bool that counts as 0 or 1; the breaks
// inside a grid stay. The test for empty comes first because back() on an empty string is
// undefined.
std::string withoutBreak(const std::string& s) {
    return s.substr(0, s.size() - (!s.empty() && s.back() == '\n'));
}

// The "hex" fields of the JSON lines.
std::vector<std::string> hexes(const std::string& json) {
    std::vector<std::string> result;
    for (std::size_t at = json.find("\"hex\":\""); at != std::string::npos;
         at = json.find("\"hex\":\"", at + 1))
        result.push_back(json.substr(at + 7, 18));
    return result;
}

// The cast to unsigned char is needed because tolower is undefined for a negative char other than
// EOF.
std::string lowerCase(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(CliFormats, EveryFormatReadsBackToTheSameWord) {
    for (const Bitboard w : randomWords(60, 9)) {
        const std::string hex = FormatBitboardHex(w);
        SCOPED_TRACE(hex);
        // BEFLER and simd8 are passed to show that neither option changes these formats: the
        // expected texts below are built from the word alone.
        const auto format = [&](const char* name) {
            const CliRun r = run({"--format", name, "--mapping", "BEFLER", "--type", "simd8", hex});
            EXPECT_EQ(r.status, 0);
            return withoutBreak(r.out);
        };
        const std::string c = format("c"), rust = format("rust"), python = format("python");
        EXPECT_EQ(format("hex"), hex);
        EXPECT_EQ(c, hex + "ULL");
        EXPECT_EQ(rust, hex + "_u64");
        // Python's literal differs from the hex format in the case of its digits:
        // 0x00000000000000A1 becomes 0x00000000000000a1.
        EXPECT_EQ(python, lowerCase(hex));
        // The source literals read back through the pasted-text parser, as the board window
        // reads them from the clipboard.
        for (const std::string& literal : {hex, c, rust, python})
            ASSERT_EQ(jsonHex({literal}), hex) << literal;
        const std::string squares = format("squares"), grid = format("grid");
        EXPECT_EQ(squares, FormatSquareList(w));
        ASSERT_EQ(jsonHex({"--read", "squares", squares}), hex) << squares;
        ASSERT_EQ(jsonHex({"--read", "grid", grid}), hex) << grid;
        // From standard input eight rows make one grid; blank lines between grids are skipped.
        const CliRun piped = run({"--json", "--read", "grid"}, grid + "\n\n" + grid + "\n");
        ASSERT_EQ(piped.status, 0);
        // The parentheses around the vector keep the macro from taking the comma inside the braces
        // as one between its arguments.
        ASSERT_EQ(hexes(piped.out), (std::vector<std::string>{hex, hex}));
    }
}

TEST(CliFormats, GridsAndDrawingsAreSeparatedLikeBoardsAndOneLineFormatsAreNot) {
    EXPECT_EQ(run({"--format", "hex", "1", "2"}).out, "0x0000000000000001\n0x0000000000000002\n");
    // The empty line in the middle is the square list of the word 0, not a separator: 0x5 has bits
    // 0 and 2, a1 and c1, and the top bit is h8.
    EXPECT_EQ(run({"--format", "squares", "0x5", "0", "0x8000000000000000"}).out, "a1 c1\n\nh8\n");
    // The top row of a grid is rank 8 and its left column is file a. Bit 7 of 0x80 is h1, so its 1
    // ends the last row, while the top byte of the second word fills the first row. One blank line
    // stands between the two grids.
    EXPECT_EQ(run({"--format", "grid", "0x80", "0xFF00000000000000"}).out,
              "00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000001\n\n"
              "11111111\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n00000000\n");
    const CliRun svg = run({"--format", "svg", "1", "2"});
    EXPECT_EQ(svg.out.find("<?xml"), 0u);
    EXPECT_NE(svg.out.find("</svg>\n\n<?xml"), std::string::npos);
}

TEST(CliFormats, TheDrawingEscapesTheTextsItShows) {
    const CliRun r =
        run({"--format", "svg", "--pieces", "white", "8/8/8/8/8/8/8/K7 w - - <&>\x01\xff"});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(">Fen: 8/8/8/8/8/8/8/K7 w - - &lt;&amp;&gt;?"
                         "?</text>"),
              std::string::npos)
        << r.out;
    // First and last occurrence are the same place, so the label found above stands in the drawing
    // just once.
    EXPECT_EQ(r.out.find("Fen:"), r.out.rfind("Fen:"));
    EXPECT_EQ(run({"--format", "svg", "0x8/8"}).out.find("Fen:"), std::string::npos);
}

TEST(CliFormats, ReadSquaresRejectsOtherTextsWithStatusTwoAndGoesOn) {
    // Commas and capitals are accepted: a1 is bit 0 and C3 is bit 18, which gives 0x40001. The two
    // rejected texts stand between good ones, so h8 in the output shows that reading went on after
    // them while the status still became 2.
    const CliRun r = run({"--read", "squares", "--format", "hex", "a1,C3", "a1 x9", "0xFF", "h8"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "0x0000000000040001\n0x8000000000000000\n");
    EXPECT_NE(r.err.find("'a1 x9' is not a list of squares such as \"a1 c3 h8\""),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("'0xFF' is not a list of squares"), std::string::npos) << r.err;
    const CliRun g = run({"--read", "grid", "--json", "0101"});
    EXPECT_EQ(g.status, 2);
    EXPECT_NE(g.err.find("'0101' is not a grid of eight rows"), std::string::npos) << g.err;
    // Without --read a square list is a pasted text like any other: "a1 c3" is hexadecimal A1.
    EXPECT_EQ(jsonHex({"a1 c3"}), "0x00000000000000A1");
    // The JSON line names the way the text was read, here the one that --read forced.
    const CliRun kinds = run({"--json", "--read", "squares", "e4"});
    EXPECT_NE(kinds.out.find("\"kind\":\"squares\""), std::string::npos) << kinds.out;
}

TEST(CliFormats, DiffShowsTheThreeKindsOfSquaresAsEachMappingDrawsThem) {
    // Neighbouring words form the pairs, so 24 words give 23 comparisons, and i % 8 takes the
    // eight mappings in turn.
    const auto words = randomWords(24, 13);
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const Bitboard a = words[i], b = words[i + 1];
        const int mapping = static_cast<int>(i % 8);
        // The word a is the input although it stands last, and b is the value of --diff. Swapping
        // them would swap the + and - marks.
        const CliRun r = run({"--diff", FormatBitboardHex(b), "--mapping",
                              std::string(MappingNames[static_cast<std::size_t>(mapping)]),
                              FormatBitboardHex(a)});
        ASSERT_EQ(r.status, 0);
        std::istringstream lines(r.out);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, "input: " + FormatBitboardHex(a) + " (hex, int64, " +
                            std::string(MappingNames[static_cast<std::size_t>(mapping)]) + ")");
        std::getline(lines, line);
        EXPECT_EQ(line, "other: " + FormatBitboardHex(b));
        std::getline(lines, line);
        // The margin is 4 characters and a square takes 2, so column c is at 4 + 2c. Column 7 is
        // at 18, which makes a row 19 characters long.
        EXPECT_EQ(line, "    a b c d e f g h");
        for (int row = 0; row < 8; ++row) {
            std::getline(lines, line);
            ASSERT_EQ(line.size(), 19u) << line;
            for (int column = 0; column < 8; ++column) {
                // Finds the square drawn in this cell by trying squares from 0 until the mapping
                // gives the cell. Row 0 of the text is the top of the board, cells 56 to 63. The
                // search ends only because each mapping reaches every cell.
                int s = 0;
                while (MapSquareToCell(mapping, s) != (7 - row) * 8 + column)
                    ++s;
                const bool inA = (a >> s) & 1, inB = (b >> s) & 1;
                ASSERT_EQ(line[static_cast<std::size_t>(4 + 2 * column)], inA && inB ? '*'
                                                                          : inA      ? '+'
                                                                          : inB      ? '-'
                                                                                     : '.')
                    << "square " << s;
            }
        }
        std::getline(lines, line);
        EXPECT_EQ(line, "+ only in the input: " + std::to_string(std::popcount(a & ~b)) +
                            "   - only in the other: " + std::to_string(std::popcount(b & ~a)) +
                            "   * in both: " + std::to_string(std::popcount(a & b)));
        // Nothing may follow the summary line, not even the lane panel that a plain board has
        // beside it.
        EXPECT_FALSE(std::getline(lines, line));
        const CliRun json = run({"--json", "--diff", FormatBitboardHex(b), FormatBitboardHex(a)});
        // The line with --diff must be the plain line with four fields added before its closing
        // brace. The plain line is therefore cut at the position where "other" begins in the
        // longer one, which drops that brace.
        EXPECT_EQ(json.out, withoutBreak(run({"--json", FormatBitboardHex(a)}).out)
                                    .substr(0, json.out.find(",\"other\"")) +
                                ",\"other\":\"" + FormatBitboardHex(b) + "\",\"only_input\":\"" +
                                FormatBitboardHex(a & ~b) + "\",\"only_other\":\"" +
                                FormatBitboardHex(b & ~a) + "\",\"both\":\"" +
                                FormatBitboardHex(a & b) + "\"}\n");
    }
}

TEST(CliFormats, DiffReadsItsTextAsTheInputsAreRead) {
    // The other text a1, b1 is 3 and the input b1 c1 is 6, so 4 is only in the input, 1 only in
    // the other and 2 in both. Read as hexadecimal, the texts would give different words.
    const CliRun r = run({"--json", "--read", "squares", "--diff", "a1, b1", "b1 c1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(
        r.out.find("\"only_input\":\"0x0000000000000004\",\"only_other\":\"0x0000000000000001\","
                   "\"both\":\"0x0000000000000002\""),
        std::string::npos)
        << r.out;
    // A --diff text that cannot be read stops the run before the good input a1 prints anything.
    const CliRun bad = run({"--read", "squares", "--diff", "z1", "a1"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("--diff: 'z1' is not a list of squares"), std::string::npos) << bad.err;
}

// The rows of squares of a board, without the lane panel beside them.
std::vector<std::string> squareRows(const std::string& board) {
    std::istringstream lines(board);
    std::vector<std::string> rows;
    // A row starts with its rank digit and a space, and its squares end at character 19; the rest
    // of the line is cut off. The length is tested first, so the two characters looked at exist.
    for (std::string line; std::getline(lines, line);)
        if (line.size() >= 19 && line[0] >= '1' && line[0] <= '8' && line[1] == ' ')
            rows.push_back(line.substr(0, 19));
    return rows;
}

// Goes through the 64 pairs of mappings, a mapping with itself included. In the last check shl1
// first turns 1 into 2, and the remapping then carries bit 1 to bit 62.
TEST(CliFormats, RemapDrawsUnderTheTargetMappingWhatTheSourceMappingDrew) {
    const auto words = randomWords(12, 17);
    for (int from = 0; from < 8; ++from)
        for (int to = 0; to < 8; ++to) {
            const std::string pair = std::string(MappingNames[static_cast<std::size_t>(from)]) +
                                     ":" + std::string(MappingNames[static_cast<std::size_t>(to)]);
            const std::string numbers = std::to_string(from) + ":" + std::to_string(to);
            for (const Bitboard w : words) {
                SCOPED_TRACE(pair + " " + FormatBitboardHex(w));
                const std::string hex = FormatBitboardHex(w);
                const CliRun remapped =
                    run({"--remap", pair, "--mapping",
                         std::string(MappingNames[static_cast<std::size_t>(to)]), hex});
                ASSERT_EQ(remapped.status, 0);
                const auto before =
                    squareRows(run({"--mapping",
                                    std::string(MappingNames[static_cast<std::size_t>(from)]), hex})
                                   .out);
                // Without this check two outputs with no board rows at all would compare as equal
                // below.
                ASSERT_EQ(before.size(), 8u);
                ASSERT_EQ(squareRows(remapped.out), before);
                // The way there names the mappings by number and the way back by lower-case name
                // with the pair reversed, so the round trip also covers both spellings.
                const std::string there = jsonHex({"--remap", numbers, hex});
                ASSERT_EQ(
                    jsonHex(
                        {"--remap",
                         lowerCase(std::string(MappingNames[static_cast<std::size_t>(to)]) + ":" +
                                   std::string(MappingNames[static_cast<std::size_t>(from)])),
                         there}),
                    hex);
            }
        }
    // The operations apply before the remapping.
    EXPECT_EQ(jsonHex({"--remap", "LERF:BERF", "--op", "shl1", "1"}), "0x4000000000000000");
}

TEST(CliFormats, BadValuesOfTheNewOptionsAreUsageErrors) {
    // Each message is searched for as a part of the error text, so an entry may hold just its
    // beginning, as the one for --mapping does. The entry with --remap=:BERF has the value joined
    // by = and an empty FROM.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--format", "yaml", "1"},
         "--format takes hex, c, rust, python, udec, bin, squares, indices, grid or svg, not "
         "'yaml'"},
        {{"--format"}, "--format needs a value"},
        {{"--format", "hex", "--json", "1"}, "--format and --json exclude each other"},
        {{"--format", "hex", "--diff", "2", "1"}, "--diff shows a board or JSON, not --format"},
        {{"--read", "fen", "1"}, "--read takes squares, grid or literal, not 'fen'"},
        {{"--remap", "0:1", "--remap", "1:0", "1"}, "--remap is given twice"},
        {{"--mapping", "8", "1"}, "--mapping takes one of LERF"},
        {{"--remap", "LERF", "1"}, "--remap takes FROM:TO"},
        {{"--remap", "LERF:8", "1"}, "--remap takes FROM:TO"},
        {{"--remap=:BERF", "1"}, "--remap takes FROM:TO"},
        {{"--diff"}, "--diff needs a value"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        // A usage error must leave the output empty, even where the input word itself is good.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

} // namespace
