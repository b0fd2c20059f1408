#include "ChildFrame.h"

#include "resources/ids.h"

#include "framework/View.h"

const MessageMap* CChildFrame::GetMessageMap() const {
    static const MessageMap map{nullptr, {
        Command<&CChildFrame::OnType<DT_FLOAT>>(ID_TYPE_FLOAT),
        Command<&CChildFrame::OnType<DT_INT64>>(ID_TYPE_INT64),
        Command<&CChildFrame::OnType<DT_SIMD32>>(ID_TYPE_SIMD32),
        Command<&CChildFrame::OnType<DT_SIMD16>>(ID_TYPE_SIMD16),
        Command<&CChildFrame::OnType<DT_SIMD8>>(ID_TYPE_SIMD8),
        UpdateUI<&CChildFrame::OnUpdateType<DT_FLOAT>>(ID_TYPE_FLOAT),
        UpdateUI<&CChildFrame::OnUpdateType<DT_INT64>>(ID_TYPE_INT64),
        UpdateUI<&CChildFrame::OnUpdateType<DT_SIMD32>>(ID_TYPE_SIMD32),
        UpdateUI<&CChildFrame::OnUpdateType<DT_SIMD16>>(ID_TYPE_SIMD16),
        UpdateUI<&CChildFrame::OnUpdateType<DT_SIMD8>>(ID_TYPE_SIMD8),
    }};
    return &map;
}

void CChildFrame::SetDataType(DataType type) {
    m_dataType = type;
    Invalidate(TRUE);
    for (CWnd* child : m_children) child->Invalidate(TRUE);
}

void CChildFrame::SetOperandFromText(const std::string&) {}
void CChildFrame::ForwardCharToOperandCombo(UINT) {}
void CChildFrame::DropDownOperandList() {}
void CChildFrame::ChooseOperandFor(UINT) {}
void CChildFrame::FillOperandList() {}
void CChildFrame::AddDocumentHistory() {}
void CChildFrame::AddFenEntry(const std::string&) {}
void CChildFrame::StopAutoOperation() {}

BOOL CChildFrame::OnCommand(WPARAM wParam, LPARAM lParam) { return CMDIChildWnd::OnCommand(wParam, lParam); }
BOOL CChildFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CMDIChildWnd::OnNotify(wParam, lParam, result);
}
