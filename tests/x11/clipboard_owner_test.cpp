// Clipboard owners that misbehave, on a real X server: the GUI thread never waits for them
// (no tick of a 10 ms timer comes more than 100 ms late while it probes the clipboard), a
// read keeps at most 8,192 bytes whatever is offered, and the wait of a paste gives up in
// bounded time when the owner does not hand its text over.
#include "framework/Clipboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

long rssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

struct Outcome {
    qint64 maxGapMs = 0;
    bool known = false; // WaitForClipboardText's answer
    qint64 waitMs = 0;
    std::optional<std::string> text;
    long rssGrowthKb = 0;
};

// Runs the owner, probes the clipboard every 10 ms for a second while it owns it, then
// waits as a paste does and reads what the clipboard gives.
Outcome probeWhileOwned(const QString& mode) {
    Outcome out;
    QProcess owner;
    owner.start(QStringLiteral(TAVIK_CLIPBOARD_OWNER), {mode});
    EXPECT_TRUE(owner.waitForReadyRead(5000)) << "the owner did not take the clipboard";
    const long before = rssKb();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer tick;
    tick.setInterval(10);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        out.maxGapMs = std::max(out.maxGapMs, now - last);
        last = now;
        IsClipboardFormatAvailable(CF_TEXT);
        if (OpenClipboard(nullptr)) {
            GetClipboardData(CF_TEXT);
            CloseClipboard();
        }
    });
    tick.start();
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    tick.stop();
    QElapsedTimer waited;
    waited.start();
    out.known = WaitForClipboardText(std::chrono::milliseconds(3000)) != FALSE;
    out.waitMs = waited.elapsed();
    if (OpenClipboard(nullptr)) {
        if (const std::string* block = GetClipboardData(CF_TEXT)) out.text = *block;
        CloseClipboard();
    }
    out.rssGrowthKb = rssKb() - before;
    owner.kill();
    owner.waitForFinished();
    return out;
}

TEST(ClipboardOwnerTest, NoOwnerHoldsUpTheGuiThreadAndReadsAreBounded) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const struct {
        const char* mode;
        bool known;
        std::optional<std::string> text;
    } cases[] = {
        {"text", true, "0x1234"},
        {"never", false, std::nullopt},
        {"targets", false, std::nullopt},
        {"incr", false, std::nullopt},
        {"huge", true, std::string(8192, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const Outcome out = probeWhileOwned(QString::fromLatin1(c.mode));
        std::printf("%-8s latest tick %lld ms, paste wait %lld ms, text %zu bytes, RSS %+ld KB\n",
                    c.mode, static_cast<long long>(out.maxGapMs),
                    static_cast<long long>(out.waitMs), out.text ? out.text->size() : 0,
                    out.rssGrowthKb);
        EXPECT_LT(out.maxGapMs, 100);
        EXPECT_EQ(out.known, c.known);
        EXPECT_LT(out.waitMs, 3100);
        EXPECT_EQ(out.text, c.text);
        EXPECT_LT(out.rssGrowthKb, 8 * 1024);
    }
}

} // namespace
