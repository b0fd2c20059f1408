// Views: the window inside a frame that shows a document, with drawing through OnDraw,
// update notifications and standard printing.
#pragma once

#include "Wnd.h"

class CDocument;
class CFrameWnd;
class CObject;
struct CCreateContext;

// Printing information handed to the printing overrides.
struct CPrintInfo {
    bool m_bPreview = false;
    bool m_bDirect = false;
    UINT m_nCurPage = 1;
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 1;
    CRect m_rectDraw;
    // Where a print to file writes (tests and headless printing); empty: the printer's default.
    std::string m_outputFile;
    // The printer a print goes to without asking (the command line's print-to); empty:
    // the set-up printer.
    std::string m_strPrinterName;
    bool m_bCanceled = false;
};

class CView : public CWnd {
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);

    virtual BOOL OnPreparePrinting(CPrintInfo*) { return TRUE; }
    virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
    virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
    virtual void OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }
    // Shows the print dialog unless printing is direct or preview; FALSE if cancelled.
    BOOL DoPreparePrinting(CPrintInfo* info);

    // The standard print commands.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // Prints one page through OnPrint into a PDF file (no dialog): the print path that
    // headless use and tests take.
    BOOL PrintToFile(const std::string& path);

    bool OnCmdMsg(UINT nID, int nCode, CmdMsgExtra* extra) override;
    void OnPaint(CDC* dc) override { OnDraw(dc); }
    // A view is drawn from its size, so a new size repaints all of it.
    void OnSize(UINT, int, int) override { Invalidate(TRUE); }
    int OnCreate() override;
    void OnDestroy() override;
    void PostNcDestroy() override { delete this; }

protected:
    const MessageMap* GetMessageMap() const override;
    void printWith(CPrintInfo& info);

    CDocument* m_pDocument = nullptr;
    friend class CDocument;
    friend class CFrameWnd;
};
