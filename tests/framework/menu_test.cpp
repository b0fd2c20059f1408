// Menus: built from a resource into the frame's menu bar, item states from the owner's
// route as a popup opens, chosen items posted as commands, tracked popups and prompts.
#include "framework/MDIFrameWnd.h"
#include "framework/Menu.h"
#include "framework/MessageQueue.h"
#include "framework/StatusBar.h"
#include "framework/WinApp.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT IDR_FRAME = 720;
constexpr UINT ID_RUN = 221;
// It has no entry in the frame's message map, so opening the File popup is expected to disable it.
constexpr UINT ID_NOBODY = 222;
constexpr UINT ID_CHECK = 223;
constexpr UINT ID_GREY = 224;
constexpr UINT ID_AND = 225;
// This one has no handler either, yet the popup test expects it to stay enabled, unlike ID_NOBODY.
constexpr UINT ID_SYSTEM = 0xF120;

// Ignores the requested id and hands out the same resource each time. The object is a function
// static, so the returned reference stays valid after the call.
const MenuResource& menuResource(UINT) {
    static const MenuResource res{
        IDR_FRAME,
        {
            MenuRes::Popup("&File", {MenuRes::Item("&Run\tCtrl+R", ID_RUN), MenuRes::Separator(),
                                     MenuRes::Item("&Nobody", ID_NOBODY)}),
            MenuRes::Popup("&Edit",
                           {MenuRes::Item("&Check", ID_CHECK), MenuRes::Item("&Grey", ID_GREY),
                            MenuRes::Popup("&More", {MenuRes::Item("And\t&&", ID_AND),
                                                     MenuRes::Item("System", ID_SYSTEM)})}),
        }};
    return res;
}

// A frame whose command handlers do nothing but append their id to ran. Comparing ran with a
// one-element vector therefore checks which command arrived and that it arrived once.
class MenuFrame : public CMDIFrameWnd {
public:
    CStatusBar status;
    std::vector<UINT> ran;

    // Gives the frame a single status pane, the one the hover test reads with GetPaneText(0).
    // Returning -1 reports that creation failed, which should surface in SetUp's check of
    // LoadFrame.
    int OnCreate() override {
        const UINT panes[] = {ID_SEPARATOR};
        return status.Create(this) && status.SetIndicators(panes, 1) ? 0 : -1;
    }
    void OnRun() { ran.push_back(ID_RUN); }
    void OnCheck() { ran.push_back(ID_CHECK); }
    void OnGrey() { ran.push_back(ID_GREY); }
    void OnAnd() { ran.push_back(ID_AND); }
    // Sets only the check mark. The item must become enabled because OnCheck exists in the map,
    // not because this handler asked for it.
    void OnUpdateCheck(CCmdUI* ui) { ui->SetCheck(1); }
    // ID_GREY has a command handler as well, so this shows that an explicit disable wins over the
    // presence of a handler.
    void OnUpdateGrey(CCmdUI* ui) { ui->Enable(FALSE); }

protected:
    const MessageMap* GetMessageMap() const override {
        // ID_NOBODY and ID_SYSTEM are left out on purpose of the cases below: adding either here
        // would change what the popup test expects.
        static const MessageMap map{nullptr,
                                    {
                                        Command<&MenuFrame::OnRun>(ID_RUN),
                                        Command<&MenuFrame::OnCheck>(ID_CHECK),
                                        UpdateUI<&MenuFrame::OnUpdateCheck>(ID_CHECK),
                                        Command<&MenuFrame::OnGrey>(ID_GREY),
                                        UpdateUI<&MenuFrame::OnUpdateGrey>(ID_GREY),
                                        Command<&MenuFrame::OnAnd>(ID_AND),
                                    }};
        return &map;
    }
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The part before the newline is the prompt the hover test looks for. ID_NOBODY gets no
        // string, which is why its prompt must come out empty.
        m_app.SetStringTable({{ID_RUN, "Run it now\nRun"},
                              {ID_CHECK, "Check it\nCheck"},
                              {ID_GREY, "Grey it out\nGrey"},
                              {AFX_IDS_IDLEMESSAGE, "ready"}});
        // The menu source has to be in place before LoadFrame, because the menu is fetched from
        // the frame straight afterwards.
        m_app.SetMenuResources(menuResource);
        frame = new MenuFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_FRAME));
        frame->ShowWindow(SW_SHOW);
        QCoreApplication::processEvents();
        menu = frame->DefaultMenu();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        frame->DestroyWindow();
        // Runs whatever commands are still queued, so that the shared queue does not carry them
        // into the next test.
        MessageQueue::Instance().ProcessAll();
        // Qt holds back deleteLater requests until control returns to an event loop. No loop runs
        // between tests, so they are delivered explicitly here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shows a popup without blocking and returns it once its events are handled. The name is the
    // title without its ampersand and must exist, since the result is used unchecked.
    QMenu* Open(const char* popup) {
        QMenu* m = menu->FindPopup(popup);
        m->popup(frame->MainWindow()->mapToGlobal(QPoint(20, 20)));
        QCoreApplication::processEvents();
        return m;
    }
    // Gives the point in the menu's own coordinates, as QTest::mouseClick expects. Actions that
    // open a sub-menu are skipped, and an id that is not found yields (0,0) rather than an error.
    static QPoint CentreOf(QMenu* m, UINT id) {
        for (QAction* a : m->actions())
            if (a->data().toUInt() == id && !a->menu()) return m->actionGeometry(a).center();
        return {};
    }

    CWinApp m_app;
    MenuFrame* frame = nullptr;
    CMenu* menu = nullptr;
};

TEST_F(MenuTest, PopupsAndItemsFollowTheResource) {
    ASSERT_EQ(menu->GetMenuItemCount(), 2);
    const QList<QAction*> bar = frame->MainWindow()->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->menu(), menu->FindPopup("File"));
    EXPECT_EQ(bar[1]->menu(), menu->FindPopup("Edit"));
    EXPECT_EQ(menu->FindPopup("Edit")->title(), QStringLiteral("&Edit"));
    EXPECT_EQ(menu->FindPopup("Nothing"), nullptr);
    CMenu* edit = menu->GetSubMenu(1);
    ASSERT_NE(edit, nullptr);
    // Asking twice must return the same CMenu, so callers may compare and keep the pointer.
    EXPECT_EQ(edit, menu->GetSubMenu(1));
    EXPECT_EQ(edit->GetMenuItemCount(), 3);
    CMenu* more = edit->GetSubMenu(2);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->Popup()->title(), QStringLiteral("&More"));
    // Position 0 is the Check command, and a plain item has no sub-menu to return.
    EXPECT_EQ(edit->GetSubMenu(0), nullptr);
    // Separators take up a position: in File, Run is 0, the separator 1 and Nobody 2.
    EXPECT_TRUE(menu->GetSubMenu(0)->Popup()->actions()[1]->isSeparator());

    const struct {
        UINT id;
        const char* text;
    } cases[] = {{ID_RUN, "&Run\tCtrl+R"},
                 {ID_NOBODY, "&Nobody"},
                 {ID_AND, "And\t&&"},
                 {ID_SYSTEM, "System"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QAction* a = menu->FindCommand(c.id);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text().toStdString(), c.text);
        EXPECT_EQ(a->data().toUInt(), c.id);
        // Keys take the key path; the shortcut text is only shown.
        EXPECT_TRUE(a->shortcut().isEmpty());
    }
    EXPECT_EQ(menu->FindCommand(999), nullptr);
    // The search goes down through nested popups but never up or sideways, so More finds its own
    // And item and not Run.
    EXPECT_EQ(more->FindCommand(ID_AND), menu->FindCommand(ID_AND));
    EXPECT_EQ(more->FindCommand(ID_RUN), nullptr);
}

TEST_F(MenuTest, OpeningAPopupRunsTheUpdateHandlers) {
    QMenu* more = menu->GetSubMenu(1)->GetSubMenu(2)->Popup();
    const struct {
        UINT id;
        QMenu* popup;
        bool before;
        bool enabled;
        bool checked;
    } cases[] = {
        {ID_CHECK, menu->FindPopup("Edit"), false, true,
         true}, // update handler checks, command handler enables
        {ID_GREY, menu->FindPopup("Edit"), true, false, false}, // update handler disables
        {ID_NOBODY, menu->FindPopup("File"), true, false, false},
        {ID_RUN, menu->FindPopup("File"), false, true, false}, // command handler only
        {ID_SYSTEM, more, true, true,
         false}, // system commands are not disabled for want of a handler
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QAction* a = menu->FindCommand(c.id);
        // Apart from ID_SYSTEM, each case starts in the opposite state to the expected one, so a
        // popup that updated nothing would fail.
        a->setEnabled(c.before);
        c.popup->popup(QPoint(200, 200));
        QCoreApplication::processEvents();
        EXPECT_EQ(a->isEnabled(), c.enabled);
        EXPECT_EQ(a->isChecked(), c.checked);
        // Edit serves two cases in a row, and hiding it lets the second start from a closed menu.
        c.popup->hide();
    }
}

TEST_F(MenuTest, ChoosingAnItemPostsOneCommand) {
    QMenu* file = Open("File");
    // Counted after the popup is open, so messages queued by the opening itself are not mistaken
    // for the command.
    const std::size_t queued = MessageQueue::Instance().Size();
    QTest::mouseClick(file, Qt::LeftButton, {}, CentreOf(file, ID_RUN));
    EXPECT_EQ(MessageQueue::Instance().Size(), queued + 1);
    // The click only queues the command. The handler must not have run until ProcessAll delivers
    // it.
    EXPECT_TRUE(frame->ran.empty());
    EXPECT_FALSE(file->isVisible());
    MessageQueue::Instance().ProcessAll();
    EXPECT_EQ(frame->ran, std::vector<UINT>{ID_RUN});
}

TEST_F(MenuTest, ATrackedPopupPostsTheChosenCommandToItsOwner) {
    CMenu* more = menu->GetSubMenu(1)->GetSubMenu(2);
    QMenu* shown = nullptr;
    // TrackPopupMenu returns only when the popup has closed, so the click is queued beforehand and
    // runs inside that call.
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown) QTest::mouseClick(shown, Qt::LeftButton, {}, CentreOf(shown, ID_AND));
    });
    // Never leaves the test hanging in the popup's loop.
    QTimer::singleShot(0, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    // The button's bottom edge is at 102, the same y the menu is asked to open at. The menu
    // therefore does not overlap the button and must appear exactly at (100,102).
    const CRect button(100, 80, 123, 102);
    // The result reports success, not the chosen id; the id reaches the frame through the message
    // queue.
    EXPECT_EQ(more->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON | TPM_VERTICAL,
                                   100, 102, frame, &button),
              TRUE);
    EXPECT_EQ(shown, more->Popup());
    EXPECT_EQ(more->Popup()->geometry().topLeft(), QPoint(100, 102));
    MessageQueue::Instance().ProcessAll();
    EXPECT_EQ(frame->ran, std::vector<UINT>{ID_AND});
}

TEST_F(MenuTest, HoveringAnItemShowsItsPromptUntilTheMenuCloses) {
    const struct {
        const char* popup;
        int item; // position in the popup
        const char* prompt;
    } cases[] = {
        {"File", 0, "Run it now"},
        {"File", 2, ""},            // no string
        {"Edit", 1, "Grey it out"}, // disabled items show theirs too
        {"Edit", 2, ""},            // a sub-menu
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + " " + std::to_string(c.item));
        QMenu* popup = Open(c.popup);
        // Starting from the corner makes the next call a real movement onto the item.
        QTest::mouseMove(popup, QPoint(2, 2));
        QTest::mouseMove(popup, popup->actionGeometry(popup->actions()[c.item]).center());
        EXPECT_EQ(frame->status.GetPaneText(0), c.prompt);
        popup->hide();
        // Closing the menu must bring back the idle message from the string table, even after an
        // item without a prompt.
        EXPECT_EQ(frame->status.GetPaneText(0), "ready");
    }
}

} // namespace
