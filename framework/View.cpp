/*
 * Ties a window to its document and turns the standard print commands into print jobs. Commands
 * reach the view's own table first and then the document, while update notifications simply
 * repaint the window. The three print commands differ only in the CPrintInfo they fill before
 * printWith builds the job and picks preview or printer. The job calls back into OnPrint for its
 * pages, so a derived view prints through the same override on every path.
 */
#include "View.h"

#include "DC.h"
#include "Document.h"
#include "FrameWnd.h"
#include "Printing.h"
#include "WinApp.h"

CView::CView() = default;

CView::~CView() {
    // Takes the view off the document's list, which would otherwise keep a pointer to a deleted
    // view.
    if (m_pDocument) m_pDocument->RemoveView(this);
}

int CView::OnCreate() { return 0; }

void CView::OnDestroy() {
    // Clears the frame's pointer only if it names this view; another view that is active stays so.
    if (CFrameWnd* frame = GetParentFrame())
        if (frame->m_pActiveView == this) frame->m_pActiveView = nullptr;
}

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL, CView*, CView*) {}

const MessageMap* CView::GetMessageMap() const {
    // Built on the first call and shared by all views, which works because the entries name member
    // functions and not objects.
    static const MessageMap map{nullptr,
                                {
                                    Command<&CView::OnFilePrint>(ID_FILE_PRINT),
                                    Command<&CView::OnFilePrintDirect>(ID_FILE_PRINT_DIRECT),
                                    Command<&CView::OnFilePrintPreview>(ID_FILE_PRINT_PREVIEW),
                                }};
    return &map;
}

// The view's own table first, then its document's.
bool CView::OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra) {
    if (CWnd::OnCmdMsg(nID, nCode, extra)) return true;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, extra);
}

BOOL CView::DoPreparePrinting(CPrintInfo*) { return TRUE; }

void CView::printWith(CPrintInfo& info) {
    PrintJob job;
    GetClientRect(&job.sourceRect);
    job.owner = this;
    job.documentName = m_pDocument ? m_pDocument->GetTitle() : std::string();
    // The callback holds this view's bare pointer, so the view must outlive the job.
    job.printPage = [this](CDC* dc, CPrintInfo* pi) { OnPrint(dc, pi); };
    // A refusal ends here, before anything is printed or previewed. The override gets the same
    // info that is used below, so its changes, even to m_bPreview, take effect.
    if (!OnPreparePrinting(&info)) return;
    if (info.m_bPreview) {
        RunPrintPreview(job, &info);
    } else {
        RunPrint(job, &info);
    }
}

void CView::OnFilePrint() {
    CPrintInfo info;
    printWith(info);
}

// Prints without a dialog; while the command line's print-to runs, to the printer it names.
void CView::OnFilePrintDirect() {
    CPrintInfo info;
    info.m_bDirect = true;
    // m_pCmdInfo is set only while ProcessShellCommand sends the print command. At other times the
    // printer name stays empty, which means the set-up printer.
    if (const CWinApp* app = AfxGetApp();
        app && app->m_pCmdInfo && app->m_pCmdInfo->m_nShellCommand == CCommandLineInfo::FilePrintTo)
        info.m_strPrinterName = app->m_pCmdInfo->m_strPrinterName;
    printWith(info);
}

void CView::OnFilePrintPreview() {
    CPrintInfo info;
    info.m_bPreview = true;
    printWith(info);
}

BOOL CView::PrintToFile(const std::string& path) {
    // OnPreparePrinting is not asked on this path, so the page range keeps its defaults, from page
    // 1 to page 1.
    CPrintInfo info;
    info.m_bDirect = true;
    PrintJob job;
    GetClientRect(&job.sourceRect);
    job.owner = this;
    job.documentName = m_pDocument ? m_pDocument->GetTitle() : std::string();
    job.printPage = [this](CDC* dc, CPrintInfo* pi) { OnPrint(dc, pi); };
    return PrintToPdf(job, &info, path);
}
