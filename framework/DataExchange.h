// Dialog data exchange: a dialog's DoDataExchange copies its members to the controls when
// the dialog opens (UpdateData(FALSE)) and back when OK ends it (UpdateData(TRUE)).
#pragma once

#include "WinTypes.h"

#include <string>

class CDialog;
class CWnd;

struct CDataExchange {
    bool m_bSaveAndValidate = false;
    CDialog* m_pDlgWnd = nullptr;
};

// Attaches control to the dialog item id, once: later exchanges find it attached.
void DDX_Control(CDataExchange* pDX, UINT id, CWnd& control);
// Copies value into the control's text, or the control's text into value.
void DDX_Text(CDataExchange* pDX, UINT id, std::string& value);
