// tavik-cli's operations with a parameter, its steps and attack sets, and the magic
// subcommand, run in process as a user types them.
#include "cli_run.h"

#include "../support/board_reference.h"
#include "../support/random_words.h"
#include "engine/text.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <regex>

namespace {

// Base 16 lets stoull take the 0x prefix, and it stops at the line break. The check is an EXPECT
// because an ASSERT returns without a value and cannot stand in a function that returns one. If a
// failed run printed nothing, stoull then throws, after the error text has been recorded.
Bitboard word(const CliRun& r) {
    EXPECT_EQ(r.status, 0) << r.err;
    return std::stoull(r.out, nullptr, 16);
}

// The string op may carry its operand, as in rook=0x10. With --format hex the output is the bare
// word that word() can parse.
Bitboard runOp(const std::string& op, Bitboard x) {
    return word(run({"--format", "hex", "--op", op, FormatBitboardHex(x)}));
}

// Each operation through the command line against the naive reference, on random words
// and, for those with a TEXT, random masks and occupancies.
TEST(CliWorkbench, OperationsMatchTheNaiveReferences) {
    using namespace reference;
    // Operations on the input word alone. The arguments of step are files to the east and ranks to
    // the north, so southeast is 1, -1. The entry for msb treats 0 apart because countl_zero(0) is
    // 64, and 63 - 64 would be a negative shift, which is undefined. The pawn entries are the two
    // diagonal steps, not the move straight ahead.
    const struct {
        const char* op;
        std::function<Bitboard(Bitboard)> expected;
    } unary[] = {
        {"lsb", [](Bitboard x) { return x & (0 - x); }},
        {"msb", [](Bitboard x) { return x ? Bitboard{1} << (63 - std::countl_zero(x)) : 0; }},
        {"north", [](Bitboard x) { return step(x, 0, 1); }},
        {"south", [](Bitboard x) { return step(x, 0, -1); }},
        {"east", [](Bitboard x) { return step(x, 1, 0); }},
        {"west", [](Bitboard x) { return step(x, -1, 0); }},
        {"northeast", [](Bitboard x) { return step(x, 1, 1); }},
        {"northwest", [](Bitboard x) { return step(x, -1, 1); }},
        {"southeast", [](Bitboard x) { return step(x, 1, -1); }},
        {"southwest", [](Bitboard x) { return step(x, -1, -1); }},
        {"nfill", [](Bitboard x) { return fill(x, 1); }},
        {"sfill", [](Bitboard x) { return fill(x, -1); }},
        {"filefill", [](Bitboard x) { return fill(x, 1) | fill(x, -1); }},
        {"knight", [](Bitboard x) { return leaper(x, Knight); }},
        {"king", [](Bitboard x) { return leaper(x, King); }},
        {"wpawn", [](Bitboard x) { return step(x, 1, 1) | step(x, -1, 1); }},
        {"bpawn", [](Bitboard x) { return step(x, 1, -1) | step(x, -1, -1); }},
        {"rookmask", [](Bitboard x) { return mask(x, RookRays); }},
        {"bishopmask", [](Bitboard x) { return mask(x, BishopRays); }},
    };
    // Operations with a second word, which is the mask for pext and pdep and the occupancy for the
    // sliders. The queen has no reference of its own: it is the union of rook and bishop under the
    // same occupancy.
    const struct {
        const char* op;
        std::function<Bitboard(Bitboard, Bitboard)> expected;
    } withText[] = {
        {"pext", [](Bitboard x, Bitboard m) { return pext(x, m); }},
        {"pdep", [](Bitboard x, Bitboard m) { return pdep(x, m); }},
        {"rook", [](Bitboard x, Bitboard o) { return slider(x, o, RookRays); }},
        {"bishop", [](Bitboard x, Bitboard o) { return slider(x, o, BishopRays); }},
        {"queen",
         [](Bitboard x, Bitboard o) { return slider(x, o, RookRays) | slider(x, o, BishopRays); }},
    };
    const auto words = randomWords(40, 0xC11);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Since 7 and 40 have no common factor, each word serves as y once, in an order unlike
        // that of x: i = 0 takes word 3 and i = 10 takes word 33. A word is never paired with
        // itself, as that would need 6i + 3 to be a multiple of 40, and it is odd.
        const Bitboard x = words[i], y = words[(i * 7 + 3) % words.size()];
        for (const auto& c : unary)
            ASSERT_EQ(runOp(c.op, x), c.expected(x)) << c.op << std::hex << " " << x;
        for (const auto& c : withText)
            ASSERT_EQ(runOp(std::string(c.op) + "=" + FormatBitboardHex(y), x), c.expected(x, y))
                << c.op << std::hex << " " << x << " " << y;
        // With 40 words the counts run from 0 to 39. They must stay below 64, where the shifts in
        // the expected values would be undefined.
        const int n = static_cast<int>(i % 64);
        ASSERT_EQ(runOp("shl=" + std::to_string(n), x), x << n);
        ASSERT_EQ(runOp("shr=" + std::to_string(n), x), x >> n);
        ASSERT_EQ(runOp("rol=" + std::to_string(n), x), std::rotl(x, n));
        ASSERT_EQ(runOp("ror=" + std::to_string(n), x), std::rotr(x, n));
    }
}

// With --read squares the operand of an operation is read as squares too, as in rook=a4 c1.
// Squares are listed from a1 upwards in bit order, so the knight's d2 comes before its c3.
TEST(CliWorkbench, KnownCasesAsAUserTypesThem) {
    // The rook's attacks include the blocker and end there: c1 and a4 are listed, d1 and a5 are
    // not. The rook mask leaves out the far edge squares h1 and a8. pext takes the high digit of
    // 0xA5, which is A. A step east from h1, 0x80, leaves the board and does not wrap to a2.
    // Operations run in the order given: nfill turns e1 into the whole file and msb then keeps e8.
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--read", "squares", "--format", "squares", "--op", "knight", "e4"},
         "d2 f2 c3 g3 c5 g5 d6 f6\n"},
        {{"--read", "squares", "--format", "squares", "--op", "rook=a4 c1", "a1"},
         "b1 c1 a2 a3 a4\n"},
        {{"--read", "squares", "--format", "squares", "--op", "rookmask", "a1"},
         "b1 c1 d1 e1 f1 g1 a2 a3 a4 a5 a6 a7\n"},
        {{"--format", "hex", "--op", "pext=0xF0", "0xA5"}, "0x000000000000000A\n"},
        {{"--format", "hex", "--op", "lsb", "0"}, "0x0000000000000000\n"},
        {{"--format", "hex", "--op", "east", "0x80"}, "0x0000000000000000\n"},
        {{"--format", "hex", "--op", "SHL=63", "1"}, "0x8000000000000000\n"},
        {{"--format", "squares", "--op", "nfill", "--op", "msb", "0x10"}, "e8\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args.back() << ": " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.back();
    }
}

TEST(CliWorkbench, ABadCountOrAMissingOrRejectedTextIsBadUsage) {
    // The count ends at 63, so 64 is the first one refused. An empty count, shr=, is reported as a
    // bad count, while shl with no = at all is reported as a missing operand.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--op", "shl=64", "1"}, "operation 'shl' takes a count from 0 to 63, not '64'"},
        {{"--op", "ror=-1", "1"}, "operation 'ror' takes a count from 0 to 63, not '-1'"},
        {{"--op", "rol=x", "1"}, "operation 'rol' takes a count from 0 to 63, not 'x'"},
        {{"--op", "shr=", "1"}, "operation 'shr' takes a count from 0 to 63, not ''"},
        {{"--op", "shl", "1"}, "operation 'shl' needs a second operand: --op shl=TEXT"},
        {{"--op", "rook", "1"}, "operation 'rook' needs a second operand: --op rook=TEXT"},
        {{"--op", "knight=1", "1"}, "operation 'knight' takes no operand"},
        {{"--read", "squares", "--op", "rook=z9", "a1"},
         "rook: 'z9' is not a list of squares such as \"a1 c3 h8\" or \"a1,c3,h8\""},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        // The error text is compared whole, so a second message or a usage text after it would
        // fail the test.
        EXPECT_EQ(r.err, "tavik-cli: " + c.message + "\n");
        EXPECT_EQ(r.out, "");
    }
}

TEST(CliWorkbench, MagicCheckReportsTheVerdictAndTheFirstCollision) {
    // --find prints the magic and a line break. The break is cut off so that the same text can be
    // typed back as MAGIC and compared with the report below.
    const CliRun found = run({"magic", "rook", "a1", "--find", "--seed", "3"});
    ASSERT_EQ(found.status, 0) << found.err;
    const std::string magic = found.out.substr(0, found.out.size() - 1);
    const CliRun good = run({"magic", "rook", "a1", magic});
    EXPECT_EQ(good.status, 0);
    // The mask has 12 squares, so the shift is 64 - 12 = 52 and the table has 2^12 = 4096 entries.
    // With 4096 entries used and no constructive collision, each occupancy has an index of its
    // own.
    EXPECT_EQ(good.out, "rook a1, magic " + magic +
                            "\nmask: 0x000101010101017E (b1 c1 d1 e1 f1 g1 a2 a3 a4 a5 a6 a7)\n"
                            "bits: 12\nshift: 52\ntable size: 4096\nentries used: 4096\n"
                            "constructive collisions: 0\nverdict: usable\n");
    // Square 0 is a1. This magic is too small to reach the index bits: occupancy 2 times 0x1234 is
    // 0x2468, which is 0 after a shift by 52. It therefore meets the empty occupancy at index 0
    // with other attacks. Status 1 stands for a negative verdict, not for bad usage, which is 2.
    const CliRun bad = run({"magic", "rook", "0", "0x1234"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("destructive collision at index 0:\n"
                           "  occupancy 0x0000000000000000 attacks 0x01010101010101FE\n"
                           "  occupancy 0x0000000000000002 attacks 0x0101010101010102\n"
                           "verdict: not usable\n"),
              std::string::npos)
        << bad.out;
    // A shift of 60 leaves 4 index bits, so 16 entries. The bishop on e4 has 3 * 4 * 3 * 3 = 108
    // different attack sets, so no magic at all can be usable here, and the rook's magic serves as
    // well as another.
    const CliRun json = run({"magic", "bishop", "E4", magic, "--shift", "60", "--json"});
    EXPECT_EQ(json.status, 1);
    // The index, occupancies and attacks depend on the magic found and are matched by form only.
    // The bits field is the size of the mask, 9, and does not follow from the shift. regex_match
    // needs the whole output to fit, the line break included.
    EXPECT_TRUE(std::regex_match(
        json.out, std::regex(R"(\{"piece":"bishop","square":"e4","magic":"0x[0-9A-F]{16}",)"
                             R"("mask":"0x0002442800284400","bits":9,"shift":60,"table_size":16,)"
                             R"("usable":false,"collision":\{"index":\d+,"occupancies":\[)"
                             R"("0x[0-9A-F]{16}","0x[0-9A-F]{16}"\],"attacks":\[)"
                             R"("0x[0-9A-F]{16}","0x[0-9A-F]{16}"\]\}\}\n)")))
        << json.out;
}

// Every magic of the C array is usable by the naive check, and the array is the same for
// the same seed.
TEST(CliWorkbench, MagicFindAllPrintsACArrayOfUsableMagics) {
    for (const std::string piece : {"rook", "bishop"}) {
        const CliRun r = run({"magic", piece, "all", "--find", "--seed", "11"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The second run must repeat the search exactly, which it can only do if the seed alone
        // decides the candidates.
        EXPECT_EQ(r.out, run({"magic", piece, "all", "--find", "--seed", "11"}).out);
        EXPECT_NE(r.out.find(piece == "rook" ? "const uint64_t RookMagics[64] = {\n"
                                             : "const uint64_t BishopMagics[64] = {\n"),
                  std::string::npos);
        const std::regex literal("0x([0-9A-F]{16})ULL");
        // Counts the literals, so the position in the array is the square. The 64 in the
        // declaration does not match, having no 0x and no ULL.
        int square = 0;
        for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), literal);
             it != std::sregex_iterator(); ++it, ++square) {
            const Bitboard magic = std::stoull((*it)[1], nullptr, 16);
            const Bitboard from = Bitboard{1} << square;
            const auto& rays = piece == "rook" ? reference::RookRays : reference::BishopRays;
            // The default shift: 64 less the number of mask squares, for example 64 - 12 = 52 for
            // a rook on a1.
            const int shift = 64 - std::popcount(reference::mask(from, rays));
            ASSERT_TRUE(reference::checkMagic(square, piece == "rook", magic, shift).usable)
                << piece << " " << square;
        }
        // Guards the loop above, which would pass without checking anything if no literal matched.
        EXPECT_EQ(square, 64);
        EXPECT_TRUE(r.out.ends_with("};\n"));
    }
}

TEST(CliWorkbench, MagicUsageErrorsAndExitStatus) {
    // Status 2 is for arguments that make no sense. A search that finds nothing has status 1, and
    // 0 tries makes that certain. A line break inside an argument is shown as \n, so the message
    // stays on one line. A text with one dash, such as -x, is taken as MAGIC, while --bogus is
    // reported as an unknown option.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"magic"}, 2, "magic: takes rook|bishop SQUARE MAGIC, or --find"},
        {{"magic", "queen", "a1", "1"}, 2, "magic: the piece is rook or bishop, not 'queen'"},
        {{"magic", "rook", "i9", "1"}, 2, "magic: SQUARE is a1-h8, 0-63 or all, not 'i9'"},
        {{"magic", "rook", "64", "1"}, 2, "magic: SQUARE is a1-h8, 0-63 or all, not '64'"},
        {{"magic", "rook", "a\n1", "1"}, 2, "magic: SQUARE is a1-h8, 0-63 or all, not 'a\\n1'"},
        {{"magic", "rook", "all", "1"}, 2, "magic: all needs --find"},
        {{"magic", "rook", "a1", "1", "--shift", "43"}, 2, "magic: --shift takes 44-63, not '43'"},
        {{"magic", "rook", "a1", "--find", "--shift", "52"},
         2,
         "magic: --find takes the default shift, not --shift"},
        {{"magic", "rook", "a1", "--find", "--seed"}, 2, "magic: --seed needs a value"},
        {{"magic", "rook", "a1", "--find", "--tries", "1e3"},
         2,
         "magic: --tries takes a number, not '1e3'"},
        {{"magic", "rook", "a1", "--find", "--tries", "0"},
         1,
         "magic: no rook magic for a1 in 0 tries"},
        {{"magic", "rook", "a1", "--bogus"},
         2,
         "magic: unknown option '--bogus' (see tavik-cli magic --help)"},
        {{"magic", "rook", "a1", "1", "--shift", "52", "--shift", "53"},
         2,
         "magic: --shift is given twice"},
        {{"magic", "rook", "a1", "1", "--seed", "3"}, 2, "magic: --seed and --tries need --find"},
        {{"magic", "rook", "a1", "1", "--tries", "3"}, 2, "magic: --seed and --tries need --find"},
        {{"magic", "rook", "a1", "zz"},
         2,
         "magic: MAGIC is a hexadecimal or decimal number, not 'zz'"},
        {{"magic", "rook", "a1", "0xZZ"},
         2,
         "magic: MAGIC is a hexadecimal or decimal number, not '0xZZ'"},
        {{"magic", "rook", "a1", "-x"},
         2,
         "magic: MAGIC is a hexadecimal or decimal number, not '-x'"},
        {{"magic", "rook", "a1", ""}, 2, "magic: MAGIC is a hexadecimal or decimal number, not ''"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.err;
        EXPECT_EQ(r.err, "tavik-cli: " + c.err + "\n");
    }
    // Help that was asked for goes to the output with status 0; a bare magic above is an error
    // with status 2.
    const CliRun help = run({"magic", "-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: tavik-cli magic rook|bishop SQUARE MAGIC"));
}

// Piece and square names read in any case, as the names of the main command do.
TEST(CliWorkbench, MagicNamesReadInAnyCase) {
    // The first 18 characters are the magic, 0x and 16 digits, without the line break.
    const std::string magic = run({"magic", "rook", "a1", "--find"}).out.substr(0, 18);
    // Each row holds the arguments as typed and their lower-case form. The two rows with --find
    // give no seed, so their outputs can only agree if a search without one is repeatable.
    const std::vector<std::string> cases[][2] = {
        {{"magic", "ROOK", "A1", magic}, {"magic", "rook", "a1", magic}},
        {{"magic", "Bishop", "H8", "--find", "--json"},
         {"magic", "bishop", "h8", "--find", "--json"}},
        {{"magic", "bISHOP", "ALL", "--find"}, {"magic", "bishop", "all", "--find"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0][1] + " " + c[0][2]);
        const CliRun typed = run(c[0]);
        EXPECT_EQ(typed.status, 0) << typed.err;
        EXPECT_EQ(typed.out, run(c[1]).out);
    }
}

// Every form of the subcommand reports an output it cannot write, as the main command does.
TEST(CliWorkbench, MagicReportsAFailedWrite) {
    const std::string magic = run({"magic", "rook", "a1", "--find"}).out.substr(0, 18);
    // An unusable magic also ends in status 1. This run shows that the magic is good, so a 1 below
    // comes from the refused output.
    ASSERT_EQ(run({"magic", "rook", "a1", magic}).status, 0);
    const std::vector<std::vector<std::string>> cases = {
        {"magic", "rook", "a1", magic},
        {"magic", "rook", "a1", magic, "--json"},
        {"magic", "bishop", "c1", "--find"},
        {"magic", "bishop", "all", "--find"},
        {"magic", "--help"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[1] + " " + args.back());
        std::istringstream in;
        std::ostream out(nullptr); // refuses every write
        std::ostringstream err;
        // RunCli is called directly to hand it that stream. Even --help, which otherwise ends in
        // 0, has to return 1 here.
        EXPECT_EQ(RunCli(args, in, out, err), 1);
        EXPECT_EQ(err.str(), "tavik-cli: cannot write the output: the stream refused it\n");
    }
}

} // namespace
