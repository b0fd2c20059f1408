// The toolbar: buttons from a resource, commands and drop-down notifications from real
// clicks, states from update handlers, tooltips and fly-by prompts, slots for controls.
#include "framework/MDIFrameWnd.h"
#include "framework/MessageQueue.h"
#include "framework/SliderCtrl.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"
#include "framework/WinApp.h"

#include "framework/ToolBarButton.h"
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT IDR_FRAME = 700;
constexpr UINT ID_RUN = 201;    // command handler only
constexpr UINT ID_CHECK = 202;  // checked by its update handler
constexpr UINT ID_GREY = 203;   // disabled by its update handler
constexpr UINT ID_NOBODY = 204; // no handler anywhere
constexpr UINT ID_DROP = 205;   // a drop-down button with a command
constexpr UINT ID_SLOT = 206;   // a slot for a control
constexpr UINT ID_AFTER1 = 207;
constexpr UINT ID_AFTER2 = 208;
constexpr UINT ID_LAST = 209;
constexpr UINT IDC_CONTROL = 300;
constexpr UINT IDC_SPEED = 301;
// Travels in the high word of a WM_COMMAND's wParam, with the control's id in the low word; the
// message map entry names both.
constexpr int CONTROL_CODE = 7;

// Nine colours for the nine entries of the resource that are not separators, in the same order.
// Separators take no image, so ID_GREY, fourth in the list, uses colour 2.
const std::vector<QColor> StripColors = {Qt::red,     Qt::green,     Qt::blue,
                                         Qt::cyan,    Qt::magenta,   Qt::yellow,
                                         Qt::darkRed, Qt::darkGreen, Qt::darkBlue};

// Writes an image strip with one plain colour per button and returns its path.
std::string writeStrip(const QTemporaryDir& dir) {
    QImage strip(16 * static_cast<int>(StripColors.size()), 15, QImage::Format_ARGB32);
    for (std::size_t i = 0; i < StripColors.size(); ++i)
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                strip.setPixelColor(static_cast<int>(i) * 16 + x, y, StripColors[i]);
    const QString path = dir.filePath(QStringLiteral("strip.png"));
    strip.save(path);
    return path.toStdString();
}

// The ids are in bar order and the two ID_SEPARATOR entries count as positions, so 11 items share
// 9 images of 16 by 15 pixels.
ToolBarResource resource(const std::string& path) {
    return {IDR_FRAME,
            16,
            15,
            {ID_RUN, ID_CHECK, ID_SEPARATOR, ID_GREY, ID_NOBODY, ID_DROP, ID_SEPARATOR, ID_SLOT,
             ID_AFTER1, ID_AFTER2, ID_LAST},
            path};
}

// A frame that owns the bar under test and records what reaches it. The two overrides note the raw
// message and then pass it to the base class, and the mapped handlers note what was dispatched, so
// a test can tell arrival from handling.
class BarFrame : public CMDIFrameWnd {
public:
    explicit BarFrame(const ToolBarResource& res) : m_res(res) {}
    CToolBar bar;
    CStatusBar status;
    std::vector<UINT> ran;
    std::vector<NMTOOLBAR> dropDowns;
    int controlCodes = 0;
    bool checked = true;
    std::vector<WPARAM> commands; // wParam of each WM_COMMAND that reached OnCommand
    std::vector<UINT> notifyIds;  // idFrom of each WM_NOTIFY that reached OnNotify
    CSliderCtrl* speed = nullptr; // read at every notification with its id
    int speedSeen = 0;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back(wParam);
        return CMDIFrameWnd::OnCommand(wParam, lParam);
    }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        notifyIds.push_back(hdr->idFrom);
        // Reads the slider while the notification is being delivered, so speedSeen shows whether
        // the position was already up to date at that moment.
        if (speed && hdr->idFrom == IDC_SPEED) speedSeen = speed->GetPos();
        return CMDIFrameWnd::OnNotify(wParam, lParam, result);
    }

    // The bar must exist before its buttons are loaded, and the status bar must be there before a
    // fly-by prompt has anywhere to appear. A failed step returns -1, the usual way for a window
    // to refuse its creation.
    int OnCreate() override {
        if (!bar.CreateEx(this, TBSTYLE_FLAT,
                          WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                              CBRS_FLYBY))
            return -1;
        if (!bar.LoadToolBar(m_res)) return -1;
        // A single pane, which is the one the prompts and the idle message are read from as pane
        // 0.
        const UINT panes[] = {ID_SEPARATOR};
        if (!status.Create(this) || !status.SetIndicators(panes, 1)) return -1;
        return 0;
    }
    void OnRun() { ran.push_back(ID_RUN); }
    void OnCheck() { ran.push_back(ID_CHECK); }
    void OnGrey() { ran.push_back(ID_GREY); }
    void OnDrop() { ran.push_back(ID_DROP); }
    void OnUpdateCheck(CCmdUI* ui) { ui->SetCheck(checked ? 1 : 0); }
    void OnUpdateGrey(CCmdUI* ui) { ui->Enable(FALSE); }
    // Copies the whole structure, because the tests look at it after the notification has
    // returned. The cast holds because the map sends only TBN_DROPDOWN here, and its data begins
    // with the NMHDR.
    void OnDropDown(NMHDR* hdr, LRESULT*) {
        dropDowns.push_back(*reinterpret_cast<NMTOOLBAR*>(hdr));
    }
    void OnControl() { ++controlCodes; }

protected:
    // The map is built at the first call and shared by later ones, so the returned pointer stays
    // valid. ID_NOBODY has no entry at all and ID_RUN has no update entry;
    // StatesFollowTheUpdateHandlers depends on both.
    const MessageMap* GetMessageMap() const override {
        static const MessageMap map{
            nullptr,
            {
                Command<&BarFrame::OnRun>(ID_RUN),
                Command<&BarFrame::OnCheck>(ID_CHECK),
                UpdateUI<&BarFrame::OnUpdateCheck>(ID_CHECK),
                Command<&BarFrame::OnGrey>(ID_GREY),
                UpdateUI<&BarFrame::OnUpdateGrey>(ID_GREY),
                Command<&BarFrame::OnDrop>(ID_DROP),
                Notify<&BarFrame::OnDropDown>(TBN_DROPDOWN, AFX_IDW_TOOLBAR, AFX_IDW_TOOLBAR),
                Control<&BarFrame::OnControl>(CONTROL_CODE, IDC_CONTROL),
            }};
        return &map;
    }

private:
    // Kept from the constructor until LoadFrame leads to OnCreate, which loads the buttons from
    // it.
    ToolBarResource m_res;
};

// Gives every toolbar test a loaded but still hidden frame. Tests that need real clicks or a
// settled layout call Show() themselves; the others check what holds before that.
class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The text before the line break is the status prompt and the text after it is the
        // tooltip. ID_GREY has no break and so no tooltip, and ID_NOBODY has no string at all.
        m_app.SetStringTable({{ID_RUN, "Run the thing\nRun"},
                              {ID_CHECK, "Check the thing\nCheck"},
                              {ID_GREY, "Grey without tip"},
                              {ID_DROP, "Drop down\nDrop"},
                              {AFX_IDS_IDLEMESSAGE, "ready"}});
        frame = new BarFrame(resource(writeStrip(m_dir)));
        ASSERT_TRUE(frame->LoadFrame(IDR_FRAME));
    }
    void TearDown() override {
        // Order matters: the window goes first, then the messages still queued are handled while
        // the application object exists. Qt holds back deleteLater() deletions until an event loop
        // takes them, so they are sent by hand, or widgets would live on into the next test.
        frame->DestroyWindow();
        MessageQueue::Instance().ProcessAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The events must be processed before a test reads geometry or clicks, since Qt lays out and
    // exposes a window through them.
    void Show() {
        frame->MainWindow()->resize(800, 400);
        frame->ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
    }
    // Null for an item without a button, such as one that ShedCoveredButtons has removed, so
    // callers that may meet one must check.
    ToolBarButton* ButtonOf(UINT id) const {
        return frame->bar.Button(frame->bar.CommandToIndex(id));
    }
    // The rectangle is in the bar's own coordinates, with right and bottom exclusive: neighbours
    // share an edge value.
    CRect RectOf(UINT id) const {
        CRect r;
        frame->bar.GetItemRect(frame->bar.CommandToIndex(id), &r);
        return r;
    }

    QTemporaryDir m_dir;
    CWinApp m_app;
    BarFrame* frame = nullptr;
};

// The index counts separators and the image number does not. ID_GREY has one separator before it,
// hence index 3 and image 2; ID_LAST has two before it, hence index 10 and image 8.
TEST_F(ToolBarTest, ButtonsFollowTheResourceWithSlicedImages) {
    CToolBar& bar = frame->bar;
    const struct {
        UINT id;
        int index;
        int image; // -1 for none
    } cases[] = {
        {ID_RUN, 0, 0},  {ID_CHECK, 1, 1}, {ID_GREY, 3, 2},  {ID_NOBODY, 4, 3},
        {ID_DROP, 5, 4}, {ID_SLOT, 7, 5},  {ID_LAST, 10, 8}, {999, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(bar.CommandToIndex(c.id), c.index);
        EXPECT_EQ(bar.SendMessage(TB_COMMANDTOINDEX, c.id), c.index);
        // The unknown id 999 ends here: both lookups gave -1, and there is no button to inspect.
        if (c.image < 0) continue;
        EXPECT_EQ(bar.GetItemID(c.index), c.id);
        const QImage icon = bar.Button(c.index)->icon().pixmap(QSize(16, 15)).toImage();
        // Pixel (8, 7) is the middle of a 16 by 15 image. A strip cut one cell too early or too
        // late would show the neighbour's colour here.
        EXPECT_EQ(icon.pixelColor(8, 7), StripColors[static_cast<std::size_t>(c.image)]);
        EXPECT_TRUE(bar.Button(c.index)->autoRaise());
    }
    EXPECT_EQ(bar.GetCount(), 11);
    EXPECT_EQ(bar.GetItemID(2), ID_SEPARATOR);
    EXPECT_EQ(bar.GetButtonStyle(2), TBSTYLE_SEP);
    // A separator has an index, an id and a style but no button widget, so loops over all items
    // cannot take Button(i) for granted.
    EXPECT_EQ(bar.Button(2), nullptr);
    EXPECT_EQ(bar.Bar()->iconSize(), QSize(16, 15));
    EXPECT_EQ(bar.Bar()->parentWidget(), frame->MainWindow());
    EXPECT_TRUE(bar.Bar()->isMovable());
    EXPECT_TRUE(bar.Bar()->isFloatable());
    bar.SetWindowText("Binary Operands");
    EXPECT_EQ(bar.Bar()->windowTitle(), QStringLiteral("Binary Operands"));
}

// Code that lays controls over slots asks for rectangles while the frame is still hidden, so they
// must already be the final ones. They are recorded first and compared again after Show().
TEST_F(ToolBarTest, ItemRectanglesAreValidBeforeTheBarIsShown) {
    CToolBar& bar = frame->bar;
    std::vector<CRect> before(static_cast<std::size_t>(bar.GetCount()));
    for (int i = 0; i < bar.GetCount(); ++i)
        bar.GetItemRect(i, &before[static_cast<std::size_t>(i)]);
    // Buttons are the image plus 7 pixels each way, side by side.
    EXPECT_EQ(before[0].Width(), 23);
    EXPECT_EQ(before[0].Height(), 22);
    // Item 2 is a separator: it fills the gap between items 1 and 3, so the chain of edges runs
    // through it without a hole.
    EXPECT_EQ(before[1].left, before[0].right);
    EXPECT_EQ(before[2].left, before[1].right);
    EXPECT_EQ(before[3].left, before[2].right);
    EXPECT_GT(before[2].Width(), 0);
    Show();
    for (int i = 0; i < bar.GetCount(); ++i) {
        SCOPED_TRACE(i);
        CRect after;
        bar.GetItemRect(i, &after);
        EXPECT_EQ(after, before[static_cast<std::size_t>(i)]);
    }
    CRect viaMessage;
    // TB_GETRECT takes the command id, where GetItemRect takes an index. ID_DROP is item 5, so
    // both must give the same rectangle; an unknown id makes the message return FALSE.
    EXPECT_EQ(bar.SendMessage(TB_GETRECT, ID_DROP, reinterpret_cast<LPARAM>(&viaMessage)), TRUE);
    EXPECT_EQ(viaMessage, before[5]);
    EXPECT_EQ(bar.SendMessage(TB_GETRECT, 999, reinterpret_cast<LPARAM>(&viaMessage)), FALSE);
}

TEST_F(ToolBarTest, ButtonsKeepTheirSizeWhenTheBarGrowsWithoutSizeLimitsOfTheirOwn) {
    CToolBar& bar = frame->bar;
    Show();
    // A bar taller than its buttons: they stay at the image plus 7 pixels each way.
    bar.Bar()->setMinimumHeight(60);
    QApplication::processEvents();
    // Item 2 is skipped because it is a separator and has no button.
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        const ToolBarButton* b = bar.Button(i);
        ASSERT_NE(b, nullptr);
        // The widget's size and the rectangle the bar reports are checked separately, since one
        // could stretch with the bar while the other stays.
        EXPECT_EQ(b->size(), QSize(23, 22));
        CRect r;
        bar.GetItemRect(i, &r);
        EXPECT_EQ(QSize(r.Width(), r.Height()), QSize(23, 22));
        // Limits of the widget's own would give every button the extra data that holds them.
        EXPECT_EQ(b->minimumSize(), QSize(0, 0));
        // QWIDGETSIZE_MAX is Qt's default maximum and stands for no limit.
        EXPECT_EQ(b->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
}

TEST_F(ToolBarTest, AClickPostsTheCommandToTheFrame) {
    Show();
    // Showing the frame may leave messages of its own in the queue, so the click is measured as
    // one more than this count.
    const std::size_t queued = MessageQueue::Instance().Size();
    QTest::mouseClick(ButtonOf(ID_RUN), Qt::LeftButton);
    EXPECT_EQ(MessageQueue::Instance().Size(), queued + 1);
    // The click only posts. The handler runs when the queue is processed, so nothing may have run
    // yet.
    EXPECT_TRUE(frame->ran.empty());
    MessageQueue::Instance().ProcessAll();
    EXPECT_EQ(frame->ran, std::vector<UINT>{ID_RUN});
}

// With a separate arrow, only a click on the arrow notifies and the body runs the command. Without
// one, a click anywhere on the button notifies. A click must never do both, so each case also
// checks that the other record is empty.
TEST_F(ToolBarTest, DropDownArrowNotifiesTheOwnerInsteadOfRunningTheCommand) {
    const struct {
        const char* name;
        bool separateArrow;
        bool onArrow;
        bool notifies;
    } cases[] = {
        {"arrow", true, true, true},
        {"body", true, false, false},
        {"no separate arrow: whole button", false, false, true},
    };
    CToolBar& bar = frame->bar;
    const int index = bar.CommandToIndex(ID_DROP);
    // The flag is added to the present style so that the other style bits survive.
    bar.SetButtonStyle(index, bar.GetButtonStyle(index) | TBSTYLE_DROPDOWN);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A wParam of 0 means that no mask limits the change. The 0 passed in the last case
        // therefore removes the arrow style that the earlier cases set.
        bar.SendMessage(TB_SETEXTENDEDSTYLE, 0, c.separateArrow ? TBSTYLE_EX_DRAWDDARROWS : 0);
        // Repeated for each case, because the style may change the button's width and the click
        // position below is worked out from it.
        Show();
        frame->ran.clear();
        frame->dropDowns.clear();
        ToolBarButton* button = ButtonOf(ID_DROP);
        // The plain button is 23 pixels wide; a separate arrow adds its own strip to the right of
        // that.
        EXPECT_EQ(button->width() > 23, c.separateArrow);
        // Three pixels in from the right edge lies in the arrow strip, and six in from the left
        // lies in the body.
        const QPoint at = c.onArrow ? QPoint(button->width() - 3, button->height() / 2)
                                    : QPoint(6, button->height() / 2);
        QTest::mouseClick(button, Qt::LeftButton, {}, at);
        // Run even when a notification is expected: a command posted by mistake would otherwise
        // stay in the queue and go unseen.
        MessageQueue::Instance().ProcessAll();
        if (c.notifies) {
            ASSERT_EQ(frame->dropDowns.size(), 1u);
            EXPECT_EQ(frame->dropDowns[0].hdr.code, TBN_DROPDOWN);
            EXPECT_EQ(frame->dropDowns[0].hdr.idFrom, AFX_IDW_TOOLBAR);
            // The cast to CWnd* comes first because the address of a base class part need not
            // equal that of the whole object once both are void pointers.
            EXPECT_EQ(frame->dropDowns[0].hdr.hwndFrom,
                      static_cast<void*>(static_cast<CWnd*>(&bar)));
            EXPECT_EQ(frame->dropDowns[0].iItem, static_cast<int>(ID_DROP));
            EXPECT_TRUE(frame->ran.empty());
        } else {
            EXPECT_TRUE(frame->dropDowns.empty());
            EXPECT_EQ(frame->ran, std::vector<UINT>{ID_DROP});
        }
    }
}

// Without an update handler the state depends on the command handler: ID_RUN has one and is
// enabled, ID_NOBODY has none and is disabled.
TEST_F(ToolBarTest, StatesFollowTheUpdateHandlers) {
    CToolBar& bar = frame->bar;
    const struct {
        UINT id;
        bool enabled;
        bool checked;
    } cases[] = {
        {ID_RUN, true, false},
        {ID_CHECK, true, true},
        {ID_GREY, false, false},
        {ID_NOBODY, false, false},
    };
    frame->OnIdleUpdateCmdUI();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const int index = bar.CommandToIndex(c.id);
        EXPECT_EQ(bar.IsEnabled(index), c.enabled);
        EXPECT_EQ(bar.IsChecked(index), c.checked);
        // The bar's record and the widget are both checked, since a change could reach one and
        // miss the other.
        EXPECT_EQ(bar.Button(index)->isChecked(), c.checked);
    }
    // A click runs the command but leaves the check to the handler.
    Show();
    QTest::mouseClick(ButtonOf(ID_CHECK), Qt::LeftButton);
    MessageQueue::Instance().ProcessAll();
    EXPECT_EQ(frame->ran, std::vector<UINT>{ID_CHECK});
    EXPECT_TRUE(bar.IsChecked(bar.CommandToIndex(ID_CHECK)));
    // Changing the member alone does nothing to the button; the idle update that follows calls the
    // handler, which carries the new value over.
    frame->checked = false;
    frame->OnIdleUpdateCmdUI();
    EXPECT_FALSE(bar.IsChecked(bar.CommandToIndex(ID_CHECK)));
    // A disabled button does not run its command.
    QTest::mouseClick(ButtonOf(ID_GREY), Qt::LeftButton);
    MessageQueue::Instance().ProcessAll();
    // Still the single entry from the earlier click on ID_CHECK, as the record was not cleared in
    // between.
    EXPECT_EQ(frame->ran, std::vector<UINT>{ID_CHECK});
}

// The empty prompt for ID_NOBODY is not the idle text: pointing at a command without a string
// blanks the pane, and leaving it brings "ready" back.
TEST_F(ToolBarTest, TooltipsAndFlyByPromptsComeFromTheStringTable) {
    const struct {
        UINT id;
        const char* tooltip;
        const char* prompt;
    } cases[] = {
        {ID_RUN, "Run", "Run the thing"},
        {ID_GREY, "", "Grey without tip"}, // disabled by its update handler
        {ID_NOBODY, "", ""},
    };
    // The update disables ID_GREY before the mouse arrives, so its prompt is tested on a button
    // that cannot be clicked.
    frame->OnIdleUpdateCmdUI();
    ASSERT_FALSE(ButtonOf(ID_GREY)->isEnabled());
    Show();
    QWidget* elsewhere = frame->MdiArea();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ButtonOf(c.id)->toolTip().toStdString(), c.tooltip);
        QTest::mouseMove(ButtonOf(c.id));
        EXPECT_EQ(frame->status.GetPaneText(0), c.prompt);
        // Leaving the button restores the idle message, so the next case starts from a known text
        // and cannot pass on a prompt left over from this one.
        QTest::mouseMove(elsewhere, QPoint(50, 50));
        EXPECT_EQ(frame->status.GetPaneText(0), "ready");
    }
}

TEST_F(ToolBarTest, AControlLaidOverASlotCoversTheItemsItSpans) {
    CToolBar& bar = frame->bar;
    const int slot = bar.CommandToIndex(ID_SLOT);
    // With the separator style the last argument is a width in pixels, not an image number. Unlike
    // a plain separator the slot keeps its own id, so CommandToIndex still finds it.
    bar.SetButtonInfo(slot, ID_SLOT, TBSTYLE_SEP, 30);
    const CRect slotRect = RectOf(ID_SLOT);
    EXPECT_EQ(slotRect.Width(), 30);
    EXPECT_EQ(bar.GetItemID(slot), ID_SLOT);
    // Measured after the slot was widened, since that moves the items behind it.
    const CRect after1 = RectOf(ID_AFTER1), after2 = RectOf(ID_AFTER2);
    EXPECT_EQ(after1.left, slotRect.right);
    // A control as wide as the slot and the next two buttons.
    CWnd control;
    const CRect want(slotRect.left, slotRect.top, after2.right, slotRect.bottom);
    ASSERT_TRUE(control.Create(&bar, want, WS_CHILD | WS_VISIBLE, IDC_CONTROL));
    bar.PlaceControl(slot, &control);
    Show();
    CRect placed;
    control.GetWindowRect(&placed);
    const QPoint origin = bar.Bar()->mapToGlobal(QPoint(0, 0));
    // GetWindowRect gives screen coordinates. Taking away the bar's origin makes them comparable
    // with the item rectangles.
    placed.OffsetRect(-origin.x(), -origin.y());
    EXPECT_EQ(placed.left, want.left);
    EXPECT_EQ(placed.Width(), want.Width());
    // The slot now reports the control's full width, 30 + 23 + 23 = 76 pixels, while ID_AFTER1
    // keeps its old rectangle inside it. The covered buttons are hidden rather than pushed aside,
    // so ID_LAST still begins where the control ends.
    EXPECT_EQ(RectOf(ID_SLOT), placed);
    EXPECT_EQ(RectOf(ID_AFTER1), after1);
    EXPECT_FALSE(ButtonOf(ID_AFTER1)->isVisible());
    EXPECT_FALSE(ButtonOf(ID_AFTER2)->isVisible());
    EXPECT_TRUE(ButtonOf(ID_LAST)->isVisible());
    EXPECT_EQ(RectOf(ID_LAST).left, want.right);
    // The control's notifications reach the owner frame through the bar.
    control.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CONTROL, CONTROL_CODE),
                                     static_cast<LPARAM>(control.m_hWnd));
    EXPECT_EQ(frame->controlCodes, 1);
    control.DestroyWindow();
}

// Buttons that controls on the bar hide completely give way to one empty stretch per run:
// the rectangles, the picture and the buttons left visible stay as they were.
TEST_F(ToolBarTest, ButtonsHiddenUnderControlsAreShedWithoutMovingAnything) {
    CToolBar& bar = frame->bar;
    Show();
    std::vector<CRect> before(static_cast<std::size_t>(bar.GetCount()));
    for (int i = 0; i < bar.GetCount(); ++i)
        bar.GetItemRect(i, &before[static_cast<std::size_t>(i)]);
    // One control over the whole of ID_AFTER1 and ID_AFTER2, one over ID_CHECK less its
    // bottom row, which stays visible.
    const CRect after1 = RectOf(ID_AFTER1), after2 = RectOf(ID_AFTER2), check = RectOf(ID_CHECK);
    CWnd over, part;
    ASSERT_TRUE(over.Create(&bar, CRect(after1.left, after1.top, after2.right, after2.bottom),
                            WS_CHILD | WS_VISIBLE, IDC_CONTROL));
    // Bottoms are exclusive: of the button's 22 rows this control takes the first 21, which leaves
    // row check.bottom - 1 for the click further down.
    ASSERT_TRUE(part.Create(&bar, CRect(check.left, check.top, check.right, check.bottom - 1),
                            WS_CHILD | WS_VISIBLE, IDC_SPEED));
    for (CWnd* c : {&over, &part}) {
        // A plain widget paints no background of its own, so without this the buttons underneath
        // would show through in the grabbed picture.
        c->Widget()->setAutoFillBackground(true);
        c->Widget()->show();
    }
    QCoreApplication::processEvents();
    // Taken with both controls in place but before any button is shed; the picture after shedding
    // must match it pixel for pixel.
    const QImage shown = bar.Bar()->grab().toImage();

    bar.ShedCoveredButtons();
    QCoreApplication::processEvents();
    // Only the widgets go. The items keep their index, id and rectangle, as the checks below show,
    // so positions worked out earlier stay good.
    EXPECT_EQ(ButtonOf(ID_AFTER1), nullptr);
    EXPECT_EQ(ButtonOf(ID_AFTER2), nullptr);
    ASSERT_NE(ButtonOf(ID_CHECK), nullptr);
    ASSERT_NE(ButtonOf(ID_LAST), nullptr);
    EXPECT_EQ(bar.GetCount(), static_cast<int>(before.size()));
    for (int i = 0; i < bar.GetCount(); ++i) {
        SCOPED_TRACE(i);
        CRect now;
        bar.GetItemRect(i, &now);
        EXPECT_EQ(now, before[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(bar.GetItemID(bar.CommandToIndex(ID_AFTER2)), ID_AFTER2);
    EXPECT_EQ(bar.Bar()->grab().toImage(), shown);
    // Whatever fills the place of the shed buttons must stay below the control, or it would take
    // the control's mouse input.
    EXPECT_EQ(bar.Bar()->childAt(QPoint(after1.left + 3, after1.top + 3)), over.Widget());

    // The row of ID_CHECK left visible still clicks it; the bar still updates it.
    QTest::mouseClick(
        bar.Bar()->window()->windowHandle(), Qt::LeftButton, {},
        bar.Bar()->mapTo(bar.Bar()->window(), QPoint(check.left + 5, check.bottom - 1)));
    MessageQueue::Instance().ProcessAll();
    EXPECT_EQ(frame->ran, std::vector<UINT>{ID_CHECK});
    // The update now also passes items that have no button and must get by them to reach ID_CHECK.
    bar.OnUpdateCmdUI(frame, TRUE);
    EXPECT_TRUE(ButtonOf(ID_CHECK)->isChecked());
    for (CWnd* c : {&over, &part})
        c->DestroyWindow();
}

// The bar's button shows what a flat QToolButton in a toolbar shows, in every state that
// real input and update handlers give it: enabled or not, checked or not, with or without
// a separate arrow, the mouse away, over the button or over the arrow, pressed or not.
TEST(ToolBarButtonTest, DrawsAsAFlatToolButtonInEveryState) {
    QMainWindow window;
    auto* bar = new QToolBar(&window);
    window.addToolBar(bar);
    bar->setIconSize(QSize(16, 15));
    QPixmap picture(16, 15);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.fillRect(2, 2, 12, 11, QColor(40, 120, 200));
        p.fillRect(5, 5, 6, 5, QColor(220, 60, 30));
    }
    // The two buttons get the same settings throughout; a difference in any of them would show up
    // as differing pixels and hide the real comparison.
    auto* reference = new QToolButton(bar);
    auto* button = new ToolBarButton(bar);
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(reference), static_cast<QAbstractButton*>(button)}) {
        b->setIcon(QIcon(picture));
        b->setIconSize(QSize(16, 15));
        b->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(b);
    }
    reference->setAutoRaise(true);
    button->setAutoRaise(true);
    window.resize(300, 80);
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    QWindow* handle = window.windowHandle();
    // Mouse events go to the window and not to a button, so Qt itself finds the widget beneath and
    // sends it the enter and leave events that hover drawing depends on.
    const auto at = [&](QWidget* w, QPoint p) { return w->mapTo(&window, p); };
    const auto away = [&] { QTest::mouseMove(handle, QPoint(290, 70)); };
    int cases = 0;
    for (const bool arrow : {false, true}) {
        reference->setPopupMode(arrow ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
        button->SetSeparateArrow(arrow);
        // With an arrow the strip's width is added to the plain 23 pixels. Both buttons get this
        // size, so their images can be compared directly.
        const int width = 23 + (arrow ? button->ArrowWidth() : 0);
        EXPECT_EQ(button->ArrowWidth(), reference->style()->pixelMetric(
                                            QStyle::PM_MenuButtonIndicator, nullptr, reference));
        reference->setFixedSize(width, 22);
        button->setFixedSize(width, 22);
        QCoreApplication::processEvents();
        for (const bool enabled : {true, false})
            for (const bool checked : {false, true})
                for (const int mouse : {0, 1, 2, 3}) { // away, body, arrow, body pressed
                    if (mouse == 2 && !arrow) continue;
                    SCOPED_TRACE(testing::Message()
                                 << "arrow " << arrow << " enabled " << enabled << " checked "
                                 << checked << " mouse " << mouse);
                    // Puts one button into the wanted state through real input and grabs it. The
                    // steps must keep this order: the state, the pointer away, the pointer in
                    // place, the press, the picture, the release.
                    const auto shot = [&](QAbstractButton* b) {
                        b->setEnabled(enabled);
                        b->setCheckable(true);
                        b->setChecked(checked);
                        // Clears the hover left by the previous shot, so that the next move enters
                        // the button afresh.
                        away();
                        const QPoint body(5, 11), side(width - 4, 11);
                        if (mouse == 1 || mouse == 3) QTest::mouseMove(handle, at(b, body));
                        if (mouse == 2) QTest::mouseMove(handle, at(b, side));
                        if (mouse == 3) QTest::mousePress(handle, Qt::LeftButton, {}, at(b, body));
                        QCoreApplication::processEvents();
                        QImage image = b->grab().toImage();
                        // The picture above had to be taken while the button was down. Releasing
                        // 40 pixels left of the button counts as no click, so the check does not
                        // flip and no command is sent.
                        if (mouse == 3)
                            QTest::mouseRelease(handle, Qt::LeftButton, {}, at(b, QPoint(-40, 11)));
                        return image;
                    };
                    const QImage want = shot(reference), got = shot(button);
                    ASSERT_EQ(got.size(), want.size());
                    EXPECT_EQ(got, want);
                    ++cases;
                }
    }
    // Two enabled states times two checked states, with three mouse positions without an arrow and
    // four with one, make 28 comparisons. A case skipped by mistake would show here.
    EXPECT_EQ(cases, 2 * 2 * (3 + 4));
    // This test has no fixture to clean up after it, so it empties the shared queue itself.
    MessageQueue::Instance().ProcessAll();
}

TEST_F(ToolBarTest, ASliderCreatedOnTheBarStaysWhereItWasPutAndNotifiesTheFrame) {
    CToolBar& bar = frame->bar;
    const CRect button = RectOf(ID_LAST);
    // Starts 12 pixels into the last button and runs 80 past its right edge, so part of the button
    // stays free and part is covered.
    const CRect want(button.left + 12, button.top, button.right + 80, button.bottom - 2);
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, want, &bar, IDC_SPEED));
    slider.SetRange(1, 799);
    // Close to the middle of 1 to 799, which puts the handle under the press at the slider's
    // centre later on.
    slider.SetPos(401);
    frame->speed = &slider;
    // QRect's right() is one less than left plus width, so the exclusive edges of a CRect are
    // built from the sizes instead.
    const auto placed = [&] {
        const QRect g = slider.Slider()->geometry();
        return CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    };
    EXPECT_EQ(slider.Slider()->parentWidget(), bar.Bar());
    EXPECT_EQ(placed(), want);
    Show();
    EXPECT_EQ(placed(), want);
    // The items keep their places; the part of the button the slider leaves free shows.
    EXPECT_EQ(RectOf(ID_LAST), button);
    EXPECT_TRUE(ButtonOf(ID_LAST)->isVisible());
    EXPECT_TRUE(slider.Slider()->isVisible());
    const QPoint inside(want.left + 20, want.top + want.Height() / 2);
    EXPECT_EQ(bar.Bar()->childAt(inside), slider.Slider());
    // The slider paints over the part of the button's image it covers.
    const QImage shot = bar.Bar()->grab().toImage();
    // Column 6 is within the 12 free pixels and column 15 is under the slider; both fall on the
    // 16-pixel image centred in the 23-pixel button. Colour 8 is the one for ID_LAST.
    const int imageY = button.top + button.Height() / 2;
    EXPECT_EQ(shot.pixelColor(button.left + 6, imageY), StripColors[8]);
    EXPECT_NE(shot.pixelColor(button.left + 15, imageY), StripColors[8]);
    // Narrower and wider than the 800 pixels of Show(): laying the bar out again must not move the
    // slider.
    for (const int width : {500, 1000}) {
        frame->MainWindow()->resize(width, 400);
        QCoreApplication::processEvents();
        EXPECT_EQ(placed(), want) << width;
    }

    // Dragged fully right with the mouse: the frame's OnNotify sees the slider's id and reads
    // the position the slider ended at.
    frame->MainWindow()->activateWindow();
    QApplication::setActiveWindow(frame->MainWindow());
    QCoreApplication::processEvents();
    QWidget* w = slider.Slider();
    const QPoint start(w->width() / 2, w->height() / 2);
    // Drops anything noted during set-up, so that what follows comes from the drag alone.
    frame->notifyIds.clear();
    QTest::mousePress(w, Qt::LeftButton, {}, start);
    // Goes 40 pixels past the right edge; the slider stops at its maximum of 799.
    QTest::mouseMove(w, QPoint(w->width() + 40, start.y()));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(w->width() + 40, start.y()));
    EXPECT_EQ(slider.GetPos(), 799);
    ASSERT_FALSE(frame->notifyIds.empty());
    EXPECT_EQ(frame->notifyIds.back(), IDC_SPEED);
    EXPECT_EQ(frame->speedSeen, 799);

    // A control's WM_COMMAND reaches the frame's OnCommand through either kind of bar.
    CWnd control;
    ASSERT_TRUE(control.Create(&bar, CRect(0, 0, 10, 10), WS_CHILD, IDC_CONTROL));
    const WPARAM code = MAKEWPARAM(IDC_CONTROL, CONTROL_CODE);
    frame->commands.clear();
    control.GetParent()->SendMessage(WM_COMMAND, code, static_cast<LPARAM>(control.m_hWnd));
    // The same message goes in through the status bar, although the control is a child of the
    // toolbar. Two equal entries below mean that each bar passed it on exactly once.
    frame->status.SendMessage(WM_COMMAND, code, static_cast<LPARAM>(control.m_hWnd));
    EXPECT_EQ(frame->commands, (std::vector<WPARAM>{code, code}));
    EXPECT_EQ(frame->controlCodes, 2);
    // OnNotify reads through this pointer, so it is cleared before the slider it points to goes
    // away.
    frame->speed = nullptr;
    control.DestroyWindow();
    slider.DestroyWindow();
}

} // namespace
