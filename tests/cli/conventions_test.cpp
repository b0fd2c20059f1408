/*
 * Checks the command line's conventions by running tavik-cli in process and looking at its status,
 * output and error text. Number and index forms are checked against simple references and the
 * engine's parsers, and other tests compare two runs that must agree. Further tests cover the
 * separators between outputs, the escaping of control bytes in headers and drawings, strict
 * reading of literals, and input longer than PASTE_LIMIT. The table of readings in the help text
 * is itself parsed and executed, so a change to the help can fail a test here.
 */
#include "cli.h"
#include "cli_run.h"

#include "engine/literal.h"
#include "engine/text.h"

#include "../support/random_words.h"

#include <gtest/gtest.h>

#include <bit>
#include <sstream>

namespace {

// Removes one line break at most. The test for an empty string comes first because back() on one
// is undefined; the condition then counts as 0 or 1 in the subtraction.
std::string withoutBreak(const std::string& s) {
    return s.substr(0, s.size() - (!s.empty() && s.back() == '\n'));
}

// The naive reference of the indices form: every bit from 0 up, as a pop-lsb loop visits.
std::string indicesOf(Bitboard w) {
    // Indices are joined by single blanks with none at the ends: 0x8001 gives "0 15", and 0 gives
    // an empty string.
    std::string out;
    for (int i = 0; i < 64; ++i)
        if ((w >> i) & 1) out += (out.empty() ? "" : " ") + std::to_string(i);
    return out;
}

TEST(CliConventions, UnsignedBinaryAndIndexFormsReadBack) {
    for (const Bitboard w : randomWords(200, 31)) {
        const std::string hex = FormatBitboardHex(w);
        SCOPED_TRACE(hex);
        const auto format = [&](const char* name) {
            const CliRun r = run({"--format", name, hex});
            EXPECT_EQ(r.status, 0);
            return withoutBreak(r.out);
        };
        const std::string udec = format("udec"), bin = format("bin"), idx = format("indices");
        EXPECT_EQ(udec, std::to_string(w));
        EXPECT_EQ(ParseBitboardText(udec, -1, 1).word, w);
        // The length is the same for every word, so leading zeros must be printed.
        ASSERT_EQ(bin.size(), 66u);
        // Compared as an optional, so a refused literal fails the test without an empty result
        // being dereferenced.
        EXPECT_EQ(ReadLiteral(bin).word, std::optional<Bitboard>(w)) << bin;
        EXPECT_EQ(idx, indicesOf(w));
    }
}

TEST(CliConventions, ShortHelpVersionAndDashForStandardInput) {
    const CliRun help = run({"--help"}), h = run({"-h"});
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.out, help.out);
    EXPECT_NE(help.out.find("squares, grid"), std::string::npos); // the JSON kinds
    const CliRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("tavik-cli ", 0), 0u);
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
    // "-" reads standard input at its place among the texts; the lines keep their order.
    const CliRun dash = run({"--format", "hex", "1", "-", "4"}, "2\n3\n");
    EXPECT_EQ(dash.status, 0);
    EXPECT_EQ(dash.out, "0x0000000000000001\n0x0000000000000002\n0x0000000000000003\n"
                        "0x0000000000000004\n");
}

// Rejected texts leave nothing behind: the separator stands only between outputs written.
TEST(CliConventions, RejectedTextsLeaveNoSeparator) {
    // Only a1 and b2 are squares. A rejected text stands before, between and after them, the three
    // places where a stray separator could appear; the status is 2 although two drawings are
    // written.
    const CliRun svg = run({"--read", "squares", "--format", "svg", "zz", "a1", "yy", "b2", "xx"});
    EXPECT_EQ(svg.status, 2);
    EXPECT_EQ(svg.out.find("<?xml"), 0u);
    EXPECT_NE(svg.out.find("</svg>\n\n<?xml"), std::string::npos);
    EXPECT_EQ(svg.out.find("\n\n\n"), std::string::npos);
    EXPECT_EQ(svg.out.back(), '\n');
    EXPECT_NE(svg.out.substr(svg.out.size() - 7), "\n\n");
    for (const char* format : {"grid", ""}) {
        SCOPED_TRACE(format);
        std::vector<std::string> args = {"--read", "squares", "zz", "a1", "zz", "zz", "h8", "zz"};
        // The empty name stands for the default board, which is asked for by leaving --format out.
        if (*format) args.insert(args.begin(), {"--format", format});
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.front(), '\n');
        EXPECT_EQ(r.out.find("\n\n\n"), std::string::npos) << r.out;
        // A grid takes 8 lines and a board 11: two header lines, the file letters and 8 ranks. Two
        // grids with one empty line between them thus have 2 * 8 + 1 = 17 line breaks.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n') -
                      2 * static_cast<long>(std::string(format).empty() ? 11 : 8),
                  1)
            << r.out; // two outputs, one empty line between
    }
}

TEST(CliConventions, HeaderLinesEscapeTheUsersControlBytes) {
    // The escape byte is printed as the four characters \x1B, so a terminal does not act on the
    // clear-screen sequence. The trailing tab is dropped, not escaped, and the text still reads as
    // hexadecimal.
    const CliRun board = run({"0x1\x1b[2J\t"});
    EXPECT_EQ(board.out.rfind("input: 0x1\\x1B[2J (hex", 0), 0u) << board.out;
    // The operand of --diff is shown on the "other" line and the text on the "input" line; both go
    // through the escaping.
    const CliRun diff = run({"--diff", "0x2\x1b]0;x\x07", "0x1\x7f"});
    EXPECT_EQ(diff.out.find('\x1b'), std::string::npos);
    EXPECT_NE(diff.out.find("input: 0x1\\x7F (hex"), std::string::npos) << diff.out;
    EXPECT_NE(diff.out.find("other: 0x2\\x1B]0;x\\x07\n"), std::string::npos) << diff.out;
}

TEST(CliConventions, TheDrawingKeepsUtf8AndTabsOfTheFenLine) {
    const std::string fen = "8/8/8/8/8/8/8/K7 w - - "
                            "\xc3\xa9\xe2\x99\x94\t\xf0\x9f\x98\x80|\xc3|\xed\xa0\x80|\xef\xbf\xbf";
    const CliRun r = run({"--format", "svg", "--pieces", "white", fen});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(">Fen: 8/8/8/8/8/8/8/K7 w - - "
                         "\xc3\xa9\xe2\x99\x94&#9;\xf0\x9f\x98\x80|?|?"
                         "?\?|?"
                         "?\?</text>"),
              std::string::npos)
        << r.out;
}

TEST(CliConventions, MappingByNumberAsRemapTakesIt) {
    for (int m = 0; m < 8; ++m) {
        const CliRun number = run({"--mapping", std::to_string(m), "0x8001"});
        const CliRun remap = run({"--remap", "0:" + std::to_string(m), "--format", "hex", "1"});
        EXPECT_EQ(number.status, 0);
        EXPECT_EQ(remap.status, 0);
    }
    // Fixes which name a number stands for; the loop above checks only that 0 to 7 are accepted.
    EXPECT_EQ(run({"--mapping", "3", "1"}).out, run({"--mapping", "BEFR", "1"}).out);
}

TEST(CliConventions, LiteralReadingIsStrictAndNamesTheColumn) {
    const CliRun r = run({"--read", "literal", "--format", "hex", "C64(0xFF) << 8", "1 << 64",
                          "0x1_0000_0000_0000_0000", "", "e4 | FILE_A"});
    // One bad text sets the status, but the good ones are still printed: 0xFF << 8 is 0xFF00, and
    // e4 is bit 28, which joins FILE_A to give 0x0101010111010101. Columns count from 1, so in "1
    // << 64" the 64 starts at column 6.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "0x000000000000FF00\n0x0101010111010101\n");
    EXPECT_EQ(r.err, "tavik-cli: '1 << 64' column 6: a shift count outside 0-63\n"
                     "tavik-cli: '0x1_0000_0000_0000_0000' column 1: a literal that does not fit "
                     "in 64 bits\n"
                     "tavik-cli: '' column 1: empty text\n");
    const CliRun json = run({"--read", "literal", "--json", "rank8"});
    EXPECT_NE(json.out.find("\"kind\":\"literal\""), std::string::npos);
    EXPECT_NE(json.out.find("\"unsigned\":\"18374686479671623680\""), std::string::npos);
    // A literal longer than a paste keeps is refused, not read in part.
    const CliRun longText = run({"--read", "literal", "--format", "hex"},
                                "1" + std::string(PASTE_LIMIT, ' ') + "+ 1\n");
    // Cut at the limit, the text would be a 1 followed by blanks, a valid literal. The status 2
    // and the empty output show that it was refused and not shortened.
    EXPECT_EQ(longText.status, 2);
    EXPECT_EQ(longText.out, "");
}

// The table of readings in --help is what the two readings make of each text.
TEST(CliConventions, TheHelpsTableOfReadingsHoldsTrue) {
    const std::string help = run({"--help"}).out;
    const std::size_t start = help.find("What each reading makes of common forms:\n");
    ASSERT_NE(start, std::string::npos);
    std::istringstream table(help.substr(start));
    std::string line;
    std::getline(table, line); // the title
    std::getline(table, line); // the column heads
    int rows = 0;
    // The table ends at the first empty line of the help text.
    while (std::getline(table, line) && !line.empty()) {
        // Columns stand apart by two blanks or more; a text holds single blanks at most.
        std::vector<std::string> columns;
        for (std::size_t at = line.find_first_not_of(' '); at != std::string::npos;) {
            const std::size_t end = line.find("  ", at);
            // For the last column end is npos, and substr then takes the rest of the line.
            columns.push_back(line.substr(at, end - at));
            at = end == std::string::npos ? end : line.find_first_not_of(' ', end);
        }
        ASSERT_EQ(columns.size(), 3u) << line;
        SCOPED_TRACE(columns[0]);
        // The first column is the text, the second its default reading, the third its literal
        // reading. "--" lets a text begin with a dash.
        EXPECT_EQ(run({"--format", "hex", "--", columns[0]}).out, columns[1] + "\n");
        const CliRun literal = run({"--read", "literal", "--format", "hex", "--", columns[0]});
        // A row marked "error" compares the status with 2; the others compare the printed word.
        EXPECT_EQ(columns[2] == "error" ? std::to_string(literal.status) : literal.out,
                  columns[2] == "error" ? "2" : columns[2] + "\n");
        ++rows;
    }
    // Guards against a table that ends early, which would otherwise pass with few rows or none
    // checked.
    EXPECT_GE(rows, 8);
}

// A line of any length is read as its first bytes; the result is the cut line's.
TEST(CliConventions, LongLinesGiveTheCutLinesOutput) {
    const std::string line = "0x12" + std::string(200000, '3');
    const CliRun whole = run({"--json"}, line + "\n" + "5\n");
    // The 5 after the long line shows that its remainder is thrown away and not read as another
    // text.
    const CliRun cut = run({"--json", line.substr(0, PASTE_LIMIT), "5"});
    EXPECT_EQ(whole.out, cut.out);
    const std::string row = "10000000" + std::string(100000, ' ');
    std::string grid = row + "\n";
    for (int i = 0; i < 7; ++i)
        grid += "00000000\n";
    const CliRun g = run({"--read", "grid", "--format", "hex"}, grid);
    EXPECT_EQ(g.status, 2); // the cut text holds only the first row
    // A long blank line before the first row does not use up the limit. The substring starts at
    // the line break after the padded row, so seven empty rows follow and then the row with the
    // piece; being last, it is the bottom rank, and its first column is bit 0.
    const CliRun blanks =
        run({"--read", "grid", "--format", "hex"},
            std::string(100000, ' ') + "\n" + grid.substr(row.size()) + "10000000\n");
    EXPECT_EQ(blanks.out, "0x0000000000000001\n") << blanks.err;
}

} // namespace
