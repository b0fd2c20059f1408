// The trackbar: range, position and ticks, and the scroll requests and notifications it sends
// its parent while real keys and mouse events move it.
#include "framework/Accelerators.h"
#include "framework/MessageQueue.h"
#include "framework/SliderCtrl.h"

#include <QApplication>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a slider with synthetic keys, wheel turns and mouse events and compares the messages its
// parent receives with exact expected lists. The parent window turns each scroll or notification
// into a line of text, so the order of requests is checked along with their content. The fixture
// starts with range 1 to 799, position 401 and an empty log. Repeats of a held click run on the
// message queue's manual clock, so a test advances time and then processes the queue before it
// looks at the result.
constexpr UINT IDC_SLIDER = 321;

// A parent window that writes down what its slider sends it: "scroll <request> <pos>"
// ("vscroll" for a vertical slider) and "notify <code>".
class SliderParent : public CWnd {
public:
    // Entries stand in order of arrival and tests compare the whole list, so an extra, missing or
    // swapped message fails them. Clear it before each step whose messages are to be checked.
    std::vector<std::string> log;
    // Grows only with logged notifications, so its indexes match the "notify" entries and not the
    // log as a whole.
    std::vector<UINT> notifyIds;
    // Off by default because redraws come whenever Qt paints, which would put unpredictable
    // entries between the scroll requests.
    bool logDraws = false;
    HWND scrollFrom = 0;
    CSliderCtrl* slider = nullptr;
    std::vector<int> positionsSeen; // GetPos when each scroll arrives

    // Scrolls and notifications end here with 0; other messages go on to CWnd. For a scroll,
    // wParam holds the request in its low word and the position in its high word, and lParam is
    // the slider's handle. For WM_NOTIFY, lParam is a pointer to an NMHDR.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HSCROLL || message == WM_VSCROLL) {
            log.push_back(std::string(message == WM_HSCROLL ? "scroll " : "vscroll ") +
                          std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
            scrollFrom = static_cast<HWND>(lParam);
            // Asks the fixture's slider whichever slider sent the message, so the list means
            // nothing for scrolls from a second slider on this parent.
            if (slider) positionsSeen.push_back(slider->GetPos());
            return 0;
        }
        if (message == WM_NOTIFY) {
            const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
            if (hdr->code == NM_CUSTOMDRAW && !logDraws) return 0;
            log.push_back("notify " + std::to_string(hdr->code));
            notifyIds.push_back(hdr->idFrom);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Builds the text WindowProc logs for a horizontal slider. The position defaults to 0 because key,
// wheel and paging requests carry none; the two thumb requests do.
std::string scroll(int request, int pos = 0) {
    return "scroll " + std::to_string(request) + " " + std::to_string(pos);
}
std::string notify(int code) { return "notify " + std::to_string(code); }

// Gives each test a visible, focused slider in the middle of its track, with room to step or page
// either way: one page is 798 / 5 = 159, so 401 leads to 242 or 560.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keys take the application's path first, as they do in the running program.
        InstallKeyPath();
        // Makes timers depend on AdvanceClock and not on real time, so the paging test can tell 99
        // ms from 100 ms.
        MessageQueue::Instance().UseManualClock();
        ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 300, 60), WS_VISIBLE, 1));
        ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, CRect(10, 10, 210, 40),
                                  &parent, IDC_SLIDER));
        parent.slider = &slider;
        slider.SetRange(1, 799);
        slider.SetPos(401);
        slider.SetTicFreq(100);
        parent.Widget()->show();
        parent.Widget()->activateWindow();
        QApplication::setActiveWindow(parent.Widget());
        QCoreApplication::processEvents();
        // Focus is set only after the window has been shown, activated and its events processed,
        // since a widget gets the keyboard focus only in an active window.
        slider.Slider()->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // Drops whatever creation, showing and focusing sent, so a test's log starts with its own
        // actions.
        parent.log.clear();
        parent.notifyIds.clear();
    }
    void TearDown() override {
        slider.DestroyWindow();
        parent.DestroyWindow();
        MessageQueue::Instance().ProcessAll();
        // Qt holds back deferred deletions while no event loop runs, so they are sent by hand;
        // otherwise widgets could live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Asks the style where the thumb lies, since its size and place differ between styles. The
    // option is filled by hand because QSlider keeps its own initStyleOption protected. The result
    // holds only for the current position, so call it again after a move. It assumes a horizontal
    // slider.
    QRect Thumb() const {
        QStyleOptionSlider opt;
        opt.initFrom(slider.Slider());
        opt.orientation = Qt::Horizontal;
        opt.minimum = slider.Slider()->minimum();
        opt.maximum = slider.Slider()->maximum();
        opt.sliderPosition = opt.sliderValue = slider.GetPos();
        opt.tickPosition = slider.Slider()->tickPosition();
        opt.tickInterval = slider.Slider()->tickInterval();
        opt.subControls = QStyle::SC_All;
        return slider.Slider()->style()->subControlRect(QStyle::CC_Slider, &opt,
                                                        QStyle::SC_SliderHandle, slider.Slider());
    }

    // Declared before the slider so that it is destroyed after it.
    SliderParent parent;
    CSliderCtrl slider;
};

TEST_F(SliderTest, RangePositionAndTicks) {
    int lo = 0, hi = 0;
    slider.GetRange(lo, hi);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 799);
    EXPECT_EQ(slider.GetPos(), 401);
    EXPECT_EQ(slider.GetTicFreq(), 100);
    EXPECT_EQ(slider.Slider()->tickInterval(), 100);
    EXPECT_EQ(slider.Slider()->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(slider.Slider()->orientation(), Qt::Horizontal);
    // Integer division: 799 - 1 = 798, and 798 / 5 = 159.
    EXPECT_EQ(slider.GetPageSize(), 798 / 5);
    EXPECT_EQ(slider.GetLineSize(), 1);
    // CRect gives the right and bottom edges, QRect the width and height: 210 - 10 = 200 and 40 -
    // 10 = 30.
    EXPECT_EQ(slider.Slider()->geometry(), QRect(10, 10, 200, 30));
    // Positions outside the range are clamped; setting by code sends nothing.
    const struct {
        int set, want;
    } cases[] = {{0, 1}, {1, 1}, {799, 799}, {5000, 799}, {-3, 1}, {400, 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        slider.SetPos(c.set);
        EXPECT_EQ(slider.GetPos(), c.want);
    }
    EXPECT_TRUE(parent.log.empty());
}

// Works without the fixture, so what it reads are the control's own defaults and not values from
// SetUp. The default page is again a fifth of the range, 100 / 5 = 20.
TEST(SliderDefaults, AFreshSliderAndOneWithoutAutomaticTicks) {
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, CRect(0, 0, 200, 40), 0, 1));
    CSliderCtrl plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 30), &parent, 5));
    int lo = -1, hi = -1;
    plain.GetRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(plain.GetPos(), 0);
    EXPECT_EQ(plain.GetPageSize(), 20);
    EXPECT_EQ(plain.GetDlgCtrlID(), 5u);
    EXPECT_EQ(plain.GetParent(), &parent);
    // Without TBS_AUTOTICKS only the two ends are marked, and a frequency changes nothing.
    plain.SetTicFreq(10);
    // The interval equals the whole range, which leaves marks at 0 and 100 only. It must follow
    // SetRange, hence 40 after the next call.
    EXPECT_EQ(plain.Slider()->tickInterval(), 100);
    plain.SetRange(0, 40);
    EXPECT_EQ(plain.Slider()->tickInterval(), 40);
    CSliderCtrl orphan;
    EXPECT_FALSE(orphan.Create(WS_CHILD, CRect(0, 0, 10, 10), nullptr, 6));
    // A widget deleted under the control (with the bar it lies on) leaves a control that
    // answers without it.
    delete plain.Slider();
    EXPECT_EQ(plain.Widget(), nullptr);
    EXPECT_EQ(plain.Slider(), nullptr);
    // The 3 has nowhere to go, so the position reads as 0. DestroyWindow must also work on a
    // control in this state.
    plain.SetPos(3);
    EXPECT_EQ(plain.GetPos(), 0);
    plain.DestroyWindow();
    parent.DestroyWindow();
}

// keyClick sends a press and a release: the press moves the slider and sends the request, the
// release sends TB_ENDTRACK. That is why each key gives two log entries and the new position is
// seen twice.
TEST_F(SliderTest, KeysStepAndEndTheTrackWhenLetGo) {
    const int page = 798 / 5;
    const struct {
        const char* name;
        Qt::Key key;
        int request;
        int pos;
    } cases[] = {
        {"left", Qt::Key_Left, TB_LINEUP, 400},
        {"up", Qt::Key_Up, TB_LINEUP, 400},
        {"right", Qt::Key_Right, TB_LINEDOWN, 402},
        {"down", Qt::Key_Down, TB_LINEDOWN, 402},
        {"page up", Qt::Key_PageUp, TB_PAGEUP, 401 - page},
        {"page down", Qt::Key_PageDown, TB_PAGEDOWN, 401 + page},
        {"home", Qt::Key_Home, TB_TOP, 1},
        {"end", Qt::Key_End, TB_BOTTOM, 799},
    };
    // Checks the set-up first, so that a focus problem is reported as such and not as eight failed
    // keys.
    ASSERT_EQ(QApplication::focusWidget(), slider.Slider());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slider.SetPos(401);
        parent.log.clear();
        parent.positionsSeen.clear();
        QTest::keyClick(slider.Slider(), c.key);
        EXPECT_EQ(slider.GetPos(), c.pos);
        EXPECT_EQ(parent.log, (std::vector<std::string>{scroll(c.request), scroll(TB_ENDTRACK)}));
        // The request arrives after the position changed.
        EXPECT_EQ(parent.positionsSeen, (std::vector<int>{c.pos, c.pos}));
        EXPECT_EQ(parent.scrollFrom, slider.m_hWnd);
    }
    // At an end the request still comes; the position stays.
    parent.log.clear();
    // Relies on the last row of the table having left the slider at 799.
    QTest::keyClick(slider.Slider(), Qt::Key_End);
    EXPECT_EQ(slider.GetPos(), 799);
    EXPECT_EQ(parent.log, (std::vector<std::string>{scroll(TB_BOTTOM), scroll(TB_ENDTRACK)}));
}

// A notch is a delta of 120, and turning away from the user is positive and lowers the position:
// 240 gives two line-up requests, 401 to 399. Unlike keys, the wheel sends no TB_ENDTRACK.
TEST_F(SliderTest, TheWheelStepsALinePerNotch) {
    const struct {
        const char* name;
        int delta;
        std::vector<std::string> want;
        int pos;
    } cases[] = {
        {"two notches away", 240, {scroll(TB_LINEUP), scroll(TB_LINEUP)}, 399},
        {"one notch towards", -120, {scroll(TB_LINEDOWN)}, 402},
        {"less than a notch", 60, {}, 401},
    };
    QWidget* w = slider.Slider();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slider.SetPos(401);
        parent.log.clear();
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        // The turn is given as an angle only, with an empty pixel delta, as an ordinary mouse
        // wheel reports it.
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, c.delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
        EXPECT_EQ(parent.log, c.want);
        EXPECT_EQ(slider.GetPos(), c.pos);
    }
}

TEST_F(SliderTest, DraggingTheThumbTracksAndReleasingNotifies) {
    QWidget* w = slider.Slider();
    const QPoint grab = Thumb().center();
    QTest::mousePress(w, Qt::LeftButton, {}, grab);
    EXPECT_TRUE(parent.log.empty()) << "pressing the thumb does not move it";
    QTest::mouseMove(w, grab + QPoint(20, 0));
    // How far 20 pixels move the position depends on the style's thumb and track, so the value is
    // read back and used in the expected log.
    const int middle = slider.GetPos();
    EXPECT_GT(middle, 401);
    // Dragging past the widget's edge clamps to the end of the range, and the release out there
    // still finishes the drag.
    QTest::mouseMove(w, QPoint(w->width() + 50, grab.y()));
    EXPECT_EQ(slider.GetPos(), 799);
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() + 50, grab.y()));
    EXPECT_EQ(parent.log,
              (std::vector<std::string>{scroll(TB_THUMBTRACK, middle), scroll(TB_THUMBTRACK, 799),
                                        scroll(TB_THUMBPOSITION, 799), scroll(TB_ENDTRACK),
                                        notify(NM_RELEASEDCAPTURE)}));
    EXPECT_EQ(parent.notifyIds, std::vector<UINT>{IDC_SLIDER});
    // Fully left.
    parent.log.clear();
    // The thumb now lies at the right end, so the first grab point would miss it and the press
    // would page instead.
    const QPoint grab2 = Thumb().center();
    QTest::mousePress(w, Qt::LeftButton, {}, grab2);
    QTest::mouseMove(w, QPoint(-50, grab2.y()));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(-50, grab2.y()));
    EXPECT_EQ(slider.GetPos(), 1);
    EXPECT_EQ(parent.log,
              (std::vector<std::string>{scroll(TB_THUMBTRACK, 1), scroll(TB_THUMBPOSITION, 1),
                                        scroll(TB_ENDTRACK), notify(NM_RELEASEDCAPTURE)}));
}

// The press pages at once, then a timer pages every 100 ms: 401, 560, 719, and 878 clamped to 799.
// Paging stops when the thumb reaches the mouse, and the release stops the timer.
TEST_F(SliderTest, AHeldClickBesideTheThumbPagesOnTheWindowTimerUntilTheThumbIsThere) {
    const int page = 798 / 5;
    QWidget* w = slider.Slider();
    // Two pixels from the right edge is beside the thumb at 401 but under it at 799, which the
    // test confirms once paging has ended.
    const QPoint at(w->width() - 2, Thumb().center().y());
    QTest::mousePress(w, Qt::LeftButton, {}, at);
    EXPECT_EQ(slider.GetPos(), 401 + page);
    EXPECT_EQ(parent.log, std::vector<std::string>{scroll(TB_PAGEDOWN)});
    auto& q = MessageQueue::Instance();
    q.AdvanceClock(99);
    q.ProcessAll();
    EXPECT_EQ(slider.GetPos(), 401 + page) << "the first repeat comes after 100 ms";
    q.AdvanceClock(1);
    q.ProcessAll();
    EXPECT_EQ(slider.GetPos(), 401 + 2 * page);
    // One tick is enough to get from 719 to 799; the other four show that no further requests come
    // while the button stays down.
    for (int i = 0; i < 5; ++i) {
        q.AdvanceClock(100);
        q.ProcessAll();
    }
    EXPECT_EQ(slider.GetPos(), 799);
    EXPECT_TRUE(Thumb().contains(at));
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    EXPECT_FALSE(q.HasTimer(slider.m_hWnd, 1));
    // 560, 719, 799 (clamped), then nothing while the thumb lies under the mouse.
    const std::vector<std::string> want{scroll(TB_PAGEDOWN), scroll(TB_PAGEDOWN),
                                        scroll(TB_PAGEDOWN), scroll(TB_ENDTRACK),
                                        notify(NM_RELEASEDCAPTURE)};
    EXPECT_EQ(parent.log, want);
    // A held click pages only in the direction it started with, wherever the mouse goes.
    parent.log.clear();
    slider.SetPos(401);
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(w->width() - 2, at.y()));
    QTest::mouseMove(w, QPoint(1, at.y()));
    // Three repeat periods pass with the mouse left of the thumb, yet the position stays at 560:
    // the slider neither turns back nor goes on.
    q.AdvanceClock(300);
    q.ProcessAll();
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(1, at.y()));
    EXPECT_EQ(slider.GetPos(), 401 + page);
    EXPECT_EQ(parent.log, (std::vector<std::string>{scroll(TB_PAGEDOWN), scroll(TB_ENDTRACK),
                                                    notify(NM_RELEASEDCAPTURE)}));
    // A click before the thumb pages up, once, and the release ends it.
    slider.SetPos(799);
    parent.log.clear();
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(1, at.y()));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(1, at.y()));
    // Long enough for five repeats, so a timer that outlived the release would take the position
    // below 640.
    q.AdvanceClock(500);
    q.ProcessAll();
    EXPECT_EQ(slider.GetPos(), 799 - page);
    EXPECT_EQ(parent.log, (std::vector<std::string>{scroll(TB_PAGEUP), scroll(TB_ENDTRACK),
                                                    notify(NM_RELEASEDCAPTURE)}));
}

TEST_F(SliderTest, EveryRedrawSendsCustomDrawWithTheControlId) {
    parent.logDraws = true;
    slider.SetPos(100);
    EXPECT_TRUE(parent.log.empty()) << "SetPos sends nothing itself";
    // repaint draws at once, whereas a redraw after SetPos waits for the event loop. More than one
    // draw may be logged, so only the last entry is checked.
    slider.Slider()->repaint();
    ASSERT_FALSE(parent.log.empty());
    EXPECT_EQ(parent.log.back(), notify(NM_CUSTOMDRAW));
    EXPECT_EQ(parent.notifyIds.back(), IDC_SLIDER);
}

TEST_F(SliderTest, AVerticalSliderSendsVerticalScrollsAndCanBeCreatedAgain) {
    CSliderCtrl vertical;
    ASSERT_TRUE(
        vertical.Create(WS_CHILD | WS_VISIBLE | TBS_VERT, CRect(250, 0, 280, 60), &parent, 9));
    // A control that already has a window refuses a second Create; it has to be destroyed first.
    EXPECT_FALSE(
        vertical.Create(WS_CHILD | WS_VISIBLE | TBS_VERT, CRect(250, 0, 280, 60), &parent, 9));
    EXPECT_EQ(vertical.Slider()->orientation(), Qt::Vertical);
    vertical.Slider()->setFocus(Qt::OtherFocusReason);
    vertical.SetPos(50);
    QTest::keyClick(vertical.Slider(), Qt::Key_Up);
    EXPECT_EQ(vertical.GetPos(), 49);
    // 0 is TB_LINEUP and 8 is TB_ENDTRACK. The up key lowers the position here too, from 50 to 49.
    EXPECT_EQ(parent.log, (std::vector<std::string>{"vscroll 0 0", "vscroll 8 0"}));
    vertical.DestroyWindow();
    // Nothing carries over from the destroyed window: without TBS_VERT the new one is horizontal,
    // and its position is 0 and not 49.
    ASSERT_TRUE(vertical.Create(WS_CHILD | WS_VISIBLE, CRect(250, 0, 280, 60), &parent, 9));
    EXPECT_EQ(vertical.Slider()->orientation(), Qt::Horizontal);
    EXPECT_EQ(vertical.GetPos(), 0);
    vertical.DestroyWindow();
}

} // namespace
