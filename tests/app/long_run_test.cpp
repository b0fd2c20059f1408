// Long runs on the manual clock: an hour of animation at the fastest speed with two windows
// of the board, and a thousand board windows opened and closed. What the program holds at
// the end (windows, timers, widgets, resident memory) must be what it held after the start.
// Under AddressSanitizer the runs are shorter, and resident memory is not compared there:
// its quarantine of freed blocks grows by design.
#include "frame_fixture.h"
#include "framework/ToolBarButton.h"

#include "framework/MDIChildWnd.h"

#include <QElapsedTimer>
#include <QPixmapCache>
#include <QSlider>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define TAVIK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVIK_UNDER_ASAN 1
#endif
#endif

namespace {

#ifdef TAVIK_UNDER_ASAN
constexpr bool UnderAsan = true;
#else
constexpr bool UnderAsan = false;
#endif

// The resident set in KiB, from the kernel's view of this process.
long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// The heap bytes in use in KiB: what a leak, even of reachable blocks, makes grow.
long heapKiB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

struct Holdings {
    std::size_t windows, timers, widgets;
    long rssKiB, heapKiB;
};

// Empties Qt's pixmap cache first: it keeps the icons' derived pixmaps (disabled, scaled)
// of closed windows up to its fixed limit, memory that is bounded rather than leaked.
Holdings holdings() {
    QPixmapCache::clear();
    const MessageQueue& q = MessageQueue::Instance();
    return {q.WindowCount(), q.TimerCount(),
            static_cast<std::size_t>(QApplication::allWidgets().size()), residentKiB(), heapKiB()};
}

// Allows for the allocator keeping freed pages and Qt's caches settling: a leak of even
// 64 bytes a tick or 8 KiB a window would pass this by far.
constexpr long RssToleranceKiB = 2048;
// The heap in use is exact but for what Qt keeps in its own bounded caches (fonts, glyphs).
constexpr long HeapToleranceKiB = 512;

class LongRunTest : public FrameTest {
protected:
    void expectSameHoldings(const Holdings& early, const Holdings& late) {
        EXPECT_EQ(late.windows, early.windows);
        EXPECT_EQ(late.timers, early.timers);
        EXPECT_EQ(late.widgets, early.widgets);
        std::printf(
            "resident: %ld KiB early, %ld KiB late; heap in use: %ld KiB early, %ld KiB late\n",
            early.rssKiB, late.rssKiB, early.heapKiB, late.heapKiB);
        if (!UnderAsan) {
            EXPECT_LE(late.rssKiB - early.rssKiB, RssToleranceKiB);
            EXPECT_LE(late.heapKiB - early.heapKiB, HeapToleranceKiB);
        }
    }
};

TEST_F(LongRunTest, AnHourOfAnimationAtTheTimerFloorWithTwoWindows) {
    const int ticks =
        UnderAsan ? 120'000 : 360'000; // an hour (20 minutes under ASan) of 10 ms ticks
    NewWindow(m_doc);
    ASSERT_EQ(m_doc->Views().size(), 2u);
    // The slider's right end is the fastest speed: its period falls under the 10 ms floor.
    main()->MDIActivate(frame());
    Pump();
    auto* slider = static_cast<QSlider*>(frame()->m_wndSpeedSlider.Widget());
    QApplication::setActiveWindow(main()->Widget());
    slider->setFocus(Qt::OtherFocusReason);
    Pump();
    Key(Qt::Key_End);
    ASSERT_EQ(frame()->m_nSpeed, 1);
    FocusView();
    ToolBarButton* increment =
        main()->m_wndUnaryBar.Button(main()->m_wndUnaryBar.CommandToIndex(ID_UNARY_INCREMENT));
    Click(increment, QPoint(increment->width() - 3, increment->height() / 2)); // its arrow
    ASSERT_TRUE(frame()->m_bAutoActive);
    Advance(50); // the first run comes after 50 ms, the others every 10 ms
    ASSERT_EQ(m_doc->m_bitboard, 1u);

    Holdings early{};
    for (int i = 1; i < ticks; ++i) {
        MessageQueue::Instance().AdvanceClock(10);
        MessageQueue::Instance().ProcessAll();
        // Both windows repaint as a screen would, many times a second.
        if (i % 4 == 0) QApplication::processEvents();
        // The frames' command logs of this fixture would grow by a word a tick.
        frame(m_doc, 0)->m_commands.clear();
        frame(m_doc, 1)->m_commands.clear();
        if (i == 6'000) early = holdings();
    }
    Pump();
    EXPECT_EQ(m_doc->m_bitboard, static_cast<Bitboard>(ticks)) << "one step per tick, none lost";
    EXPECT_TRUE(frame()->m_bAutoActive);
    expectSameHoldings(early, holdings());
}

TEST_F(LongRunTest, AThousandBoardWindowsOpenedAndClosed) {
    const int windows = UnderAsan ? 300 : 1000;
    Holdings early{};
    for (int i = 0; i < windows; ++i) {
        OpenBoard();
        ASSERT_EQ(documents().size(), 2u);
        // A second window of the new board, closed with it.
        command(ID_WINDOW_NEW);
        CMDIChildWnd* fresh = main()->MDIGetActive();
        ASSERT_NE(fresh, nullptr);
        CDocument* doc = fresh->GetActiveDocument();
        ASSERT_NE(doc, m_doc);
        ASSERT_EQ(doc->Views().size(), 2u);
        command(ID_FILE_CLOSE);
        ASSERT_EQ(documents().size(), 1u);
        if (i == 100) early = holdings();
    }
    expectSameHoldings(early, holdings());
}

} // namespace

// The real-time soak (scripts/soak.sh): the same animation on the real clock for
// TAVIK_SOAK_SECONDS, printing the resident memory every 10 s. Skipped without it.
class SoakTest : public AppTest {};

TEST_F(SoakTest, RealTimeAnimationAtTheTimerFloor) {
    const char* env = std::getenv("TAVIK_SOAK_SECONDS");
    if (!env || !*env) GTEST_SKIP() << "set TAVIK_SOAK_SECONDS to run";
    const long seconds = std::strtol(env, nullptr, 10);
    InstallKeyPath();
    main()->Widget()->resize(1200, 900);
    auto* first = activeChild();
    ASSERT_NE(first, nullptr);
    first->SubWindow()->resize(760, 560);
    command(ID_WINDOW_NEW);
    main()->MDIActivate(first);
    QApplication::setActiveWindow(main()->Widget());
    Pump();
    auto* slider = static_cast<QSlider*>(first->m_wndSpeedSlider.Widget());
    slider->setFocus(Qt::OtherFocusReason);
    Pump();
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_End);
    Pump();
    ASSERT_EQ(first->m_nSpeed, 1);
    ToolBarButton* increment =
        main()->m_wndUnaryBar.Button(main()->m_wndUnaryBar.CommandToIndex(ID_UNARY_INCREMENT));
    QTest::mouseClick(increment->window()->windowHandle(), Qt::LeftButton, {},
                      increment->mapTo(increment->window(),
                                       QPoint(increment->width() - 3, increment->height() / 2)));
    Pump();
    ASSERT_TRUE(first->m_bAutoActive);
    QElapsedTimer clock;
    clock.start();
    long next = 0;
    while (clock.elapsed() < seconds * 1000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (clock.elapsed() >= next * 1000) {
            const Holdings h = holdings();
            std::printf("soak t=%lds rss=%ldKiB heap=%ldKiB windows=%zu timers=%zu word=%llu\n",
                        next, h.rssKiB, h.heapKiB, h.windows, h.timers,
                        static_cast<unsigned long long>(
                            static_cast<CTavikDoc*>(first->GetActiveDocument())->m_bitboard));
            std::fflush(stdout);
            next += 10;
        }
    }
    EXPECT_TRUE(first->m_bAutoActive);
}
