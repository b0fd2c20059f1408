#include "CmdTarget.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

namespace {

using Kind = MessageMapEntry::Kind;

struct LookupKey {
    const MessageMap* map;
    Kind kind;
    int code;
    UINT id;
    bool operator==(const LookupKey&) const = default;
};

struct LookupKeyHash {
    std::size_t operator()(const LookupKey& k) const {
        const auto mix = (static_cast<std::uint64_t>(k.id) << 32) ^
                         (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.code)) << 3) ^
                         static_cast<std::uint64_t>(k.kind);
        return std::hash<const void*>()(k.map) ^ std::hash<std::uint64_t>()(mix);
    }
};

// Walks the map chain for the first row that takes the command: the most derived map first,
// and within a map the rows in order.
const MessageMapEntry* searchChain(const MessageMap* chain, Kind wanted, int code, UINT nID) {
    for (const MessageMap* map = chain; map; map = map->base) {
        for (const MessageMapEntry& e : map->entries) {
            if (e.kind != wanted || nID < e.first || nID > e.last) continue;
            if ((wanted == Kind::Notify || wanted == Kind::ControlCode) && e.code != code) continue;
            return &e;
        }
    }
    return nullptr;
}

// Remembers each chain's answer, the row or none: the idle update asks every target on the
// route about every button of every bar many times a second, and the maps are static tables
// that never change once built, so the answer for a command never changes either.
const MessageMapEntry* findEntry(const MessageMap* chain, Kind wanted, int code, UINT nID) {
    static std::unordered_map<LookupKey, const MessageMapEntry*, LookupKeyHash> answers;
    const bool coded = wanted == Kind::Notify || wanted == Kind::ControlCode;
    const LookupKey key{chain, wanted, coded ? code : 0, nID};
    if (auto it = answers.find(key); it != answers.end()) return it->second;
    const MessageMapEntry* found = searchChain(chain, wanted, code, nID);
    answers.emplace(key, found);
    return found;
}

} // namespace

bool CCmdTarget::OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra) {
    return DispatchFromMap(nID, nCode, extra);
}

bool CCmdTarget::DispatchFromMap(UINT nID, int nCode, CmdMsgExtra* extra) {
    const bool notify = extra && extra->notify;
    const Kind wanted = notify                          ? Kind::Notify
                        : nCode == CN_COMMAND           ? Kind::Command
                        : nCode == CN_UPDATE_COMMAND_UI ? Kind::UpdateUI
                                                        : Kind::ControlCode;
    const MessageMap* chain = GetMessageMap();
    if (!chain) return false;
    const MessageMapEntry* e = findEntry(chain, wanted, nCode, nID);
    if (!e) return false;
    if (extra && extra->probe) return true;
    switch (wanted) {
    case Kind::Command:
    case Kind::ControlCode: e->onCommand(this, nID); break;
    case Kind::UpdateUI: e->onUpdate(this, extra ? extra->ui : nullptr); break;
    case Kind::Notify: e->onNotify(this, extra->notify, extra->result); break;
    }
    return true;
}

void CCmdUI::DoUpdate(CCmdTarget* target, bool disableIfNoHandler) {
    if (!target) {
        if (disableIfNoHandler) Enable(FALSE);
        return;
    }
    CmdMsgExtra update;
    update.ui = this;
    target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, &update);
    // An update handler that sets only the check leaves enabling to the command handler.
    if (!disableIfNoHandler || m_bEnableChanged) return;
    CmdMsgExtra probe;
    probe.probe = true;
    Enable(target->OnCmdMsg(m_nID, CN_COMMAND, &probe) ? TRUE : FALSE);
}
