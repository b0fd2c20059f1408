// Printing on Qt Print Support: the print dialog, direct printing, print preview and
// printing to a PDF file, all drawing one page through a callback with a device context.
// The page is drawn at screen scale: the painter is scaled by printer resolution over
// screen resolution, so pixel-sized fonts keep their size on paper.
#pragma once

#include "WinTypes.h"

#include <functional>
#include <string>

class CDC;
class CWnd;
struct CPrintInfo;

using PrintPageFn = std::function<void(CDC* dc, CPrintInfo* info)>;

struct PrintJob {
    PrintPageFn printPage;    // draws one page
    CRect sourceRect;         // the area the page is laid out on (the view's client rect)
    CWnd* owner = nullptr;    // parent of any dialog
    std::string documentName; // the job's title
};

// Asks with the print dialog (unless direct), then prints. FALSE if cancelled or failed.
BOOL RunPrint(const PrintJob& job, CPrintInfo* info);
// Opens the print preview window modally; returns when it closes.
BOOL RunPrintPreview(const PrintJob& job, CPrintInfo* info);
// Prints without any dialog into a PDF file; TRUE on success.
BOOL PrintToPdf(const PrintJob& job, CPrintInfo* info, const std::string& path);
// The printer set-up dialog (printer and page); remembers the choice for the next print.
BOOL RunPrintSetup(CWnd* owner);

// Tests: make dialogs answer without showing. With a non-empty path the print dialog is
// skipped and the job prints to that PDF file; the preview window is closed as soon as it
// has rendered its pages, and the number of rendered pages is kept.
struct PrintTestHooks {
    static inline bool enabled = false;
    static inline std::string pdfPath;
    static inline int previewPagesRendered = 0;
    static inline bool cancelDialogs = false;
    // The printer that the last print was addressed to ("" for the set-up printer).
    static inline std::string lastPrinterName;
    // The last page drawn: its printable size in device pixels and the painter's scale.
    static inline int lastPageWidth = 0;
    static inline int lastPageHeight = 0;
    static inline double lastScale = 0.0;
};
