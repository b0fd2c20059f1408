// Document templates: what creates a document, its frame and its view, and names new
// documents from the template string ("\nWenk\n..." names them Wenk1, Wenk2, ...).
#pragma once

#include "WinTypes.h"

#include <functional>
#include <string>
#include <vector>

class CDocument;
class CFrameWnd;
class CMDIChildWnd;
class CMDIFrameWnd;
class CMenu;
class CView;

// Factories stand in for run-time classes.
struct CRuntimeClass {
    const char* m_lpszClassName;
    std::function<void*()> m_pfnCreateObject;
    void* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
};

template <typename T>
CRuntimeClass RuntimeClassOf(const char* name) {
    return {name, [] { return static_cast<void*>(new T); }};
}

class CDocTemplate {
public:
    // The template string's fields, split at '\n': window title, document name, new-file
    // name, filter, extension, registry type, type name.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };

    CDocTemplate(UINT nIDResource, CRuntimeClass doc, CRuntimeClass frame, CRuntimeClass view);
    virtual ~CDocTemplate();

    BOOL GetDocString(std::string& out, DocStringIndex index) const;
    UINT GetResourceId() const { return m_nIDResource; }
    // The menu shown in the main frame while one of this template's frames is active.
    CMenu* Menu() const { return m_menu; }

    virtual CDocument* OpenDocumentFile(const std::string& path, BOOL makeVisible = TRUE);
    CDocument* CreateNewDocument();
    CView* CreateViewObject() const { return static_cast<CView*>(m_viewClass.CreateObject()); }
    CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
    virtual void SetDefaultTitle(CDocument* doc);
    void CloseAllDocuments(BOOL endSession);

    const std::vector<CDocument*>& Documents() const { return m_docList; }
    void AddDocument(CDocument* doc);
    void RemoveDocument(CDocument* doc);

protected:
    UINT m_nIDResource;
    CRuntimeClass m_docClass, m_frameClass, m_viewClass;
    std::string m_strDocStrings;
    std::vector<CDocument*> m_docList;
    UINT m_nUntitledCount = 0;
    CMenu* m_menu = nullptr;
};

using CMultiDocTemplate = CDocTemplate;
