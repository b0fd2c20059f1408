// Board input: the mouse focuses and flips squares, the keys move the focus, flip, clear,
// assign and start choosing an operand. Every press stops the document's animations first,
// so that no timer tick overwrites the user's edit.
#include "TavikView.h"

#include "TavikDoc.h"
#include "frames/ChildFrame.h"
#include "resources/ids.h"

void CTavikView::SetFocusSquare(int s) {
    s &= 63;
    if (s == m_nFocusSquare) return;
    InvalidateSquare(m_nFocusSquare);
    m_nFocusSquare = s;
    InvalidateSquare(s);
}

void CTavikView::OnLButtonDown(UINT flags, CPoint point) {
    CView::OnLButtonDown(flags, point);
    GetDocument()->StopAutoOperations();
    if (const int s = HitTestSquare(point); s >= 0) SetFocusSquare(s);
}

// Leaves the stop to the button-down that opens every double-click.
void CTavikView::OnLButtonDblClk(UINT flags, CPoint point) {
    CView::OnLButtonDblClk(flags, point);
    if (const int s = HitTestSquare(point); s >= 0) ToggleSquare(s);
}

// Runs before the accelerators, so that even an accelerator key stops the animations.
BOOL CTavikView::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
        GetDocument()->StopAutoOperations();
        switch (msg->wParam) {
        case VK_RETURN:
            if (CChildFrame* frame = GetChildFrame())
                frame->PostMessage(WM_COMMAND, MAKEWPARAM(ID_BINARY_ASSIGN, 0), 0);
            break;
        case VK_SPACE: ToggleSquare(m_nFocusSquare); break;
        default: break;
        }
    }
    return CView::PreTranslateMessage(msg);
}

// Clears on Delete here, after the accelerators, so that Shift+Delete (Cut) reaches its
// command with the word intact instead of cutting a word that was just cleared.
void CTavikView::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
    GetDocument()->StopAutoOperations();
    switch (vk) {
    case VK_LEFT: SetFocusSquare(m_nFocusSquare - 1); break;
    case VK_UP: SetFocusSquare(m_nFocusSquare + 8); break;
    case VK_RIGHT: SetFocusSquare(m_nFocusSquare + 1); break;
    case VK_DOWN: SetFocusSquare(m_nFocusSquare - 8); break;
    case VK_DELETE: SetBitboard(0); break;
    default: break;
    }
    CView::OnKeyDown(vk, repeat, flags);
}

// Starts choosing an operand for Assign on a digit. Both steps are posted, so the frame
// drops the list down before the operand box receives the digit.
void CTavikView::OnChar(UINT ch, UINT repeat, UINT flags) {
    GetDocument()->StopAutoOperations();
    if (ch >= '0' && ch <= '9') {
        if (CChildFrame* frame = GetChildFrame()) {
            frame->PostMessage(WM_COMMAND, MAKEWPARAM(ID_OPERAND_CHOOSE_ASSIGN, 0), 0);
            frame->ForwardCharToOperandCombo(ch);
        }
        return;
    }
    CView::OnChar(ch, repeat, flags);
}
