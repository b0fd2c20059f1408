/*
 * Brings the application up and down and serves its global commands. The constructor registers the
 * resource tables; InitInstance then sets up the font, the settings key, the document template and
 * the main window in that order, and lets the command line decide what opens first. ExitInstance
 * frees the font. The open documents also feed the operand box's history through here.
 */
#include "TavikApp.h"

#include "AboutDlg.h"
#include "ChildFrame.h"
#include "MainFrame.h"

#include "docview/TavikDoc.h"
#include "docview/TavikView.h"
#include "engine/text.h"
#include "framework/ComboBox.h"
#include "resources/resources.h"

#include <QApplication>
#include <QIcon>

// The cast is unchecked, so call this only while a CTavikApp object exists.
CTavikApp& TheApp() { return static_cast<CTavikApp&>(*AfxGetApp()); }

CTavikApp::CTavikApp() {
    SetStringTable(res::StringTable());
    SetAccelerators(&res::Accelerators());
    SetMenuResources([](UINT id) -> const MenuResource& { return res::Menu(id); });
    SetIconResources([](UINT id) -> const IconResource& { return res::Icon(id); });
    // Needs the string table set above.
    m_pszAppName = LoadString(AFX_IDS_APP_TITLE);
}

const MessageMap* CTavikApp::GetMessageMap() const {
    static const MessageMap map{CWinApp::GetMessageMap(),
                                {
                                    Command<&CTavikApp::OnAppAbout>(ID_APP_ABOUT),
                                    Command<&CTavikApp::OnWindowCloseAll>(ID_WINDOW_CLOSE_ALL),
                                    Command<&CWinApp::OnFileNew>(ID_FILE_NEW),
                                    Command<&CWinApp::OnFileOpen>(ID_FILE_OPEN),
                                    Command<&CWinApp::OnFilePrintSetup>(ID_FILE_PRINT_SETUP),
                                }};
    return &map;
}

void CTavikApp::CreateAppFont() {
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = FIXED_PITCH;
    lf.lfFaceName = "Tahoma";
    m_font.CreateFontIndirect(&lf);
}

BOOL CTavikApp::InitInstance() {
    // Name the window class after the desktop entry, so that taskbars tie the windows to it.
    QCoreApplication::setApplicationName(QStringLiteral("org.tavik.Tavik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tavik.Tavik"));
    CreateAppFont();
    Enable3dControls();
    // Comes before anything that reads settings, such as the mapping mode in the main frame's
    // OnCreate.
    SetRegistryKey("Tavik");
    LoadStdProfileSettings(4);
    m_pDocTemplate = new CMultiDocTemplate(IDR_BOARDTYPE, RuntimeClassOf<CTavikDoc>("CTavikDoc"),
                                           RuntimeClassOf<CChildFrame>("CChildFrame"),
                                           RuntimeClassOf<CTavikView>("CTavikView"));
    AddDocTemplate(m_pDocTemplate);
    auto* mainFrame = new CMainFrame;
    // A frame that fails to load has destroyed and deleted itself.
    if (!mainFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return FALSE;
    // Set only after a successful load, so it is not left pointing to a frame that deleted itself.
    m_pMainWnd = mainFrame;
    qApp->setWindowIcon(LoadIcon(IDR_MAINFRAME));
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo)) return FALSE;
    // Shown only after the command line is handled, so a failure there ends the start before this
    // call.
    mainFrame->ShowWindow(m_nCmdShow);
    mainFrame->UpdateWindow();
    return TRUE;
}

int CTavikApp::ExitInstance() {
    m_font.DeleteObject();
    return CWinApp::ExitInstance();
}

// Inserts after the first header, so the document last in the template's order stands first;
// entries of earlier words and titles stay.
void CTavikApp::AddDocumentHistory(CComboBox& combo) {
    if (!m_pDocTemplate) return;
    for (CDocument* d : m_pDocTemplate->Documents()) {
        const auto* doc = dynamic_cast<const CTavikDoc*>(d);
        // A board whose word is 0 gets no entry, nor does a document of another type.
        if (!doc || doc->m_bitboard == 0) continue;
        const std::string entry = doc->MakeHistoryEntry(FormatBitboardHex(doc->m_bitboard));
        // Position 1 is just below the header at 0, so the list must already hold an item;
        // documents A then B give header, B, A.
        if (combo.FindStringExact(-1, entry) == CB_ERR) combo.InsertString(1, entry);
    }
}

void CTavikApp::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

// Relies on InitInstance having set the template.
void CTavikApp::OnWindowCloseAll() { m_pDocTemplate->CloseAllDocuments(FALSE); }
