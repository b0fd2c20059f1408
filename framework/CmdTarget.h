// Command targets, message maps and command-state updates.
//
// A message map is a static table from command number (or range) to member handler, one
// row per command. A class's table links to its base class's table, so lookup walks from
// the most derived class up. OnCmdMsg is the routing hook: frames, views and documents
// override it to pass a command along the route before or after their own table.
#pragma once

#include "WinTypes.h"

#include <functional>
#include <string>
#include <vector>

class CCmdTarget;
class CCmdUI;

// Codes passed to OnCmdMsg: run the command, or ask its state.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

// Notification header sent with WM_NOTIFY.
struct NMHDR {
    void* hwndFrom = nullptr;
    UINT idFrom = 0;
    int code = 0;
};

// The toolbar's drop-down notification: iItem is the command of the button.
struct NMTOOLBAR {
    NMHDR hdr;
    int iItem = 0;
};

struct MessageMapEntry {
    enum class Kind { Command, UpdateUI, Notify, ControlCode };
    Kind kind = Kind::Command;
    UINT first = 0, last = 0; // command or control ids, inclusive
    int code = 0;             // notification or control code (Notify, ControlCode)
    std::function<void(CCmdTarget*, UINT id)> onCommand;
    std::function<void(CCmdTarget*, CCmdUI*)> onUpdate;
    std::function<void(CCmdTarget*, NMHDR*, LRESULT*)> onNotify;
};

struct MessageMap {
    const MessageMap* base = nullptr;
    std::vector<MessageMapEntry> entries;
};

namespace detail {
template <typename T>
struct MemberClass;
template <typename C, typename R, typename... A>
struct MemberClass<R (C::*)(A...)> {
    using type = C;
};
template <auto Handler>
using ClassOf = typename MemberClass<decltype(Handler)>::type;
} // namespace detail

// Rows of a message map. Handlers are member functions of the map's class:
// Command: void(); CommandRange: void(UINT id); UpdateUI, UpdateUIRange: void(CCmdUI*);
// Notify: void(NMHDR*, LRESULT*); Control: void() for a control's notification code.
// (Named apart from the CWnd handlers OnCommand and OnNotify, which would hide them.)
template <auto Handler>
MessageMapEntry Command(UINT id) {
    using C = detail::ClassOf<Handler>;
    return {MessageMapEntry::Kind::Command,
            id,
            id,
            0,
            [](CCmdTarget* t, UINT) { (static_cast<C*>(t)->*Handler)(); },
            {},
            {}};
}
template <auto Handler>
MessageMapEntry CommandRange(UINT first, UINT last) {
    using C = detail::ClassOf<Handler>;
    return {MessageMapEntry::Kind::Command,
            first,
            last,
            0,
            [](CCmdTarget* t, UINT id) { (static_cast<C*>(t)->*Handler)(id); },
            {},
            {}};
}
template <auto Handler>
MessageMapEntry UpdateUI(UINT id) {
    using C = detail::ClassOf<Handler>;
    return {MessageMapEntry::Kind::UpdateUI,
            id,
            id,
            0,
            {},
            [](CCmdTarget* t, CCmdUI* ui) { (static_cast<C*>(t)->*Handler)(ui); },
            {}};
}
template <auto Handler>
MessageMapEntry UpdateUIRange(UINT first, UINT last) {
    using C = detail::ClassOf<Handler>;
    return {MessageMapEntry::Kind::UpdateUI,
            first,
            last,
            0,
            {},
            [](CCmdTarget* t, CCmdUI* ui) { (static_cast<C*>(t)->*Handler)(ui); },
            {}};
}
template <auto Handler>
MessageMapEntry Notify(int code, UINT first, UINT last) {
    using C = detail::ClassOf<Handler>;
    return {MessageMapEntry::Kind::Notify,
            first,
            last,
            code,
            {},
            {},
            [](CCmdTarget* t, NMHDR* n, LRESULT* r) { (static_cast<C*>(t)->*Handler)(n, r); }};
}
template <auto Handler>
MessageMapEntry Control(int code, UINT id) {
    using C = detail::ClassOf<Handler>;
    return {MessageMapEntry::Kind::ControlCode,
            id,
            id,
            code,
            [](CCmdTarget* t, UINT) { (static_cast<C*>(t)->*Handler)(); },
            {},
            {}};
}

// What OnCmdMsg may carry besides the id: the state object of an update, or a
// notification. With probe set, a handler is only looked for, not run.
struct CmdMsgExtra {
    CCmdUI* ui = nullptr;
    NMHDR* notify = nullptr;
    LRESULT* result = nullptr;
    bool probe = false;
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Looks the command up in this object's message map chain; returns true if handled.
    // nCode is CN_COMMAND, CN_UPDATE_COMMAND_UI, a control notification code (with
    // extra == nullptr), or WM_NOTIFY's code (with extra->notify set).
    virtual bool OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra);

protected:
    virtual const MessageMap* GetMessageMap() const { return nullptr; }
    bool DispatchFromMap(UINT nID, int nCode, CmdMsgExtra* extra);
};

// The state of one command in one place (menu item, toolbar button, status pane), set by
// update handlers. Without an update handler the command is enabled exactly when some
// command handler on the route takes it.
class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    UINT m_nID;
    bool m_bEnableChanged = false;

    virtual void Enable(BOOL on = TRUE) {
        m_enabled = on != 0;
        m_bEnableChanged = true;
    }
    virtual void SetCheck(int check = 1) {
        m_check = check;
        m_checkSet = true;
    }
    virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
    virtual void SetText(const char* text) { m_text = text ? text : ""; }

    // Runs the update through target's route; afterwards Enabled() and Checked() tell.
    void DoUpdate(CCmdTarget* target, bool disableIfNoHandler = true);

    bool Enabled() const { return m_enabled; }
    int Checked() const { return m_check; }
    bool CheckWasSet() const { return m_checkSet; }

private:
    bool m_enabled = true;
    int m_check = 0;
    bool m_checkSet = false;
    std::string m_text;
};
