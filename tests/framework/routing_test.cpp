/*
 * Checks how a command id reaches its handler through message maps, and how update handlers decide
 * whether a command may run. Small targets list rows that tie ids to member functions, and their
 * handlers append a label to one shared log or count runs. The tests send ids through OnCmdMsg,
 * CCmdUI::DoUpdate or WM_COMMAND, then compare the return value and the log with what the matching
 * row should have done. The log outlives each test, so it has to be cleared before a question
 * whose calls are compared.
 */
#include "framework/CmdTarget.h"
#include "framework/Wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

class Base : public CCmdTarget {
public:
    void OnA() { g_calls.push_back("base:A"); }
    void OnB() { g_calls.push_back("base:B"); }

protected:
    const MessageMap* GetMessageMap() const override {
        // The null first member ends the chain: an id without a row here has no further map to be
        // looked up in.
        static const MessageMap map{nullptr, {Command<&Base::OnA>(10), Command<&Base::OnB>(11)}};
        return &map;
    }
};

class Derived : public Base {
public:
    void OnA2() { g_calls.push_back("derived:A"); }
    void OnRange(UINT id) { g_calls.push_back("range:" + std::to_string(id)); }
    // Sets only the check mark, so the enabled state expected for id 11 has to come from the
    // command row in Base.
    void OnUpdateB(CCmdUI* ui) { ui->SetCheck(1); }
    void OnUpdateC(CCmdUI* ui) { ui->Enable(FALSE); }

protected:
    const MessageMap* GetMessageMap() const override {
        // The qualified call names the parent map. Unqualified, it would call this override again
        // while its static is still being initialised.
        static const MessageMap map{Base::GetMessageMap(),
                                    {
                                        Command<&Derived::OnA2>(10),
                                        CommandRange<&Derived::OnRange>(20, 22),
                                        UpdateUI<&Derived::OnUpdateB>(11),
                                        UpdateUI<&Derived::OnUpdateC>(21),
                                    }};
        return &map;
    }
};

TEST(MessageMap, DerivedRowsWinAndBaseRowsStillServe) {
    Derived d;
    g_calls.clear();
    EXPECT_TRUE(d.OnCmdMsg(10, CN_COMMAND, nullptr));
    EXPECT_TRUE(d.OnCmdMsg(11, CN_COMMAND, nullptr));
    // 22 is the last id of the range 20 to 22, which includes both ends; 23 is the first outside
    // it and must return false and log nothing.
    EXPECT_TRUE(d.OnCmdMsg(22, CN_COMMAND, nullptr));
    EXPECT_FALSE(d.OnCmdMsg(23, CN_COMMAND, nullptr));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"derived:A", "base:B", "range:22"}));
}

TEST(CmdUI, StateFollowsUpdateHandlersElseTheCommandHandler) {
    Derived d;
    // Id 21 also lies in the command range 20 to 22, so its row shows that an update handler's
    // refusal outweighs an existing command handler.
    const struct {
        UINT id;
        bool enabled;
        int checked;
    } cases[] = {
        {10, true, 0},  // command handler, no update handler
        {11, true, 1},  // update handler checks, command handler enables
        {21, false, 0}, // update handler disables
        {99, false, 0}, // nothing handles it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A fresh object for each id keeps a check or a disable from carrying over to the next
        // case.
        CCmdUI ui(c.id);
        ui.DoUpdate(&d);
        EXPECT_EQ(ui.Enabled(), c.enabled);
        EXPECT_EQ(ui.Checked(), c.checked);
    }
}

// A window whose WM_COMMAND runs only enabled commands.
class CommandWnd : public CWnd {
public:
    void OnGo() { ++runs; }
    void OnUpdateGo(CCmdUI* ui) { ui->Enable(allowed); }
    int runs = 0;
    bool allowed = true;

protected:
    const MessageMap* GetMessageMap() const override {
        static const MessageMap map{
            nullptr, {Command<&CommandWnd::OnGo>(5), UpdateUI<&CommandWnd::OnUpdateGo>(5)}};
        return &map;
    }
};

TEST(CmdUI, ADisabledCommandDoesNotRunThroughWmCommand) {
    CommandWnd w;
    w.Create(nullptr, CRect(0, 0, 10, 10), 0, 1);
    // The low word holds the command id 5, the high word the notification code 0.
    w.SendMessage(WM_COMMAND, MAKEWPARAM(5, 0));
    w.allowed = false;
    w.SendMessage(WM_COMMAND, MAKEWPARAM(5, 0));
    // The first send raises the count to 1; the second, with allowed now false, must leave it
    // there.
    EXPECT_EQ(w.runs, 1);
    w.DestroyWindow();
}

// One id, a row of each kind, and two notification codes: each question finds its own row,
// however often and in whatever order it is asked.
class SameIdTarget : public CCmdTarget {
public:
    void OnCommandRow() { g_calls.push_back("command"); }
    void OnUpdateRow(CCmdUI*) { g_calls.push_back("update"); }
    void OnNotifyOne(NMHDR*, LRESULT*) { g_calls.push_back("notify:1"); }
    void OnNotifyTwo(NMHDR*, LRESULT*) { g_calls.push_back("notify:2"); }
    void OnControlRow() { g_calls.push_back("control:7"); }

protected:
    const MessageMap* GetMessageMap() const override {
        // Notify and Control take the code before the id. The notify row stands first, so a lookup
        // that matched the id 30 alone would answer a plain command with it.
        static const MessageMap map{nullptr,
                                    {
                                        Notify<&SameIdTarget::OnNotifyOne>(1, 30, 30),
                                        Command<&SameIdTarget::OnCommandRow>(30),
                                        Notify<&SameIdTarget::OnNotifyTwo>(2, 30, 30),
                                        UpdateUI<&SameIdTarget::OnUpdateRow>(30),
                                        Control<&SameIdTarget::OnControlRow>(7, 30),
                                    }};
        return &map;
    }
};

TEST(MessageMap, RepeatedQuestionsFindTheRowOfTheirKindAndCode) {
    SameIdTarget t;
    Derived d;
    NMHDR hdr;
    LRESULT result = 0;
    // Codes 3 and 8 ask for id 30 with no matching row, and the Derived case with id 30 checks
    // that another class's rows for that id don't answer.
    const struct {
        CCmdTarget* target;
        UINT id;
        int code;
        bool notify;
        bool handled;
        const char* call;
    } cases[] = {
        {&t, 30, CN_COMMAND, false, true, "command"},
        {&t, 30, CN_UPDATE_COMMAND_UI, false, true, "update"},
        {&t, 30, 1, true, true, "notify:1"},
        {&t, 30, 2, true, true, "notify:2"},
        {&t, 30, 3, true, false, ""},
        {&t, 30, 7, false, true, "control:7"},
        {&t, 30, 8, false, false, ""},
        {&t, 31, CN_COMMAND, false, false, ""},
        {&d, 10, CN_COMMAND, false, true, "derived:A"},
        {&d, 11, CN_COMMAND, false, true, "base:B"},
        {&d, 30, CN_COMMAND, false, false, ""},
    };
    // Later rounds must give the same answers as the first, after questions of other kinds have
    // been asked in between.
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "round " << round << " id " << c.id << " code "
                                            << c.code << (c.notify ? " notify" : ""));
            g_calls.clear();
            CCmdUI ui(c.id);
            CmdMsgExtra extra;
            extra.ui = &ui;
            extra.notify = c.notify ? &hdr : nullptr;
            extra.result = &result;
            // Commands and control codes go without extra data; updates need the ui pointer, and
            // notifications the header and result.
            const bool plain = !c.notify && c.code != CN_UPDATE_COMMAND_UI;
            EXPECT_EQ(c.target->OnCmdMsg(c.id, c.code, plain ? nullptr : &extra), c.handled);
            // Comparing the whole log also catches a second handler running for the same question.
            EXPECT_EQ(g_calls,
                      c.handled ? std::vector<std::string>{c.call} : std::vector<std::string>{});
            CmdMsgExtra probe;
            // A probe must return the same answer as the real call without running the handler,
            // hence the log cleared beforehand and expected empty after.
            probe.probe = true;
            probe.notify = c.notify ? &hdr : nullptr;
            g_calls.clear();
            EXPECT_EQ(c.target->OnCmdMsg(c.id, c.code, &probe), c.handled);
            EXPECT_TRUE(g_calls.empty());
        }
    }
}

} // namespace
