// The About box: version, and a fixed description in a read-only, scrollable edit.
#pragma once

#include "framework/Dialog.h"
#include "framework/Edit.h"

#include <string>

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

    CEdit m_wndAboutText;
    std::string m_strAboutText;

    BOOL OnInitDialog() override;

    // The lines of the description, each shown followed by "\r\n".
    static const char* const AboutLines[23];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
