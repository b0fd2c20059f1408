#include "CmdTarget.h"

bool CCmdTarget::OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra) {
    return DispatchFromMap(nID, nCode, extra);
}

bool CCmdTarget::DispatchFromMap(UINT nID, int nCode, CmdMsgExtra* extra) {
    using Kind = MessageMapEntry::Kind;
    const bool notify = extra && extra->notify;
    const Kind wanted = notify                          ? Kind::Notify
                        : nCode == CN_COMMAND           ? Kind::Command
                        : nCode == CN_UPDATE_COMMAND_UI ? Kind::UpdateUI
                                                        : Kind::ControlCode;
    for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
        for (const MessageMapEntry& e : map->entries) {
            if (e.kind != wanted || nID < e.first || nID > e.last) continue;
            if ((wanted == Kind::Notify || wanted == Kind::ControlCode) && e.code != nCode)
                continue;
            if (extra && extra->probe) return true;
            switch (wanted) {
            case Kind::Command:
            case Kind::ControlCode: e.onCommand(this, nID); break;
            case Kind::UpdateUI: e.onUpdate(this, extra ? extra->ui : nullptr); break;
            case Kind::Notify: e.onNotify(this, extra->notify, extra->result); break;
            }
            return true;
        }
    }
    return false;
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
