#include "WinApp.h"

#include "Accelerators.h"
#include "DocTemplate.h"
#include "Document.h"
#include "FrameWnd.h"
#include "IdleTime.h"
#include "LockKeys.h"
#include "MessageQueue.h"
#include "Printing.h"
#include "View.h"
#include "Wnd.h"

#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QSettings>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace {

CWinApp* g_app = nullptr;

QString key(const char* section, const char* entry) {
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(entry);
}

// Tells whether the settings already hold the text that storing a value would leave, so
// that storing it again would only cost a lock file, a rewrite and a disk sync. A value
// read from the file is a string; one this process stored is still the integer it was.
bool holdsText(const QSettings& settings, const QString& k, const QString& text) {
    const QVariant stored = settings.value(k);
    const int type = stored.typeId();
    return (type == QMetaType::QString || type == QMetaType::Int) && stored.toString() == text;
}

const QString RecentFileGroup = QStringLiteral("Recent File List");

QString recentFileKey(std::size_t i) {
    return RecentFileGroup + QStringLiteral("/File%1").arg(i + 1);
}

// Tells whether the recent file list holds exactly File1..FileN with these paths.
bool holdsRecentFiles(QSettings& settings, const std::vector<QString>& paths) {
    if (settings.contains(RecentFileGroup)) return false;
    settings.beginGroup(RecentFileGroup);
    const auto count = static_cast<std::size_t>(settings.allKeys().size());
    settings.endGroup();
    if (count != paths.size()) return false;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!holdsText(settings, recentFileKey(i), paths[i])) return false;
    return true;
}

int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

void CloseMainWindowOnTerminationSignals() {
    if (g_signalPipe[0] >= 0 || ::pipe(g_signalPipe) != 0) return;
    ::fcntl(g_signalPipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte;
        [[maybe_unused]] const auto got = ::read(g_signalPipe[0], &byte, 1);
        if (CWnd* main = AfxGetMainWnd()) {
            main->PostMessage(WM_CLOSE);
        } else {
            QApplication::quit();
        }
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaction(sig, &action, nullptr);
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
    InstallKeyPath();
    CloseMainWindowOnTerminationSignals();
    // Idle time: when the event loop is about to wait, toolbars show their commands' state.
    std::unique_ptr<QObject> idle = WatchIdleTime([this] { OnIdle(); });
    if (InitInstance()) {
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
    if (m_mruCount > 0 && !m_pszRegistryKey.empty()) {
        QSettings settings(QString::fromStdString(m_pszRegistryKey),
                           QString::fromStdString(m_pszAppName));
        std::vector<QString> paths;
        for (std::size_t i = 0; i < m_recentFiles.size() && i < m_mruCount; ++i)
            paths.push_back(QString::fromStdString(m_recentFiles[i]));
        if (!holdsRecentFiles(settings, paths)) {
            settings.remove(RecentFileGroup);
            for (std::size_t i = 0; i < paths.size(); ++i)
                settings.setValue(recentFileKey(i), paths[i]);
        }
    }
    return 0;
}

void CWinApp::OnIdle() {
    RefreshLockKeys();
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame && frame->GetSafeHwnd())
        frame->OnIdleUpdateCmdUI();
}

void CWinApp::SetRegistryKey(const char* company) {
    m_pszRegistryKey = company ? company : "";
    if (m_pszAppName.empty()) m_pszAppName = LoadString(AFX_IDS_APP_TITLE);
}

int CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) {
    QSettings settings(QString::fromStdString(m_pszRegistryKey),
                       QString::fromStdString(m_pszAppName));
    const QVariant value = settings.value(key(section, entry));
    if (!value.isValid()) return defaultValue;
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok ? n : 0;
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
    QSettings settings(QString::fromStdString(m_pszRegistryKey),
                       QString::fromStdString(m_pszAppName));
    if (holdsText(settings, key(section, entry), QString::number(value)))
        return settings.status() == QSettings::NoError;
    settings.setValue(key(section, entry), value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

std::string CWinApp::GetProfileString(const char* section, const char* entry,
                                      const char* defaultValue) {
    QSettings settings(QString::fromStdString(m_pszRegistryKey),
                       QString::fromStdString(m_pszAppName));
    return settings
        .value(key(section, entry), QString::fromLatin1(defaultValue ? defaultValue : ""))
        .toString()
        .toStdString();
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const std::string& value) {
    QSettings settings(QString::fromStdString(m_pszRegistryKey),
                       QString::fromStdString(m_pszAppName));
    const QString text = QString::fromStdString(value);
    if (holdsText(settings, key(section, entry), text))
        return settings.status() == QSettings::NoError;
    settings.setValue(key(section, entry), text);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void CWinApp::LoadStdProfileSettings(UINT mruCount) {
    m_mruCount = mruCount;
    m_recentFiles.clear();
    for (UINT i = 0; i < mruCount; ++i) {
        const std::string entry = "File" + std::to_string(i + 1);
        const std::string path = GetProfileString("Recent File List", entry.c_str());
        if (!path.empty()) m_recentFiles.push_back(path);
    }
}

void CWinApp::AddToRecentFileList(const std::string& path) {
    if (m_mruCount == 0 || path.empty()) return;
    m_recentFiles.erase(std::remove(m_recentFiles.begin(), m_recentFiles.end(), path),
                        m_recentFiles.end());
    m_recentFiles.insert(m_recentFiles.begin(), path);
    if (m_recentFiles.size() > m_mruCount) m_recentFiles.resize(m_mruCount);
}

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
    if (m_icons)
        for (const std::string& path : m_icons(id).imagePaths)
            icon.addFile(QString::fromStdString(path));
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
