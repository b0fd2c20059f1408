// The application: the shared text font, the settings store, the one document template,
// the main window and the application-wide commands.
#pragma once

#include "framework/DC.h"
#include "framework/DocTemplate.h"
#include "framework/WinApp.h"

#include <string>
#include <vector>

class CTavikApp : public CWinApp {
public:
    CTavikApp();

    CMultiDocTemplate* m_pDocTemplate = nullptr;
    CFont m_font;

    BOOL InitInstance() override;
    int ExitInstance() override;
    void CreateAppFont();

    // Lists every open document's history entry after the first item of the operand box.
    void AddDocumentHistory(class CComboBox& combo);

    void OnAppAbout();
    void OnWindowCloseAll();

protected:
    const MessageMap* GetMessageMap() const override;
};

CTavikApp& TheApp();
