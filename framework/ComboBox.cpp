#include "ComboBox.h"

struct CComboBox::Impl {};

CComboBox::CComboBox() : m(std::make_unique<Impl>()) {}
CComboBox::~CComboBox() = default;
BOOL CComboBox::Create(DWORD, const CRect&, CWnd*, UINT) { return FALSE; }
int CComboBox::AddString(const std::string&) { return CB_ERR; }
int CComboBox::InsertString(int, const std::string&) { return CB_ERR; }
int CComboBox::DeleteString(UINT) { return CB_ERR; }
void CComboBox::ResetContent() {}
int CComboBox::FindStringExact(int, const std::string&) const { return CB_ERR; }
int CComboBox::GetCount() const { return 0; }
int CComboBox::GetCurSel() const { return CB_ERR; }
int CComboBox::SetCurSel(int) { return CB_ERR; }
int CComboBox::GetLBText(int, std::string&) const { return CB_ERR; }
std::string CComboBox::GetLBText(int) const { return {}; }
int CComboBox::SetTopIndex(int) { return CB_ERR; }
BOOL CComboBox::GetDroppedState() const { return FALSE; }
BOOL CComboBox::ShowDropDown(BOOL) { return TRUE; }
int CComboBox::SetDroppedWidth(UINT) { return CB_ERR; }
int CComboBox::SetExtendedUI(BOOL) { return CB_OKAY; }
int CComboBox::InitStorage(int, UINT) { return CB_ERR; }
DWORD CComboBox::GetEditSel() const { return 0; }
BOOL CComboBox::SetEditSel(int, int) { return FALSE; }
BOOL CComboBox::LimitText(int) { return TRUE; }
QLineEdit* CComboBox::EditWidget() const { return nullptr; }
QWidget* CComboBox::ListWidget() const { return nullptr; }
LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CWnd::WindowProc(message, wParam, lParam);
}
