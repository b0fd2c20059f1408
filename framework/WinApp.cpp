#include "WinApp.h"

#include "Accelerators.h"
#include "DocTemplate.h"
#include "Document.h"
#include "FrameWnd.h"
#include "IdleTime.h"
#include "LazyStandardIcons.h"
#include "LockKeys.h"
#include "MessageQueue.h"
#include "Printing.h"
#include "Profile.h"
#include "ScaledImages.h"
#include "View.h"
#include "Wnd.h"

#include <QApplication>
#include <QFileDialog>
#include <QIcon>

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName ? appName : "") { g_app = this; }

CWinApp::~CWinApp() {
    DeleteDocTemplates();
    if (g_app == this) g_app = nullptr;
}

// Deletes the templates with their menus. Run calls it before it returns, because the
// static application object outlives the QApplication, and no Qt object may.
void CWinApp::DeleteDocTemplates() {
    for (CDocTemplate* t : m_templates)
        delete t;
    m_templates.clear();
}

const MessageMap* CWinApp::GetMessageMap() const {
    static const MessageMap map{nullptr,
                                {
                                    Command<&CWinApp::OnAppExit>(ID_APP_EXIT),
                                }};
    return &map;
}

int CWinApp::Run() {
    // Keeps the menu bar in the window: a menu bar exported to the desktop asks the session
    // bus whether a global menu is there, and a bus that accepts and never answers would
    // hold the main window back for the bus's whole timeout.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    InstallLazyStandardIcons();
    InstallKeyPath();
    // Idle time: when the event loop is about to wait, toolbars show their commands' state.
    std::unique_ptr<QObject> idle = WatchIdleTime([this] { OnIdle(); });
    if (InitInstance()) {
        // Installed only now: until the event loop reads the pipe, a termination signal
        // keeps its default action and ends the start-up at once.
        CloseMainWindowOnTerminationSignals();
        QApplication::exec();
    } else if (m_pMainWnd) {
        // A main frame that exists is destroyed as on a normal exit, so what it stores
        // when it goes (the settings) is kept.
        m_pMainWnd->DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const int code = ExitInstance();
    idle.reset();
    DeleteDocTemplates();
    return code;
}

int CWinApp::ExitInstance() {
    if (!m_pszRegistryKey.empty()) m_recentFiles.Store(Profile());
    return 0;
}

void CWinApp::OnIdle() {
    RefreshLockKeysAtIdle();
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame && frame->GetSafeHwnd())
        frame->OnIdleUpdateCmdUI();
}

void CWinApp::SetRegistryKey(const char* company) {
    m_pszRegistryKey = company ? company : "";
    if (m_pszAppName.empty()) m_pszAppName = LoadString(AFX_IDS_APP_TITLE);
}

CProfile CWinApp::Profile() const { return CProfile(m_pszRegistryKey, m_pszAppName); }

int CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) {
    return Profile().GetInt(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
    return Profile().WriteInt(section, entry, value);
}

std::string CWinApp::GetProfileString(const char* section, const char* entry,
                                      const char* defaultValue) {
    return Profile().GetString(section, entry, defaultValue);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const std::string& value) {
    return Profile().WriteString(section, entry, value);
}

void CWinApp::LoadStdProfileSettings(UINT mruCount) { m_recentFiles.Load(Profile(), mruCount); }

void CWinApp::AddToRecentFileList(const std::string& path) { m_recentFiles.Add(path); }

void CWinApp::SetStringTable(std::vector<StringRes> strings) { m_strings = std::move(strings); }

std::string CWinApp::LoadString(UINT id) const {
    for (const StringRes& s : m_strings)
        if (s.id == id) return s.text;
    return {};
}

const MenuResource* CWinApp::FindMenuResource(UINT id) const {
    if (!m_menus) return nullptr;
    const MenuResource& res = m_menus(id);
    return res.popups.empty() ? nullptr : &res;
}

QIcon CWinApp::LoadIcon(UINT id) const {
    if (const auto it = m_loadedIcons.find(id); it != m_loadedIcons.end()) return it->second;
    QIcon icon;
    if (m_icons) {
        std::vector<QString> paths;
        for (const std::string& path : m_icons(id).imagePaths)
            paths.push_back(QString::fromStdString(path));
        // The files are read when a picture is first drawn; most screens need only one.
        icon = ImageFilesIcon(std::move(paths));
    }
    m_loadedIcons.emplace(id, icon);
    return icon;
}

void CWinApp::AddDocTemplate(CDocTemplate* tmpl) { m_templates.push_back(tmpl); }

// Reads the arguments as the standard command line: a file name opens it, /p prints it,
// /pt prints it to a named printer, nothing makes a new document.
void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    info = CCommandLineInfo();
    bool print = false, printTo = false;
    std::vector<std::string> names;
    for (const std::string& arg : m_arguments) {
        if (arg == "/p" || arg == "-p") {
            print = true;
        } else if (arg == "/pt" || arg == "-pt") {
            printTo = true;
        } else if (!arg.empty() && arg[0] != '-' && arg[0] != '/') {
            names.push_back(arg);
        } else if (!arg.empty() && arg[0] == '/' && arg.size() > 1 &&
                   arg.find('/', 1) != std::string::npos) {
            names.push_back(arg); // an absolute path
        }
    }
    if (names.empty()) return;
    info.m_strFileName = names[0];
    info.m_nShellCommand = printTo ? CCommandLineInfo::FilePrintTo
                           : print ? CCommandLineInfo::FilePrint
                                   : CCommandLineInfo::FileOpen;
    if (printTo && names.size() > 1) info.m_strPrinterName = names[1];
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return !m_templates.empty() && !m_templates.front()->Documents().empty();
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        CDocument* doc = OpenDocumentFile(info.m_strFileName);
        if (!doc || doc->Views().empty()) return FALSE;
        m_pCmdInfo = &info;
        doc->Views().front()->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT_DIRECT, 0));
        m_pCmdInfo = nullptr;
        return FALSE; // printing from the command line ends the program
    }
    default: return TRUE;
    }
}

CDocument* CWinApp::OpenDocumentFile(const std::string& path) {
    if (m_templates.empty()) return nullptr;
    return m_templates.front()->OpenDocumentFile(path, TRUE);
}

void CWinApp::CloseAllDocuments(BOOL endSession) {
    for (CDocTemplate* t : m_templates)
        t->CloseAllDocuments(endSession);
}

void CWinApp::OnFileNew() {
    if (!m_templates.empty()) m_templates.front()->OpenDocumentFile("", TRUE);
}

void CWinApp::OnFileOpen() {
    const std::string path = AskFileName(true, "");
    if (!path.empty()) OpenDocumentFile(path);
}

void CWinApp::OnFilePrintSetup() { RunPrintSetup(m_pMainWnd); }

void CWinApp::OnAppExit() {
    if (m_pMainWnd) m_pMainWnd->PostMessage(WM_CLOSE);
}

std::string CWinApp::AskFileName(bool open, const std::string& suggestion) {
    if (!s_fileDialogAnswers.empty()) {
        std::string answer = s_fileDialogAnswers.front();
        s_fileDialogAnswers.erase(s_fileDialogAnswers.begin());
        return answer;
    }
    QWidget* parent = AfxGetMainWnd() ? AfxGetMainWnd()->Widget() : nullptr;
    const QString path = open ? QFileDialog::getOpenFileName(parent, QStringLiteral("Open"))
                              : QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"),
                                                             QString::fromStdString(suggestion));
    return path.toStdString();
}
