/*
 * Turns three class factories and one resource id into a working set of document, frame and view.
 * Opening keeps a fixed order: the document is created and listed, the frame is loaded with a
 * context that names template and document, the content is set up, and last the frame gets its
 * initial update. The list holds plain pointers, and a document takes itself off it in its
 * destructor.
 */
#include "DocTemplate.h"

#include "Document.h"
#include "FrameWnd.h"
#include "MDIChildWnd.h"
#include "MDIFrameWnd.h"
#include "Menu.h"
#include "View.h"
#include "WinApp.h"

#include <algorithm>

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass doc, CRuntimeClass frame,
                           CRuntimeClass view)
    : m_nIDResource(nIDResource), m_docClass(std::move(doc)), m_frameClass(std::move(frame)),
      m_viewClass(std::move(view)) {
    if (CWinApp* app = AfxGetApp()) {
        m_strDocStrings = app->LoadString(nIDResource);
        if (const MenuResource* res = app->FindMenuResource(nIDResource)) {
            m_menu = new CMenu;
            m_menu->LoadMenu(*res);
        }
    }
}

CDocTemplate::~CDocTemplate() {
    // A document may outlive the template; with the pointer cleared, its destructor no longer
    // calls RemoveDocument on a destroyed object.
    for (CDocument* doc : m_docList)
        doc->m_pDocTemplate = nullptr;
    delete m_menu;
}

BOOL CDocTemplate::GetDocString(std::string& out, DocStringIndex index) const {
    std::size_t start = 0;
    // Skips one line feed per index. For "\nWenk\nx" and docName (1), start becomes 1 and end 5,
    // which gives "Wenk". Too few fields return FALSE, and so does an empty field.
    for (int i = 0; i < index; ++i) {
        start = m_strDocStrings.find('\n', start);
        if (start == std::string::npos) {
            out.clear();
            return FALSE;
        }
        ++start;
    }
    const std::size_t end = m_strDocStrings.find('\n', start);
    out = m_strDocStrings.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return !out.empty();
}

void CDocTemplate::AddDocument(CDocument* doc) {
    m_docList.push_back(doc);
    doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), doc), m_docList.end());
    doc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
    auto* doc = static_cast<CDocument*>(m_docClass.CreateObject());
    if (doc) AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
    auto* frame = static_cast<CMDIChildWnd*>(m_frameClass.CreateObject());
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!frame) return nullptr;
    // The new frame has no window yet, so a plain delete is enough here.
    if (!main) {
        delete frame;
        return nullptr;
    }
    CCreateContext context{this, doc, other};
    // A failed load destroys the frame, which deletes itself.
    if (!frame->LoadFrame(m_nIDResource, WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, main,
                          &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
    frame->InitialUpdateFrame(doc, makeVisible);
}

// Untitled documents take the document name and a running number: Wenk1, Wenk2, ...
void CDocTemplate::SetDefaultTitle(CDocument* doc) {
    std::string name;
    if (!GetDocString(name, docName)) name = "Untitled";
    doc->SetTitle(name + std::to_string(++m_nUntitledCount));
}

CDocument* CDocTemplate::OpenDocumentFile(const std::string& path, BOOL makeVisible) {
    CDocument* doc = CreateNewDocument();
    if (!doc) return nullptr;
    // The document lives through the frame's creation even if a view comes and goes.
    doc->m_bAutoDelete = false;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = true;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    // A new document has its title before OnNewDocument runs, so a failure there still uses up a
    // number.
    const bool ok = path.empty() ? (SetDefaultTitle(doc), doc->OnNewDocument() != FALSE)
                                 : doc->OnOpenDocument(path) != FALSE;
    if (!ok) {
        frame->DestroyWindow(); // takes the document with its last view
        return nullptr;
    }
    // Only a successful load gets here, because SetPathName also retitles the document and adds
    // the path to the recent files.
    if (!path.empty()) doc->SetPathName(path);
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // Closing normally deletes the document, which erases it from m_docList, so the loop walks a
    // copy.
    const std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs)
        doc->OnCloseDocument();
}
