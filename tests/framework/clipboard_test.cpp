// The clipboard calls: who may open the clipboard and what needs it open, the text format
// through the real QClipboard (offscreen), the cache under changes made by others, and the
// fake that tests install.
#include "framework/Clipboard.h"

#include "framework/Wnd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Creates itself in its constructor, so that a test can pass it at once as the window that opens
// the clipboard.
class Window : public CWnd {
public:
    Window() { Create(nullptr, CRect(0, 0, 10, 10), 0, 1); }
};

// Reads the text as a probe does: open, get, close. None if it cannot open or finds no text.
std::optional<std::string> ReadText(CWnd* wnd) {
    if (!OpenClipboard(wnd)) return std::nullopt;
    const std::string* block = GetClipboardData(CF_TEXT);
    std::optional<std::string> text;
    // The block is copied before the clipboard is closed, so the result does not depend on how
    // long the returned pointer stays good.
    if (block) text = *block;
    CloseClipboard();
    return text;
}

// Writes a block as Copy does: open, empty, set, close.
bool WriteText(CWnd* wnd, std::string block) {
    if (!OpenClipboard(wnd)) return false;
    // Emptying comes first because it makes wnd the owner, which a later set needs. If it fails,
    // nothing is set, and the close below still runs.
    const bool written = EmptyClipboard() && SetClipboardData(CF_TEXT, std::move(block));
    CloseClipboard();
    return written;
}

QClipboard* qtClipboard() { return QGuiApplication::clipboard(); }

class ClipboardTest : public ::testing::Test {
protected:
    // Gives each test the same known text, set through Qt as another program's change would
    // arrive.
    void SetUp() override { qtClipboard()->setText("start"); }
    void TearDown() override { CloseClipboard(); } // a failed step may have left it open

    // Two windows, so that one can hold the clipboard while the other tries to open it.
    Window m_a, m_b;
};

// One call and its expected result, in a sequence that runs in order.
struct Step {
    const char* what;
    std::function<BOOL()> call;
    BOOL expected;
};

// The steps share the clipboard's state, so a step's result depends on those before it. A failed
// step is reported by its name and the rest still run.
void runSteps(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.call(), step.expected);
    }
}

TEST_F(ClipboardTest, AnotherWindowCannotOpenItUntilItIsClosed) {
    // Opens are not counted: the window that has the clipboard may open it twice, and one close
    // still releases it. A null window is a competitor like any other while a has it open.
    runSteps({
        {"a opens", [&] { return OpenClipboard(&m_a); }, TRUE},
        {"b cannot while a has it", [&] { return OpenClipboard(&m_b); }, FALSE},
        {"nor the program without a window", [] { return OpenClipboard(nullptr); }, FALSE},
        {"a may open it again", [&] { return OpenClipboard(&m_a); }, TRUE},
        {"one close closes it", [] { return CloseClipboard(); }, TRUE},
        {"a second close fails", [] { return CloseClipboard(); }, FALSE},
        {"b opens once it is closed", [&] { return OpenClipboard(&m_b); }, TRUE},
        {"a cannot while b has it", [&] { return OpenClipboard(&m_a); }, FALSE},
        {"b closes", [] { return CloseClipboard(); }, TRUE},
    });
}

TEST_F(ClipboardTest, DataCallsNeedItOpenAndKnowOnlyText) {
    constexpr UINT CF_BITMAP = 2;
    // The first step finds the text from SetUp. With a null window, setting works until the
    // clipboard is emptied; emptying then leaves it without an owner, and the next set fails.
    // Emptying through a real window makes that window the owner, so the last step can write.
    runSteps({
        {"availability is asked without opening",
         [] { return IsClipboardFormatAvailable(CF_TEXT); }, TRUE},
        {"get while closed", [] { return BOOL(GetClipboardData(CF_TEXT) != nullptr); }, FALSE},
        {"set while closed", [] { return SetClipboardData(CF_TEXT, "x"); }, FALSE},
        {"empty while closed", [] { return EmptyClipboard(); }, FALSE},
        {"a opens", [&] { return OpenClipboard(&m_a); }, TRUE},
        {"get text", [] { return BOOL(GetClipboardData(CF_TEXT) != nullptr); }, TRUE},
        {"no other format", [] { return IsClipboardFormatAvailable(CF_BITMAP); }, FALSE},
        {"get another format", [] { return BOOL(GetClipboardData(CF_BITMAP) != nullptr); }, FALSE},
        {"set another format", [] { return SetClipboardData(CF_BITMAP, "x"); }, FALSE},
        {"close", [] { return CloseClipboard(); }, TRUE},
        {"open without a window", [] { return OpenClipboard(nullptr); }, TRUE},
        {"set before emptying", [] { return SetClipboardData(CF_TEXT, "x"); }, TRUE},
        {"empty leaves no owner", [] { return EmptyClipboard(); }, TRUE},
        {"so set fails", [] { return SetClipboardData(CF_TEXT, "x"); }, FALSE},
        {"close", [] { return CloseClipboard(); }, TRUE},
        {"a window that empties owns it", [&] { return WriteText(&m_a, "y"); }, TRUE},
    });
}

TEST_F(ClipboardTest, TextRoundTripsThroughQClipboardCutAtItsFirstNul) {
    // The s suffix makes std::string literals that keep their embedded NULs: "12h\0junk"s has
    // eight characters, of which the clipboard gives back the first three. A byte that is not
    // valid UTF-8 comes back as the replacement character, three bytes long.
    struct Case {
        const char* name;
        std::string block;
        std::string text; // what the clipboard holds and gives back
    } const cases[] = {
        {"hex in a zero-filled block", "0x00000000000000FF"s + std::string(4096 - 18, '\0'),
         "0x00000000000000FF"},
        {"bytes after the first NUL", "12h\0junk"s, "12h"},
        {"UTF-8", "L\xC3\xA4ufer \xE2\x99\x9E", "L\xC3\xA4ufer \xE2\x99\x9E"},
        {"not UTF-8", "\xC4", "\xEF\xBF\xBD"},
        {"line break kept", "rnbqkbnr/8/8/8/8/8/8/RNBQKBNR\r\n",
         "rnbqkbnr/8/8/8/8/8/8/RNBQKBNR\r\n"},
        {"longer than any caller reads", std::string(9000, '7'), std::string(9000, '7')},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteText(&m_a, c.block));
        EXPECT_EQ(qtClipboard()->text(), QString::fromStdString(c.text));
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
        EXPECT_EQ(ReadText(&m_b), c.text) << "from the cache";
        // Nothing has changed, but the signal makes the cache load its text again, so the next
        // read shows what survived the trip through QString.
        emit qtClipboard()->dataChanged();
        EXPECT_EQ(ReadText(&m_b), c.text) << "read back from QClipboard";
    }
}

TEST_F(ClipboardTest, EmptyingLeavesNoText) {
    ASSERT_TRUE(OpenClipboard(&m_a));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_TRUE(CloseClipboard());
    const QMimeData* data = qtClipboard()->mimeData();
    // Qt may answer with no data object or with one that holds no text; both count as empty.
    EXPECT_TRUE(!data || !data->hasText());
}

TEST_F(ClipboardTest, ChangesByOthersRefreshTheCache) {
    // The changes go straight to QClipboard and not through the calls under test. The length given
    // to fromUtf8 keeps the NUL in the QString, so the cut to "ab" happens when the cache takes
    // the text.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::optional<std::string> text;
    } const cases[] = {
        {"FEN text", [] { qtClipboard()->setText("8/8/8/8/8/8/8/8"); }, "8/8/8/8/8/8/8/8"},
        {"NUL inside", [] { qtClipboard()->setText(QString::fromUtf8("ab\0cd", 5)); }, "ab"},
        {"UTF-8", [] { qtClipboard()->setText(QString::fromUtf8("L\xC3\xA4ufer")); },
         "L\xC3\xA4ufer"},
        {"cleared", [] { qtClipboard()->clear(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // Availability and reading must agree: after a clear there is no format and ReadText gives
        // nullopt, not an empty string.
        EXPECT_EQ(IsClipboardFormatAvailable(CF_TEXT), c.text.has_value());
        EXPECT_EQ(ReadText(&m_a), c.text);
    }
}

// Proves that reads never ask QClipboard (which can block for seconds on X11): a change
// that QClipboard does not report stays unseen until it does.
TEST_F(ClipboardTest, ReadsComeFromTheCacheUntilAChangeIsReported) {
    ASSERT_EQ(ReadText(&m_a), "start");
    // With its signals blocked QClipboard takes the new text but does not announce it, which
    // leaves the cache one change behind.
    qtClipboard()->blockSignals(true);
    qtClipboard()->setText("unreported");
    qtClipboard()->blockSignals(false);
    EXPECT_EQ(ReadText(&m_a), "start");
    emit qtClipboard()->dataChanged();
    EXPECT_EQ(ReadText(&m_a), "unreported");
}

TEST_F(ClipboardTest, FakeThatRefusesToOpenChangesNothing) {
    // From here until it goes out of scope the fake answers the clipboard calls in place of
    // QClipboard.
    FakeClipboard fake;
    fake.m_bRefuseOpen = true;
    fake.m_block = "e4";
    EXPECT_FALSE(OpenClipboard(&m_a));
    EXPECT_FALSE(WriteText(&m_a, "0x00000000000000FF"));
    // The read fails at the open, although the fake does hold text.
    EXPECT_EQ(ReadText(&m_a), std::nullopt);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT)) << "asked without opening";
    EXPECT_EQ(fake.m_block, "e4");
    EXPECT_EQ(qtClipboard()->text(), "start");
}

TEST_F(ClipboardTest, FakeOffersWhatItHoldsVerbatim) {
    struct Case {
        const char* name;
        std::optional<std::string> block;
    } const cases[] = {
        {"no text", std::nullopt},
        {"empty", ""},
        {"NUL and junk after it", "0x00FF\0\x01\x02junk"s + std::string(300, 'x')},
    };
    FakeClipboard fake;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The block is replaced directly and no change is announced, yet the next read sees it.
        // The fake gives back the bytes after a NUL too, where the real clipboard cuts the text.
        fake.m_block = c.block;
        EXPECT_EQ(IsClipboardFormatAvailable(CF_TEXT), c.block.has_value());
        EXPECT_EQ(ReadText(&m_a), c.block);
    }
}

TEST_F(ClipboardTest, FakeKeepsWritesAndTheRealClipboardReturnsUpToDate) {
    // Left open on purpose: the fake must start closed even if a window had the real clipboard
    // open.
    ASSERT_TRUE(OpenClipboard(&m_a));
    {
        FakeClipboard fake;
        EXPECT_TRUE(OpenClipboard(&m_b)) << "installing the fake closed the clipboard";
        CloseClipboard();
        // The literal's own \0 counts as a character, so the block is the 18 characters of text
        // and one NUL.
        const std::string copy = "0x00000000000000FF\0"s; // 19 bytes
        ASSERT_TRUE(WriteText(&m_a, copy));
        EXPECT_EQ(fake.m_block, copy);
        EXPECT_EQ(qtClipboard()->text(), "start");
        // Qt's clipboard changes while the fake is in place. Reads must keep giving the fake's
        // block, and the change must show once the fake is gone.
        qtClipboard()->setText("changed meanwhile");
        EXPECT_EQ(ReadText(&m_a), copy);
    }
    EXPECT_EQ(ReadText(&m_a), "changed meanwhile");
}

} // namespace
