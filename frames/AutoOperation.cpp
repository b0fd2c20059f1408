// When operations run: the binary commands (at once, or once an operand is chosen), the
// drop-down arrows of the bars, and the one window timer that highlights a binary button
// for a moment or repeats a command at the slider's speed.
#include "ChildFrame.h"

#include "framework/MDIFrameWnd.h"

namespace {

constexpr UINT HighlightMs = 320;
constexpr UINT FirstRepeatMs = 50;

} // namespace

void CChildFrame::RunAtOnce(UINT code) {
    PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(code), 0), 0);
    m_nCommand = code;
    if (m_nTimerId != 0) KillTimer(m_nTimerId);
    m_nTimerId = SetTimer(code, HighlightMs);
}

void CChildFrame::RunBinaryCommand(UINT code) {
    if (m_bFixOperand && m_bOperandValid) {
        RunAtOnce(code);
    } else {
        ChooseOperandFor(code);
    }
}

// Runs Assign at once with any valid operand, whatever Fix Operand says.
void CChildFrame::OnBinaryAssign() {
    if (m_bOperandValid) {
        RunAtOnce(ID_OP_ASSIGN);
    } else {
        ChooseOperandFor(ID_OP_ASSIGN);
    }
}

// Leaves the first run to the first tick.
void CChildFrame::StartAutoOperation(UINT command) {
    if (m_nTimerId != 0) KillTimer(m_nTimerId);
    m_bAutoActive = true;
    m_nCommand = command;
    m_nTimerId = SetTimer(command, FirstRepeatMs);
}

void CChildFrame::StopAutoOperation() {
    if (m_nTimerId != 0) KillTimer(m_nTimerId);
    m_nTimerId = 0;
    m_bAutoActive = false;
    m_nLastCommand = m_nCommand;
    m_nCommand = ID_OPERAND_PLACEHOLDER;
}

// Repeats or ends the command that the tick names; a tick of any other command is stale.
// Ending a highlight leaves a command that waits for its operand in place.
void CChildFrame::OnTimer(UINT id) {
    if (id == m_nCommand) {
        KillTimer(m_nTimerId);
        if (m_bAutoActive) {
            PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(m_nCommand), 0), 0);
            m_nTimerId = SetTimer(m_nCommand, RepeatPeriod());
        } else {
            m_nTimerId = 0;
            if (!m_bCommandPending) {
                m_nLastCommand = m_nCommand;
                m_nCommand = ID_OPERAND_PLACEHOLDER;
            }
        }
    }
    CMDIChildWnd::OnTimer(id);
}

void CChildFrame::OnToolbarDropDown(NMHDR* notify, LRESULT*) {
    const UINT command = static_cast<UINT>(reinterpret_cast<NMTOOLBAR*>(notify)->iItem);
    switch (command) {
    case ID_UNARY_NEGATE: PostMessage(WM_COMMAND, MAKEWPARAM(ID_UNARY_NEGATE, 0), 0); break;
    case ID_UNARY_DECREMENT:
    case ID_UNARY_INCREMENT:
    case ID_SHIFT_RIGHT_1:
    case ID_SHIFT_LEFT_1:
    case ID_SHIFT_RIGHT_8:
    case ID_SHIFT_LEFT_8: StartAutoOperation(command); break;
    case ID_BOARD_SET_ALL:
        if (CMDIFrameWnd* main = GetMDIFrame())
            main->PostMessage(WM_COMMAND, MAKEWPARAM(ID_SHOW_CONSTANTS_MENU, 0), 0);
        break;
    case ID_BINARY_ASSIGN:
        PostMessage(WM_COMMAND, MAKEWPARAM(ID_OPERAND_CHOOSE_ASSIGN, 0), 0);
        break;
    default: {
        // With Fix Operand off for the moment, a binary command lets the user choose first.
        const bool fix = m_bFixOperand;
        m_bFixOperand = false;
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
        m_bFixOperand = fix;
        break;
    }
    }
}
