// Focus in MDI frames: which window a child's activation gives the focus to, a frame
// handing the focus to its view, menus leaving the focus alone, the command states of the
// bars of every child frame, and the views told of activation changes.
#include "framework/Accelerators.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MessageQueue.h"
#include "framework/ToolBar.h"
#include "framework/View.h"
#include "framework/WinApp.h"

#include "framework/ToolBarButton.h"
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks where the keyboard focus, the activation calls and the command states go in an MDI frame
// with two child windows, each holding a logging view and a bar with a Stop button and an edit
// field. The fixture fills the bar resource, opens two documents through a template and tiles the
// windows. A test then acts by click, call or message, runs Pump so that queued work is done, and
// compares the active child, Qt's focus widget and the logs. The views write to global logs, so a
// test clears a log just before the step it measures.
constexpr UINT IDR_MAIN = 760;
constexpr UINT IDR_DOC = 761;
constexpr UINT ID_STOP = 33001;

// Focus messages in order of arrival, such as "Doc2:kill" and then "Doc2:set"; SetUp empties it
// last, so the focus changes of opening windows are not in it.
std::vector<std::string> g_log;
// OnActivateView calls in order of arrival; SetUp leaves its own entries here, so a test must
// clear it before use.
std::vector<std::string> g_activations;
// Global because the template creates FocusChild through its runtime class, with no way to pass
// arguments; it must be filled before the first document is opened.
ToolBarResource g_barRes;

// A view that logs its focus messages and enables Stop while it runs.
class FocusView : public CView {
public:
    // Set directly by a test; it reaches the Stop button only when the bar next asks OnUpdateStop
    // for its state.
    bool running = false;
    std::string name() const;
    void OnDraw(CDC*) override {}
    void OnSetFocus(CWnd*) override { g_log.push_back(name() + ":set"); }
    void OnKillFocus(CWnd*) override { g_log.push_back(name() + ":kill"); }
    // Logs the receiver, on or off, then the activated and the deactivated view, with "-" for
    // null: "Doc2 off Doc1 Doc2" means Doc2 is told that it gives way to Doc1. The cast holds
    // because the fixture's template creates no other kind of view.
    void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override {
        const auto nameOf = [](CView* v) {
            return v ? static_cast<FocusView*>(v)->name() : std::string("-");
        };
        g_activations.push_back(name() + (activate ? " on " : " off ") + nameOf(activated) + " " +
                                nameOf(deactivated));
    }
    void OnStop() { running = false; }
    void OnUpdateStop(CCmdUI* ui) { ui->Enable(running ? TRUE : FALSE); }

protected:
    const MessageMap* GetMessageMap() const override {
        // Chained to the map of CView, so commands not listed here are still looked up there.
        static const MessageMap map{CView::GetMessageMap(),
                                    {
                                        Command<&FocusView::OnStop>(ID_STOP),
                                        UpdateUI<&FocusView::OnUpdateStop>(ID_STOP),
                                    }};
        return &map;
    }
};

// A child frame with a bar that carries a Stop button and an edit field, as the board
// window carries its operand box.
class FocusChild : public CMDIChildWnd {
public:
    CToolBar bar;
    QLineEdit* edit = nullptr;
    int OnCreate() override {
        // Returning -1 makes the creation of the window fail; if CreateEx fails, LoadToolBar is
        // not tried.
        if (!bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) ||
            !bar.LoadToolBar(g_barRes))
            return -1;
        edit = new QLineEdit;
        // QToolBar takes ownership of the widget, so edit is a plain pointer that must not be
        // deleted here and is valid only as long as the bar.
        bar.Bar()->addWidget(edit);
        return 0;
    }
    FocusView* view() const { return static_cast<FocusView*>(GetActiveView()); }
};

// The document's title tells the views apart in the logs; a view without a document is logged as
// "view".
std::string FocusView::name() const {
    return GetDocument() ? GetDocument()->GetTitle() : std::string("view");
}

class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallKeyPath();
        // One 16x15 image, enough for the single button of the resource below.
        QImage strip(16, 15, QImage::Format_ARGB32);
        strip.fill(Qt::red);
        const QString path = m_dir.filePath(QStringLiteral("strip.png"));
        strip.save(path);
        g_barRes = {IDR_DOC, 16, 15, {ID_STOP}, path.toStdString()};
        // "Doc" is the base of the titles: the second document opened becomes "Doc2", the name the
        // tests expect for child(1).
        m_app.SetStringTable({{IDR_DOC, "\nDoc\n"}});
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->LoadFrame(IDR_MAIN));
        m_app.m_pMainWnd = main;
        m_tmpl = new CMultiDocTemplate(IDR_DOC, RuntimeClassOf<CDocument>("CDocument"),
                                       RuntimeClassOf<FocusChild>("FocusChild"),
                                       RuntimeClassOf<FocusView>("FocusView"));
        m_app.AddDocTemplate(m_tmpl);
        // Qt reports a focus widget only for an active window, so the frame is shown and activated
        // before any focus is checked.
        main->ShowWindow(SW_SHOW);
        main->MainWindow()->activateWindow();
        QCoreApplication::processEvents();
        for (int i = 0; i < 2; ++i)
            ASSERT_NE(m_tmpl->OpenDocumentFile(""), nullptr);
        Pump();
        // A snapshot in order of opening: child(1) is the later window and the active one when a
        // test starts. Windows a test opens itself are not in it.
        children = main->Children();
        ASSERT_EQ(children.size(), 2u);
        // Side by side, so that a click into one window cannot land on the other.
        main->MDITile(true);
        Pump();
        g_log.clear();
    }
    void TearDown() override {
        // The documents are closed while the frame still exists, and the last Pump runs deletions
        // that closing has put off.
        m_app.CloseAllDocuments(FALSE);
        main->DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        Pump();
    }
    static void Pump() {
        // Qt's events come first, then the framework's posted messages, and then deferred
        // deletions, which processEvents does not deliver when no event loop is running.
        QCoreApplication::processEvents();
        MessageQueue::Instance().ProcessAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The index is not checked; SetUp guarantees only 0 and 1.
    FocusChild* child(int i) const {
        return static_cast<FocusChild*>(children[static_cast<std::size_t>(i)]);
    }
    // Clicks w through the main window, as real input arrives.
    void Click(QWidget* w) {
        // The centre of w has to be visible and uncovered, since the click hits whatever lies at
        // that point of the main window.
        const QPoint p = w->mapTo(main->MainWindow(), w->rect().center());
        // Sent to the native window, so that Qt finds the widget itself and the activation of the
        // child window happens on the way; a click sent straight to w could bypass that.
        QTest::mouseClick(main->MainWindow()->windowHandle(), Qt::LeftButton, {}, p);
        Pump();
    }

    QTemporaryDir m_dir;
    CWinApp m_app;
    CMultiDocTemplate* m_tmpl = nullptr;
    CMDIFrameWnd* main = nullptr;
    std::vector<CMDIChildWnd*> children;
};

TEST_F(FocusTest, AClickIntoAnInactiveWindowsControlLeavesTheFocusThere) {
    // The starting point: the window opened last is active and its view has the focus.
    ASSERT_EQ(main->MDIGetActive(), child(1));
    ASSERT_EQ(QApplication::focusWidget(), child(1)->view()->Widget());
    // One click does two things, activating the window and focusing the edit; the activation must
    // not pull the focus on to the view.
    Click(child(0)->edit);
    EXPECT_EQ(main->MDIGetActive(), child(0));
    EXPECT_EQ(QApplication::focusWidget(), child(0)->edit);
    Click(child(1)->view()->Widget());
    EXPECT_EQ(main->MDIGetActive(), child(1));
    EXPECT_EQ(QApplication::focusWidget(), child(1)->view()->Widget());
}

TEST_F(FocusTest, AClickOnAnInactiveWindowOutsideItsControlsGivesItsViewTheFocus) {
    // Where the click lands: a widget of the window and a point in it.
    using Spot = std::pair<QWidget*, QPoint>;
    // Spots are functions because the widgets belong to a particular child and are looked up only
    // when the case runs.
    const struct {
        const char* name;
        std::function<Spot(FocusChild*)> spot;
    } cases[] = {
        {"toolbar button",
         [](FocusChild* c) {
             ToolBarButton* button = c->bar.Button(c->bar.CommandToIndex(ID_STOP));
             return Spot{button, button->rect().center()};
         }},
        {"title bar",
         [](FocusChild* c) {
             // The middle of the width, 8 pixels down, lies in the title bar and away from the
             // buttons at its ends.
             return Spot{c->SubWindow(), QPoint(c->SubWindow()->width() / 2, 8)};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the edit as the last focused control of child(0) before child(1) is activated, so
        // a frame that merely restored the old focus would fail the check for the view.
        Click(child(0)->edit);
        child(1)->MDIActivate();
        Pump();
        const auto [widget, point] = c.spot(child(0));
        QTest::mouseClick(main->MainWindow()->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(main->MainWindow(), point));
        Pump();
        EXPECT_EQ(main->MDIGetActive(), child(0));
        EXPECT_EQ(QApplication::focusWidget(), child(0)->view()->Widget());
    }
}

TEST_F(FocusTest, EveryOtherActivationGivesTheViewTheFocus) {
    std::vector<QWidget*> focused;
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
            // A null widget means that the focus has only left something, so only arrivals are
            // recorded.
            if (now) focused.push_back(now);
        });
    Click(child(0)->edit);
    // The cases build on each other and cannot be reordered: from child(0), activation goes to
    // child(1), back to child(0), on to child(1) and to child(0) again, and then to a new window.
    const struct {
        const char* name;
        std::function<void()> activate;
        std::function<CMDIChildWnd*()> active;
    } cases[] = {
        {"Window menu", [&] { child(1)->MDIActivate(); }, [&] { return child(1); }},
        {"Window menu back to the window whose edit had the focus",
         [&] { child(0)->MDIActivate(); }, [&] { return child(0); }},
        {"next window", [&] { main->MDINext(); }, [&] { return child(1); }},
        {"next window back", [&] { main->MDINext(); }, [&] { return child(0); }},
        {"new window", [&] { m_tmpl->OpenDocumentFile(""); },
         [&] { return main->Children().back(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        focused.clear();
        c.activate();
        Pump();
        // Asked for after the activation, because in the last case the window does not exist
        // before it.
        CMDIChildWnd* active = c.active();
        EXPECT_EQ(main->MDIGetActive(), active);
        EXPECT_EQ(QApplication::focusWidget(), active->GetActiveView()->Widget());
        // The focus goes straight to the view, not through a control of the window.
        EXPECT_EQ(focused, std::vector<QWidget*>{active->GetActiveView()->Widget()});
    }
    // The lambda refers to the local vector, so it must be disconnected before TearDown closes
    // windows and moves the focus again.
    QObject::disconnect(watch);
}

TEST_F(FocusTest, AFrameThatGetsTheFocusHandsItToItsView) {
    // SetFocus and SendMessage act during the call, while the posted message waits in the queue
    // until Pump processes it.
    const struct {
        const char* name;
        std::function<void(CFrameWnd*)> give;
    } ways[] = {
        {"SetFocus", [](CFrameWnd* f) { f->SetFocus(); }},
        {"sent WM_SETFOCUS", [](CFrameWnd* f) { f->SendMessage(WM_SETFOCUS); }},
        {"posted WM_SETFOCUS", [](CFrameWnd* f) { f->PostMessage(WM_SETFOCUS); }},
    };
    for (const auto& way : ways)
        for (CFrameWnd* frame :
             {static_cast<CFrameWnd*>(child(1)), static_cast<CFrameWnd*>(main)}) {
            SCOPED_TRACE(std::string(way.name) +
                         (frame == main ? " to the main frame" : " to the child frame"));
            // Puts the focus back into the edit each time, so that a frame that does nothing is
            // not mistaken for one that handed the focus over.
            Click(child(1)->edit);
            ASSERT_EQ(QApplication::focusWidget(), child(1)->edit);
            g_log.clear();
            way.give(frame);
            Pump();
            EXPECT_EQ(QApplication::focusWidget(), child(1)->view()->Widget());
            // Qt and the framework each have their own idea of the focus; both must name the same
            // view.
            EXPECT_EQ(CWnd::GetFocus(), child(1)->view());
            // Exactly one entry: the view is told once, and the view of the other child is not
            // told at all, even when the main frame was the target.
            EXPECT_EQ(g_log, std::vector<std::string>{"Doc2:set"});
        }
}

TEST_F(FocusTest, MenusAndTooltipsLeaveTheFocusWhereItIs) {
    QWidget* view = child(1)->view()->Widget();
    ASSERT_EQ(QApplication::focusWidget(), view);
    QMenu menu(main->MainWindow());
    menu.addAction(QStringLiteral("&Go"));
    const struct {
        const char* name;
        std::function<void()> open, close;
    } cases[] = {
        {"popup menu", [&] { menu.popup(view->mapToGlobal(QPoint(10, 10))); },
         [&] { menu.hide(); }},
        {"tooltip",
         [&] {
             QToolTip::showText(view->mapToGlobal(QPoint(10, 10)), QStringLiteral("tip"), view);
         },
         [] { QToolTip::hideText(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        c.open();
        Pump();
        c.close();
        Pump();
        // An empty log shows more than the unchanged focus widget below: the view was not told of
        // a loss and a return in between either.
        EXPECT_EQ(g_log, std::vector<std::string>{});
        EXPECT_EQ(QApplication::focusWidget(), view);
    }
    // A real move still tells the view, and so does the focus coming back.
    g_log.clear();
    // Shows that the log does work, so the empty ones above are not empty for want of logging.
    Click(child(1)->edit);
    Click(view);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Doc2:kill", "Doc2:set"}));
}

TEST_F(FocusTest, IdleTimeUpdatesTheShownBarsOfEveryWindowThroughTheirOwnView) {
    ASSERT_EQ(main->MDIGetActive(), child(1));
    const auto stopEnabled = [&](int i) {
        return child(i)->bar.IsEnabled(child(i)->bar.CommandToIndex(ID_STOP));
    };
    // In the last case the bar of child(0) is hidden and its view runs, yet Stop stays disabled as
    // the case before left it. That case therefore has to follow one in which child(0) was
    // stopped.
    const struct {
        const char* name;
        bool running0, running1, hide0;
        bool enabled0, enabled1;
    } cases[] = {
        {"the inactive window runs", true, false, false, true, false},
        {"the active window runs", false, true, false, false, true},
        {"both run", true, true, false, true, true},
        {"the inactive window stopped", false, true, false, false, true},
        {"a hidden bar keeps its state", true, true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        child(0)->view()->running = c.running0;
        child(1)->view()->running = c.running1;
        child(0)->bar.ShowWindow(c.hide0 ? SW_HIDE : SW_SHOW);
        // Runs the idle update by hand; setting running does not touch the buttons until then.
        m_app.OnIdle();
        EXPECT_EQ(stopEnabled(0), c.enabled0);
        EXPECT_EQ(stopEnabled(1), c.enabled1);
    }
}

TEST_F(FocusTest, SwitchingToAnotherApplicationAndBackKeepsTheWindowAndItsFocus) {
    const auto appEvent = [](QEvent::Type type) {
        // May live on the stack because sendEvent delivers it before returning.
        QEvent e(type);
        QCoreApplication::sendEvent(qApp, &e);
    };
    const auto window = [&](bool active) {
        QApplication::setActiveWindow(active ? main->MainWindow() : nullptr);
    };
    // Platforms report the application's and the window's change in either order.
    const struct {
        const char* name;
        std::function<void()> leave, back;
    } cases[] = {
        {"application first",
         [&] {
             appEvent(QEvent::ApplicationDeactivate);
             window(false);
         },
         [&] {
             appEvent(QEvent::ApplicationActivate);
             window(true);
         }},
        {"window first",
         [&] {
             window(false);
             appEvent(QEvent::ApplicationDeactivate);
         },
         [&] {
             window(true);
             appEvent(QEvent::ApplicationActivate);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The focus is in the edit and not in the view, so a return that always focused the view
        // would be caught.
        Click(child(1)->edit);
        g_log.clear();
        c.leave();
        Pump();
        c.back();
        Pump();
        EXPECT_EQ(main->MDIGetActive(), child(1));
        EXPECT_EQ(QApplication::focusWidget(), child(1)->edit);
        // The focus was never in a view during the switch, so no view has anything to hear about
        // it.
        EXPECT_EQ(g_log, std::vector<std::string>{});
    }
}

// Coming back to the program re-activates the active view once (it may re-read what other
// programs changed); leaving it tells no view, and the child frames add no calls.
TEST_F(FocusTest, TheMainWindowBecomingActiveAgainReactivatesItsActiveView) {
    const std::string active = child(1)->view()->name();
    // Drops the calls logged while SetUp opened and activated the windows.
    g_activations.clear();
    QApplication::setActiveWindow(nullptr);
    Pump();
    EXPECT_EQ(g_activations, std::vector<std::string>{});
    QApplication::setActiveWindow(main->MainWindow());
    Pump();
    // The same view stands as activated and as deactivated, which sets a return to the program
    // apart from a change between two views.
    EXPECT_EQ(g_activations, std::vector<std::string>{active + " on " + active + " " + active});
    g_activations.clear();
    child(0)->MDIActivate();
    Pump();
    const std::string other = child(0)->view()->name();
    // The old view is switched off before the new one is switched on, and both calls name the same
    // pair: "Doc2 off Doc1 Doc2", then "Doc1 on Doc1 Doc2".
    EXPECT_EQ(g_activations, (std::vector<std::string>{active + " off " + other + " " + active,
                                                       other + " on " + other + " " + active}));
}

} // namespace

namespace {

// The counterpart of the click on a bar button of an inactive window: there the activation gives
// the view the focus, while here nothing is activated and the edit keeps it.
TEST_F(FocusTest, AClickOnABarButtonOfTheActiveWindowLeavesTheFocusInItsControl) {
    Click(child(1)->edit);
    ASSERT_EQ(QApplication::focusWidget(), child(1)->edit);
    g_log.clear();
    ToolBarButton* button = child(1)->bar.Button(child(1)->bar.CommandToIndex(ID_STOP));
    QTest::mouseClick(main->MainWindow()->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(main->MainWindow(), button->rect().center()));
    Pump();
    EXPECT_EQ(main->MDIGetActive(), child(1));
    EXPECT_EQ(QApplication::focusWidget(), child(1)->edit);
    // The view is not told anything, so the focus did not pass through it on the way back to the
    // edit either.
    EXPECT_EQ(g_log, std::vector<std::string>{});
}

} // namespace
