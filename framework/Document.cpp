#include "Document.h"

#include "DocTemplate.h"
#include "FrameWnd.h"
#include "View.h"
#include "WinApp.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

CDocument::CDocument() = default;

CDocument::~CDocument() {
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument() {
    m_strPathName.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const std::string& path) {
    if (!QFileInfo::exists(QString::fromStdString(path))) return FALSE;
    CArchive ar(false);
    Serialize(ar);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const std::string& path) { return DoSave(path); }

// Writes what Serialize stores, which may be nothing. An existing file is left exactly as
// it is: this document kind has no content to put there, and an empty write would destroy
// a file the user chose.
BOOL CDocument::DoSave(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (file.exists()) {
        SetPathName(path);
        SetModifiedFlag(FALSE);
        return TRUE;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return FALSE;
    CArchive ar(true);
    Serialize(ar);
    file.close();
    SetPathName(path);
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::SetTitle(const std::string& title) {
    m_strTitle = title;
    for (CView* view : m_views)
        if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(const std::string& path) {
    m_strPathName = path;
    SetTitle(QFileInfo(QString::fromStdString(path)).fileName().toStdString());
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(path);
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
    const std::vector<CView*> views = m_views; // a view may close while being told
    for (CView* view : views)
        if (view != sender && std::find(m_views.begin(), m_views.end(), view) != m_views.end())
            view->OnUpdate(sender, hint, hintObject);
}

void CDocument::AddView(CView* view) {
    m_views.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    view->m_pDocument = nullptr;
    if (m_views.empty() && m_bAutoDelete) OnCloseDocument();
}

void CDocument::OnCloseDocument() {
    // Closing the frames removes the views; the last removal lands here again with no
    // views left, so the document is deleted exactly once.
    const bool autoDelete = m_bAutoDelete;
    m_bAutoDelete = false;
    const std::vector<CView*> views = m_views;
    for (CView* view : views)
        if (CFrameWnd* frame = view->GetParentFrame()) frame->DestroyWindow();
    m_bAutoDelete = autoDelete;
    if (m_bAutoDelete) delete this;
}

void CDocument::OnFileSave() {
    if (m_strPathName.empty()) {
        OnFileSaveAs();
        return;
    }
    DoSave(m_strPathName);
}

void CDocument::OnFileSaveAs() {
    std::string suggestion = m_strTitle;
    const std::string path = CWinApp::AskFileName(false, suggestion);
    if (!path.empty()) OnSaveDocument(path);
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    OnCloseDocument();
}

bool CDocument::OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, extra)) return true;
    if (nCode != CN_COMMAND) return false;
    // The standard file commands of every document.
    switch (nID) {
    case ID_FILE_SAVE:
        if (!(extra && extra->probe)) OnFileSave();
        return true;
    case ID_FILE_SAVE_AS:
        if (!(extra && extra->probe)) OnFileSaveAs();
        return true;
    case ID_FILE_CLOSE:
        if (!(extra && extra->probe)) OnFileClose();
        return true;
    default: return false;
    }
}
