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
        static const MessageMap map{nullptr, {Command<&Base::OnA>(10), Command<&Base::OnB>(11)}};
        return &map;
    }
};

class Derived : public Base {
public:
    void OnA2() { g_calls.push_back("derived:A"); }
    void OnRange(UINT id) { g_calls.push_back("range:" + std::to_string(id)); }
    void OnUpdateB(CCmdUI* ui) { ui->SetCheck(1); }
    void OnUpdateC(CCmdUI* ui) { ui->Enable(FALSE); }

protected:
    const MessageMap* GetMessageMap() const override {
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
    EXPECT_TRUE(d.OnCmdMsg(22, CN_COMMAND, nullptr));
    EXPECT_FALSE(d.OnCmdMsg(23, CN_COMMAND, nullptr));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"derived:A", "base:B", "range:22"}));
}

TEST(CmdUI, StateFollowsUpdateHandlersElseTheCommandHandler) {
    Derived d;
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
    w.SendMessage(WM_COMMAND, MAKEWPARAM(5, 0));
    w.allowed = false;
    w.SendMessage(WM_COMMAND, MAKEWPARAM(5, 0));
    EXPECT_EQ(w.runs, 1);
    w.DestroyWindow();
}

} // namespace
