// Documents: the data of one or more views, a title and the update of all views.
#pragma once

#include "CmdTarget.h"

#include <string>
#include <vector>

class CView;
class CDocTemplate;

// Root of hint objects passed with UpdateAllViews.
class CObject {
public:
    virtual ~CObject() = default;
};

// The archive handed to Serialize: only its direction is used here.
class CArchive {
public:
    explicit CArchive(bool storing) : m_storing(storing) {}
    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }

private:
    bool m_storing;
};

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(const std::string& path);
    virtual BOOL OnSaveDocument(const std::string& path);
    virtual void Serialize(CArchive&) {}
    virtual void OnCloseDocument();
    // Closes all frames of the document; deletes it when the last view is gone.
    virtual BOOL CanCloseFrame(class CFrameWnd*) { return TRUE; }
    virtual BOOL SaveModified() { return TRUE; }
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified != 0; }

    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title);
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path);

    // Calls OnUpdate of every view but the sender, in the order the views were added.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    const std::vector<CView*>& Views() const { return m_views; }
    void AddView(CView* view);
    void RemoveView(CView* view);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Save (Ctrl+S) and Save As.
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();
    bool OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra) override;

    CDocTemplate* m_pDocTemplate = nullptr;
    bool m_bAutoDelete = true;

protected:
    // Writes the document to the file. Never replaces or truncates an existing file.
    BOOL DoSave(const std::string& path);

    std::string m_strTitle;
    std::string m_strPathName;
    bool m_bModified = false;
    std::vector<CView*> m_views;
};
