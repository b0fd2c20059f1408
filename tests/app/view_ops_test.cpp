/*
 * Checks the board's operation commands against separately written reference functions, found by
 * operation name. Two tables hold the references, one for operations on the word alone and one for
 * those with an operand; a consistency test ties them to the command table and the engine's table.
 * The command tests set the word, data type and operand directly, send the command as a menu or
 * the child frame would, and compare the word, beeps, log and repaint regions. The last tests
 * cover when commands are enabled and whether the text written for a double reads back to the same
 * bits.
 */
#include "board_fixture.h"

#include "../support/lanes.h"
#include "../support/random_words.h"
#include "docview/OperationCommands.h"
#include "engine/operations.h"
#include "engine/text.h"
#include "framework/Beep.h"
#include "framework/MDIChildWnd.h"

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string_view>

namespace {

constexpr DataType AllTypes[] = {DT_FLOAT, DT_INT64, DT_SIMD32, DT_SIMD16, DT_SIMD8};

// Reinterprets the 64 bits as a double, and the function below does the reverse; neither converts
// a value. For example, 0x3FF0000000000000 becomes 1.0. Comparing the bits afterwards tells -0
// from 0 and one NaN from another, which comparing doubles cannot.
double dbl(Bitboard x) { return std::bit_cast<double>(x); }
Bitboard bits(double d) { return std::bit_cast<Bitboard>(d); }

// Moves every square (file, rank) to where the transformation puts it, one square at a time.
Bitboard perSquare(Bitboard x, const std::function<int(int, int)>& target) {
    // The target must be within 0 to 63, because shifting a 64-bit value by a negative count or by
    // 64 and more is undefined. The shift references therefore mask off the bits that would leave
    // the board before they call this.
    Bitboard r = 0;
    for (int s = 0; s < 64; ++s)
        if ((x >> s) & 1) r |= Bitboard{1} << target(s & 7, s >> 3);
    return r;
}

// The range test comes before the cast because converting a NaN or an out-of-range double to an
// integer is undefined in C++. Those inputs yield the bit pattern with only bit 63 set. The lower
// bound itself, -2^63, is representable and goes through the cast to the same pattern.
Bitboard refFloatToInt(Bitboard x) {
    const double d = dbl(x);
    if (std::isnan(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        return Bitboard{1} << 63;
    // Truncates towards zero and keeps the sign: -1.5 becomes -1, stored as all ones.
    return static_cast<Bitboard>(static_cast<std::int64_t>(std::trunc(d)));
}

// The independent references, one per operation of the board window's commands, by the
// operation's name in the engine's table.
struct UnaryCase {
    std::string_view name;
    std::function<Bitboard(Bitboard, DataType)> expected;
};

// The list is built on the first call and lives until the program ends, so the returned reference
// and the names in it stay valid for all callers.
const std::vector<UnaryCase>& unaryCases() {
    static const std::vector<UnaryCase> cases = {
        {"invert", [](Bitboard x, DataType) { return ~x; }},
        {"negate",
         [](Bitboard x, DataType t) {
             // A double is negated by toggling its sign bit, so 0 becomes -0. Integer types
             // subtract within each lane; the 0 passed as the second word is a filler that the
             // lambda ignores.
             return t == DT_FLOAT ? x ^ (Bitboard{1} << 63)
                                  : perLane(x, 0, t, [](Bitboard a, Bitboard) { return 0 - a; });
         }},
        {"decrement",
         [](Bitboard x, DataType t) {
             // The double case does real floating-point arithmetic, so a large value may come back
             // unchanged; the integer case must not borrow from a neighbouring lane.
             return t == DT_FLOAT ? bits(dbl(x) - 1.0)
                                  : perLane(x, 0, t, [](Bitboard a, Bitboard) { return a - 1; });
         }},
        {"increment",
         [](Bitboard x, DataType t) {
             return t == DT_FLOAT ? bits(dbl(x) + 1.0)
                                  : perLane(x, 0, t, [](Bitboard a, Bitboard) { return a + 1; });
         }},
        {"clear", [](Bitboard, DataType) { return Bitboard{0}; }},
        {"setall", [](Bitboard, DataType) { return ~Bitboard{0}; }},
        {"shr1",
         [](Bitboard x, DataType) {
             // Moves each square down by one number, so file 0 continues on the rank below: square
             // 8 goes to 7. Square 0 would map to -1 and is masked off.
             return perSquare(x & ~Bitboard{1}, [](int f, int r) { return 8 * r + f - 1; });
         }},
        {"shl1",
         [](Bitboard x, DataType) {
             // Square 7 goes on to 8, on the next rank. Square 63 would map to 64 and is masked
             // off.
             return perSquare(x & ~(Bitboard{1} << 63), [](int f, int r) { return 8 * r + f + 1; });
         }},
        {"shr8",
         [](Bitboard x, DataType) {
             // Drops rank 0, whose squares would map below zero, and moves the others down one
             // rank: square 8 goes to 0.
             return perSquare(x & ~Bitboard{0xFF}, [](int f, int r) { return 8 * (r - 1) + f; });
         }},
        {"shl8",
         [](Bitboard x, DataType) {
             // The mask keeps bits 0 to 55; squares of the top rank would otherwise map to 64 and
             // above.
             return perSquare(x & (~Bitboard{0} >> 8),
                              [](int f, int r) { return 8 * (r + 1) + f; });
         }},
        {"inttofloat",
         [](Bitboard x, DataType) {
             // The word is read as signed before the conversion, so all ones gives -1.0 and not a
             // value near 2^64.
             return bits(static_cast<double>(static_cast<std::int64_t>(x)));
         }},
        {"floattoint", [](Bitboard x, DataType) { return refFloatToInt(x); }},
        {"reciprocal", [](Bitboard x, DataType) { return bits(1.0 / dbl(x)); }},
        {"pi", [](Bitboard, DataType) { return bits(4.0 * std::atan(1.0)); }},
        {"e", [](Bitboard, DataType) { return bits(std::exp(1.0)); }},
        {"flip",
         [](Bitboard x, DataType) {
             // Reverses the ranks and keeps the files: square 0 goes to 56.
             return perSquare(x, [](int f, int r) { return 8 * (7 - r) + f; });
         }},
        {"antidiagonal",
         [](Bitboard x, DataType) {
             // Swaps file and rank and reverses both. Square 0 goes to 63, while 7 and 56 stay
             // where they are, being on the axis.
             return perSquare(x, [](int f, int r) { return 8 * (7 - f) + 7 - r; });
         }},
        {"mirror",
         [](Bitboard x, DataType) {
             // Reverses the files within each rank: square 0 goes to 7.
             return perSquare(x, [](int f, int r) { return 8 * r + 7 - f; });
         }},
        {"diagonal",
         [](Bitboard x, DataType) { return perSquare(x, [](int f, int r) { return 8 * f + r; }); }},
        {"reverse",
         [](Bitboard x, DataType) {
             return perSquare(x, [](int f, int r) { return 63 - (8 * r + f); });
         }},
    };
    return cases;
}

struct BinaryCase {
    std::string_view name;
    // No value: integer division by zero, which beeps and changes nothing.
    std::function<std::optional<Bitboard>(Bitboard, Bitboard, DataType)> expected;
};

// As with the list above, the entries are built once. Every lambda names its return type because
// some branches return a plain word and others an empty optional, which could not be deduced as
// one type.
const std::vector<BinaryCase>& binaryCases() {
    using R = std::optional<Bitboard>;
    static const std::vector<BinaryCase> cases = {
        {"add",
         [](Bitboard x, Bitboard y, DataType t) -> R {
             return t == DT_FLOAT ? bits(dbl(x) + dbl(y))
                                  : perLane(x, y, t, [](Bitboard a, Bitboard b) { return a + b; });
         }},
        {"and", [](Bitboard x, Bitboard y, DataType) -> R { return x & y; }},
        {"assign", [](Bitboard, Bitboard y, DataType) -> R { return y; }},
        {"div",
         [](Bitboard x, Bitboard y, DataType t) -> R {
             // The floating-point branch comes first, so a zero divisor gives an infinity or NaN
             // there and always has a value. The other types, the SIMD ones included, divide the
             // whole word as one unsigned 64-bit number, not lane by lane.
             if (t == DT_FLOAT) return bits(dbl(x) / dbl(y));
             return y == 0 ? R{} : R{x / y};
         }},
        {"mul",
         [](Bitboard x, Bitboard y, DataType t) -> R {
             return t == DT_FLOAT ? bits(dbl(x) * dbl(y))
                                  : perLane(x, y, t, [](Bitboard a, Bitboard b) { return a * b; });
         }},
        {"mulh",
         [](Bitboard x, Bitboard y, DataType) -> R {
             // Takes the upper 64 bits of the unsigned 128-bit product under every data type,
             // DT_FLOAT included: 2^63 times 2 is 2^64, which gives 1. Widening x before
             // multiplying is what preserves the high half.
             return __extension__ static_cast<Bitboard>((static_cast<unsigned __int128>(x) * y) >>
                                                        64);
         }},
        {"or", [](Bitboard x, Bitboard y, DataType) -> R { return x | y; }},
        {"sub",
         [](Bitboard x, Bitboard y, DataType t) -> R {
             return t == DT_FLOAT ? bits(dbl(x) - dbl(y))
                                  : perLane(x, y, t, [](Bitboard a, Bitboard b) { return a - b; });
         }},
        {"xor", [](Bitboard x, Bitboard y, DataType) -> R { return x ^ y; }},
        {"andnot", [](Bitboard x, Bitboard y, DataType) -> R { return x & ~y; }},
        {"mod",
         [](Bitboard x, Bitboard y, DataType t) -> R {
             if (t == DT_FLOAT) return bits(std::fmod(dbl(x), dbl(y)));
             return y == 0 ? R{} : R{x % y};
         }},
    };
    return cases;
}

// Returns the command that runs the operation of that name.
UINT commandOf(std::string_view operation) {
    for (const OperationCommand& c : OperationCommands)
        if (c.operation == operation) return c.id;
    ADD_FAILURE() << "no command runs " << operation;
    return 0;
}

// The commands, the engine's table and the references here name the same operations, and
// the references without an operand are those of the operations that take none.
TEST(OperationCommands, EachRunsAnOperationOfTheTableWithAReferenceHere) {
    // The two reference sets stay apart during the loop, because each operation is looked up in
    // the set its operand kind calls for. A reference put in the wrong table is thus caught even
    // though its name exists.
    std::set<std::string_view> unary, binary, commanded;
    for (const UnaryCase& c : unaryCases())
        unary.insert(c.name);
    for (const BinaryCase& c : binaryCases())
        binary.insert(c.name);
    std::set<UINT> ids;
    for (const OperationCommand& c : OperationCommands) {
        SCOPED_TRACE(c.operation);
        EXPECT_TRUE(ids.insert(c.id).second) << "a second row for command " << c.id;
        const WordOperation* op = FindWordOperation(c.operation);
        // Fatal, because the pointer is dereferenced on the next line.
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->name, c.operation);
        commanded.insert(c.operation);
        EXPECT_EQ((op->operand == OperandKind::None ? unary : binary).count(c.operation), 1u);
    }
    // Joined only now that the separate lookups are done. The comparison then works in the
    // direction the loop cannot: it finds a reference that no command runs.
    unary.merge(binary);
    EXPECT_EQ(unary, commanded);
}

class ViewOpsTest : public BoardTest {
protected:
    // The data type and operand belong to the child frame, not the view, so the tests set them
    // here before they send a command.
    CChildFrame* frame() { return static_cast<CChildFrame*>(view()->GetParentFrame()); }
    // Runs the command as a menu item or an accelerator does: sent to the main frame,
    // routed to the active view.
    void menuCommand(UINT id) {
        // A sent message is handled before the call returns, so the result can be checked straight
        // away.
        main()->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    }
    // Runs an internal code as the child frame does: posted to the frame window.
    void frameCode(UINT code) {
        // A posted message only waits in the queue; processing the queue next is what runs it.
        // Without that step the caller would still see the old word.
        frame()->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(code), 0), 0);
        MessageQueue::Instance().ProcessAll();
    }
};

TEST_F(ViewOpsTest, EveryUnaryCommandMatchesItsReferenceUnderEveryDataType) {
    // The seed is fixed, so a failing word turns up again on the next run.
    const std::vector<Bitboard> words = randomWords(96, 0x0B5);
    for (const UnaryCase& c : unaryCases()) {
        SCOPED_TRACE(c.name);
        for (DataType t : AllTypes) {
            SCOPED_TRACE(t);
            frame()->m_dataType = t;
            for (Bitboard x : words) {
                // Set again for every command, since the previous one left its result there.
                m_doc->m_bitboard = x;
                menuCommand(commandOf(c.name));
                ASSERT_EQ(m_doc->m_bitboard, c.expected(x, t)) << std::hex << x;
            }
        }
    }
}

TEST_F(ViewOpsTest, EveryBinaryCodeMatchesItsReferenceUnderEveryDataType) {
    const std::vector<Bitboard> words = randomWords(96, 0xB1A);
    ResetBeepCount();
    // A running total over all operations, types and operands. The beep counter is reset once,
    // above, so the two can be compared after each command and a stray beep is found at the
    // command that made it.
    int beeps = 0;
    for (const BinaryCase& c : binaryCases()) {
        SCOPED_TRACE(c.name);
        for (DataType t : AllTypes) {
            SCOPED_TRACE(t);
            frame()->m_dataType = t;
            for (std::size_t i = 0; i < words.size(); ++i) {
                // Every word meets a zero operand once, and then other words.
                for (Bitboard y : {Bitboard{0}, words[(i * 7 + 1) % words.size()],
                                   words[(i * 13 + 5) % words.size()]}) {
                    // With 96 words the two other operands are at i * 7 + 1 and i * 13 + 5 modulo
                    // 96; for i = 0 those are words 1 and 5. Neither index ever equals i, so a
                    // word is not paired with its own entry.
                    const Bitboard x = words[i];
                    m_doc->m_bitboard = x;
                    frame()->m_operand = y;
                    frameCode(commandOf(c.name));
                    const std::optional<Bitboard> expected = c.expected(x, y, t);
                    if (!expected) ++beeps;
                    // Of two NaN operands, which payload the hardware keeps is not defined.
                    const bool twoNaNs = t == DT_FLOAT && std::isnan(dbl(x)) &&
                                         std::isnan(dbl(y)) && std::isnan(dbl(*expected)) &&
                                         std::isnan(dbl(m_doc->m_bitboard));
                    // Skipped only when both operands, the expected value and the actual one are
                    // all NaN, so a number where a NaN belongs still fails. The DT_FLOAT test at
                    // the front of the condition also guards the dereference: the empty result
                    // occurs under integer types alone.
                    if (!twoNaNs) {
                        // Without an expected value the board must still hold x, its word before
                        // the command.
                        ASSERT_EQ(m_doc->m_bitboard, expected.value_or(x))
                            << std::hex << x << " " << y;
                    }
                    ASSERT_EQ(BeepCount(), beeps);
                }
            }
        }
    }
    // Two operations, four integer types and 96 words make 768 zero divisions from the explicit
    // zero operand. A zero among the random words would add to that, hence a lower bound.
    EXPECT_GE(beeps, 2 * 4 * 96) << "div and mod by zero under the four integer types";
}

// Div by zero under an integer type beeps and leaves the board, its text lines and the
// other views untouched; under DT_FLOAT it stores the infinity or NaN.
TEST_F(ViewOpsTest, IntegerDivisionByZeroBeepsAndChangesNothing) {
    command(ID_WINDOW_NEW);
    ASSERT_EQ(m_doc->Views().size(), 2u);
    CMDIChildWnd* first = static_cast<CMDIChildWnd*>(view(0)->GetParentFrame());
    first->MDIActivate();
    Pump();
    // An empty result stands for a beep and an unchanged word. The float rows divide by the same
    // zero operand: 1.0 gives plus infinity and -1.0 minus infinity. The expected NaN of the mod
    // row is computed by the same fmod call, as its exact bits depend on the platform.
    const struct {
        const char* name;
        UINT code;
        DataType type;
        Bitboard word;
        std::optional<Bitboard> result;
    } cases[] = {
        {"div int64", ID_OP_DIV, DT_INT64, 0x1234, std::nullopt},
        {"mod int64", ID_OP_MOD, DT_INT64, 0x1234, std::nullopt},
        {"div simd8 (a repeat after a type change)", ID_OP_DIV, DT_SIMD8, 0x1234, std::nullopt},
        {"div float +1", ID_OP_DIV, DT_FLOAT, 0x3FF0000000000000, 0x7FF0000000000000},
        {"div float -1", ID_OP_DIV, DT_FLOAT, 0xBFF0000000000000, 0xFFF0000000000000},
        {"mod float", ID_OP_MOD, DT_FLOAT, 0x3FF0000000000000, bits(std::fmod(1.0, 0.0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame()->m_dataType = c.type;
        frame()->m_operand = 0;
        m_doc->m_bitboard = c.word;
        for (CView* v : m_doc->Views())
            v->ValidateAll();
        // Reset for each row, so the count below is 0 or 1 and not a running total. Together with
        // the validated views and the cleared log, this leaves the command as the sole source of
        // what is checked.
        ResetBeepCount();
        g_boardLog.clear();
        frameCode(c.code);
        EXPECT_EQ(m_doc->m_bitboard, c.result.value_or(c.word));
        EXPECT_EQ(BeepCount(), c.result ? 0 : 1);
        if (!c.result) {
            EXPECT_EQ(g_boardLog, std::vector<std::string>{"frame " + std::to_string(c.code) +
                                                           " word=1234 focus=0"})
                << "the code reaches the frame, and no update reaches the other view";
            for (CView* v : m_doc->Views())
                EXPECT_TRUE(v->PendingInvalidRegion().isEmpty());
        }
    }
}

// Every result is stored through SetBitboard, so the other view is told even when nothing
// changed; only Clear and Set All stop the animations first.
TEST_F(ViewOpsTest, ResultsReachTheOtherViewAndOnlyClearAndSetAllStop) {
    command(ID_WINDOW_NEW);
    static_cast<CMDIChildWnd*>(view(0)->GetParentFrame())->MDIActivate();
    Pump();
    // Menu commands go to the active view, and the view that makes a change is not sent the
    // update. With view 0 active, update lines can come from view 1 alone.
    ASSERT_EQ(activeView(), view(0));
    // The number in an update line is the old word XOR the new one. Set All on 0x55 gives
    // FFFFFFFFFFFFFFAA, Clear gives 55, and storing the same word gives 0, which is still sent.
    // The operand column matters only for the rows marked internal.
    const struct {
        const char* name;
        UINT id;
        bool internal;
        Bitboard word, operand;
        std::vector<std::string> log;
    } cases[] = {
        {"assign the same word", ID_OP_ASSIGN, true, 0x55, 0x55, {"view1 update 0"}},
        {"and with all ones", ID_OP_AND, true, 0x55, ~Bitboard{0}, {"view1 update 0"}},
        {"invert", ID_UNARY_INVERT, false, 0x55, 0, {"view1 update FFFFFFFFFFFFFFFF"}},
        {"clear",
         ID_BOARD_CLEAR,
         false,
         0x55,
         0,
         {"view0 stop word=55 focus=0", "view1 stop word=55 focus=0", "view1 update 55"}},
        {"set all",
         ID_BOARD_SET_ALL,
         false,
         0x55,
         0,
         {"view0 stop word=55 focus=0", "view1 stop word=55 focus=0",
          "view1 update FFFFFFFFFFFFFFAA"}},
        {"pi", ID_CONST_PI, false, 0, 0, {"view1 update 400921FB54442D18"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_doc->m_bitboard = c.word;
        frame()->m_operand = c.operand;
        g_boardLog.clear();
        if (c.internal) {
            frameCode(c.id);
            // The posted code shows in the log as it reaches the frame window.
            ASSERT_FALSE(g_boardLog.empty());
            // Drops the frame's own line so that both routes can be compared with the same kind of
            // list. Erasing from an empty vector is undefined, which is why the check above is
            // fatal.
            g_boardLog.erase(g_boardLog.begin());
        } else {
            menuCommand(c.id);
        }
        EXPECT_EQ(g_boardLog, c.log);
    }
}

TEST_F(ViewOpsTest, ConstantsAndFillsIgnoreTheDataType) {
    for (DataType t : AllTypes) {
        SCOPED_TRACE(t);
        frame()->m_dataType = t;
        for (const auto& [id, word] : {std::pair{ID_CONST_PI, 0x400921FB54442D18ull},
                                       {ID_CONST_E, 0x4005BF0A8B145769ull},
                                       {ID_BOARD_SET_ALL, ~0ull},
                                       {ID_BOARD_CLEAR, 0ull}}) {
            // Differs from all four expected words, so a command that did nothing would fail.
            m_doc->m_bitboard = 0x1234;
            menuCommand(id);
            EXPECT_EQ(m_doc->m_bitboard, word);
        }
        m_doc->m_bitboard = 0;
        menuCommand(ID_UNARY_NEGATE);
        // Under DT_FLOAT the sign bit is toggled, giving the pattern of -0. In every integer lane
        // 0 - 0 stays 0.
        EXPECT_EQ(m_doc->m_bitboard, t == DT_FLOAT ? 0x8000000000000000 : 0)
            << "minus zero only as a double";
    }
}

// The condition is on the bits, not on the value as a double: the word with only bit 63 set reads
// as -0 but still enables both commands. The commands are also run with the zero word, and in no
// case may they alter the board.
TEST_F(ViewOpsTest, InsertCommandsAreEnabledWhileTheWordIsNonZero) {
    for (Bitboard word :
         {Bitboard{0}, Bitboard{0xFF}, Bitboard{0x3FF0000000000000}, Bitboard{1} << 63}) {
        SCOPED_TRACE(word);
        m_doc->m_bitboard = word;
        for (UINT id : {ID_OPERAND_INSERT_HEX, ID_OPERAND_INSERT_DOUBLE}) {
            CCmdUI state(id);
            state.DoUpdate(main(), true);
            EXPECT_EQ(state.Enabled(), word != 0) << id;
            menuCommand(id);
            EXPECT_EQ(m_doc->m_bitboard, word);
            // Where the operand box took the text, it holds the word's bits.
            if (frame()->m_bOperandValid) {
                EXPECT_EQ(frame()->m_operand, word);
            }
        }
    }
}

TEST_F(ViewOpsTest, UnaryCommandsAreEnabledExactlyWhileABoardWindowIsActive) {
    // Asks for the state through the main frame, as the menu does. It uses neither the document
    // nor the view, so it still works after all documents are closed.
    const auto enabled = [this](UINT id) {
        CCmdUI state(id);
        state.DoUpdate(main(), true);
        return state.Enabled();
    };
    for (const UnaryCase& c : unaryCases())
        EXPECT_TRUE(enabled(commandOf(c.name))) << c.name;
    m_app->CloseAllDocuments(FALSE);
    Pump();
    // Without this check a board that failed to close would show up below as twenty confusing
    // failures.
    ASSERT_EQ(activeChild(), nullptr);
    for (const UnaryCase& c : unaryCases())
        EXPECT_FALSE(enabled(commandOf(c.name))) << c.name;
}

TEST(FormatDoubleOperand, WritesTheUsualTextWhereItReadsBack) {
    // Finite values use up to 20 significant digits, so 0.1 shows its stored error. 1e19 has
    // exactly 20 digits and is written out, while 1e20 needs 21 and switches to an exponent with
    // ".0" before it. Infinities and NaN are written as the hex word, which keeps a NaN's payload.
    const struct {
        Bitboard word;
        const char* text;
    } cases[] = {
        {0x3FF0000000000000, "1"},
        {0x8000000000000000, "-0"},
        {bits(0.1), "0.10000000000000000555"},
        {bits(1e20), "1.0e+20"},
        {bits(-3e21), "-3.0e+21"},
        {bits(1e19), "10000000000000000000"},
        {0x7FF0000000000000, "0x7FF0000000000000"},
        {0xFFF0000000000000, "0xFFF0000000000000"},
        {0x7FF8000000000001, "0x7FF8000000000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDoubleOperand(c.word), c.text);
}

// SetOperandFromText reads the text with FEN mask -1 and integer flag 0: the text must give
// back the 64 bits, whatever double they hold.
TEST(FormatDoubleOperand, ReadsBackAsTheSameBitsForEveryDouble) {
    // Random bit patterns give doubles of widely differing exponents; the groups added below aim
    // at the edges that chance would rarely hit.
    std::vector<Bitboard> words = randomWords(4000, 0xD0B1E);
    // Both signs of infinity, the largest, the smallest normal and the smallest subnormal value,
    // and zero. Multiplying 0.0 by -1.0 gives -0, whose bits differ from those of 0.
    for (double d :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max(),
          std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(), 0.0})
        for (double s : {1.0, -1.0})
            words.push_back(bits(s * d));
    // Quiet and signalling NaNs with different payloads, one of them negative. They are added as
    // words, without passing through arithmetic that could alter the payload.
    for (Bitboard nan : {0x7FF8000000000000ull, 0x7FF0000000000001ull, 0xFFFFFFFFFFFFFFFFull,
                         0x7FF4000000000000ull})
        words.push_back(nan);
    // Multiples of powers of ten whose 20 digits end in zeros print without a '.'.
    for (int k = 15; k <= 25; ++k)
        for (int d = 1; d <= 9; ++d)
            for (double s : {1.0, -1.0})
                words.push_back(bits(s * d * std::pow(10.0, k)));
    std::mt19937_64 rng(77);
    // Shifting right by 11 leaves 53 bits, which a double holds exactly, and the exponent is
    // between -100 and 99. This adds values of moderate size, with and without fractions.
    for (int i = 0; i < 4000; ++i)
        words.push_back(bits(
            std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 200) - 100)));
    for (Bitboard w : words) {
        const std::string text = FormatDoubleOperand(w);
        // Compares words and not doubles, because a NaN never equals itself and -0 equals 0. The
        // assertion stops at the first mismatch and prints the text that caused it.
        ASSERT_EQ(ParseBitboardText(text, -1, 0).word, w) << text;
    }
}

} // namespace
