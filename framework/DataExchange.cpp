/*
 * Forwards each exchange to the dialog held by pDX, which looks the control up by id; without a
 * dialog, value stays unchanged.
 */
#include "DataExchange.h"

#include "Dialog.h"

void DDX_Control(CDataExchange* pDX, UINT id, CWnd& control) {
    if (pDX && pDX->m_pDlgWnd) pDX->m_pDlgWnd->AttachDlgItem(id, control);
}

void DDX_Text(CDataExchange* pDX, UINT id, std::string& value) {
    if (!pDX || !pDX->m_pDlgWnd) return;
    if (pDX->m_bSaveAndValidate)
        value = pDX->m_pDlgWnd->GetDlgItemText(id);
    else
        pDX->m_pDlgWnd->SetDlgItemText(id, value);
}
