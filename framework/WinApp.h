// The application object: start-up and shut-down, the document templates, the string
// table, the settings store and the recent files (each in its own class), the key path
// and idle-time command updates.
#pragma once

#include "Beep.h" // MessageBeep, which handlers reach through this header
#include "CmdTarget.h"
#include "Profile.h"
#include "RecentFiles.h"
#include "Resources.h"
#include "SignalPipe.h" // CloseMainWindowOnTerminationSignals, which Run installs

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CWnd;
class QApplication;
class QIcon;

struct CCommandLineInfo {
    enum Shell { FileNew, FileOpen, FilePrint, FilePrintTo, FileNothing };
    Shell m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
};

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // Runs the program: InitInstance, then the event loop until the main window closes,
    // then ExitInstance, whose result it returns; when InitInstance fails, the main frame
    // it made is destroyed first. The QApplication must exist, and the document templates
    // are gone when Run returns.
    int Run();

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();

    CWnd* m_pMainWnd = nullptr;
    std::string m_pszAppName;
    std::string m_pszRegistryKey;
    int m_nCmdShow = 1;
    std::vector<std::string> m_arguments;
    // The command line being run by ProcessShellCommand, nullptr otherwise.
    CCommandLineInfo* m_pCmdInfo = nullptr;

    // Settings store: QSettings under (registry key, application name) once
    // SetRegistryKey was called. A value that is not a number reads as 0.
    void SetRegistryKey(const char* company);
    int GetProfileInt(const char* section, const char* entry, int defaultValue);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    std::string GetProfileString(const char* section, const char* entry,
                                 const char* defaultValue = "");
    BOOL WriteProfileString(const char* section, const char* entry, const std::string& value);
    void LoadStdProfileSettings(UINT mruCount = 4);
    // The store under the current registry key and application name.
    CProfile Profile() const;
    void Enable3dControls() {}
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles.Files(); }
    void AddToRecentFileList(const std::string& path);

    // Resources the application hands to the framework.
    void SetStringTable(std::vector<StringRes> strings);
    std::string LoadString(UINT id) const;
    void SetAccelerators(const AcceleratorResource* table) { m_accelerators = table; }
    const AcceleratorResource* Accelerators() const { return m_accelerators; }
    void SetMenuResources(std::function<const MenuResource&(UINT)> menus) {
        m_menus = std::move(menus);
    }
    const MenuResource* FindMenuResource(UINT id) const;
    void SetIconResources(std::function<const IconResource&(UINT)> icons) {
        m_icons = std::move(icons);
    }
    // The icon resource with this number in all its sizes; a null icon if there is none.
    QIcon LoadIcon(UINT id) const;

    void AddDocTemplate(CDocTemplate* tmpl);
    const std::vector<CDocTemplate*>& DocTemplates() const { return m_templates; }
    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    CDocument* OpenDocumentFile(const std::string& path);
    void CloseAllDocuments(BOOL endSession);

    // Standard command handlers (bound by the application's message map).
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();

    // Runs the idle-time updates now (toolbar states); the queue calls it when it drains.
    void OnIdle();
    // Makes the file dialogs answer without showing (tests): the next Open/Save dialog
    // returns this path, or cancels when it is empty.
    static inline std::vector<std::string> s_fileDialogAnswers;
    static std::string AskFileName(bool open, const std::string& suggestion);

protected:
    const MessageMap* GetMessageMap() const override;

private:
    void DeleteDocTemplates();

    std::vector<CDocTemplate*> m_templates;
    std::vector<StringRes> m_strings;
    const AcceleratorResource* m_accelerators = nullptr;
    std::function<const MenuResource&(UINT)> m_menus;
    std::function<const IconResource&(UINT)> m_icons;
    // Icons made once: every window shows the same icon object, so the pixmaps the style
    // derives from it are made once too rather than once per window.
    mutable std::map<UINT, QIcon> m_loadedIcons;
    CRecentFileList m_recentFiles;
};

// The one application object.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
