/*
 * Prints, previews and sets up the printer through a table of functions obtained from a shared
 * library, which is loaded on first use. An entry point packs the job into a request, and the
 * library calls back into drawPage, which scales the painter, fills in the print info and runs the
 * job's own drawing function. The request points to a Page on the entry point's stack, so it is
 * valid only until the library call returns. With the test hooks enabled, printing goes to a PDF
 * path or fails, and set-up is answered without loading the library.
 */
#include "Printing.h"

#include "DC.h"
#include "PrintModule.h"
#include "View.h"
#include "Wnd.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Falls back to 96 without a screen, which also gives drawPage a usable divisor.
double screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

QWidget* ownerWidget(CWnd* owner) {
    return owner && owner->Widget() ? owner->Widget()->window() : nullptr;
}

// The module's file: for a program in the build tree the one built there, else the one
// installed beside the program (under the same prefix), never one found on a search path
// that others could put a file on.
std::filesystem::path modulePath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path build(TAVIK_BUILD_DIR);
    if (!error) {
        // Compares whole path components, not characters: a build directory /w/build matches
        // /w/build/bin/app but not /w/build2/app. Reaching the end of build means that the program
        // lies below it.
        const auto [end, inside] =
            std::mismatch(build.begin(), build.end(), program.begin(), program.end());
        if (end == build.end()) return TAVIK_PRINT_MODULE_BUILT;
    }
    // Drops the file name and then its directory, so /opt/x/bin/app gives the prefix /opt/x.
    return program.parent_path().parent_path() / TAVIK_PRINT_MODULE_INSTALLED;
}

// Loads the module on the first print and keeps it to the end of the process (the set-up
// printer lives in it); nullptr, said once, when it cannot be loaded.
const PrintModuleApi* printModule() {
    // The static keeps a failure too: after a nullptr, later calls return it at once without
    // another load attempt.
    static const PrintModuleApi* const api = []() -> const PrintModuleApi* {
        const std::filesystem::path path = modulePath();
        // RTLD_NOW makes an unresolved symbol fail here, where it is reported, and not in the
        // middle of a print.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::fprintf(stderr, "tavik: cannot print: %s\n", dlerror());
            return nullptr;
        }
        using Entry = const PrintModuleApi* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, "TavikPrintModule"));
        const PrintModuleApi* found = entry ? entry() : nullptr;
        if (!found || found->version != PrintModuleVersion) {
            std::fprintf(stderr, "tavik: cannot print: %s is not this program's print module\n",
                         path.c_str());
            return nullptr;
        }
        return found;
    }();
    return api;
}

// Holds the job by reference, so the caller's job must outlive the library call.
struct Page {
    const PrintJob& job;
    CPrintInfo* info;
};

// Draws the page at screen scale.
void drawPage(void* context, QPainter& painter, int width, int height, int resolution) {
    const Page& page = *static_cast<const Page*>(context);
    // At 1200 dpi on a 96 dpi screen the scale is 12.5, so a printable width of 9600 device pixels
    // becomes 768 units in m_rectDraw.
    const double scale = resolution / screenDpi();
    PrintTestHooks::lastPageWidth = width;
    PrintTestHooks::lastPageHeight = height;
    PrintTestHooks::lastScale = scale;
    painter.scale(scale, scale);
    CPrintInfo* info = page.info;
    info->m_nCurPage = info->m_nMinPage;
    info->m_rectDraw =
        CRect(0, 0, static_cast<int>(width / scale), static_cast<int>(height / scale));
    CDC dc(&painter, true);
    page.job.printPage(&dc, info);
}

PrintModuleRequest request(const PrintJob& job, Page& page) {
    PrintModuleRequest r;
    // drawPage calls printPage unchecked, so it is installed only when the job has one.
    if (job.printPage) {
        r.draw = drawPage;
        r.context = &page;
    }
    r.documentName = job.documentName;
    r.owner = ownerWidget(job.owner);
    r.direct = page.info->m_bDirect;
    return r;
}

} // namespace

BOOL PrintToPdf(const PrintJob& job, CPrintInfo* info, const std::string& path) {
    const PrintModuleApi* module = printModule();
    if (!module) return FALSE;
    Page page{job, info};
    PrintModuleRequest r = request(job, page);
    r.outputFile = path;
    return module->printToPdf(r) ? TRUE : FALSE;
}

BOOL RunPrint(const PrintJob& job, CPrintInfo* info) {
    if (PrintTestHooks::enabled) {
        PrintTestHooks::lastPrinterName = info->m_strPrinterName;
        if (PrintTestHooks::cancelDialogs && !info->m_bDirect) return FALSE;
        // The hook's path wins over the job's own output file; when both are empty, the print
        // fails.
        const std::string& path =
            PrintTestHooks::pdfPath.empty() ? info->m_outputFile : PrintTestHooks::pdfPath;
        return path.empty() ? FALSE : PrintToPdf(job, info, path);
    }
    const PrintModuleApi* module = printModule();
    if (!module) return FALSE;
    Page page{job, info};
    PrintModuleRequest r = request(job, page);
    r.printerName = info->m_strPrinterName;
    r.outputFile = info->m_outputFile;
    return module->print(r) ? TRUE : FALSE;
}

BOOL RunPrintPreview(const PrintJob& job, CPrintInfo* info) {
    // Set before the library is loaded, so it stays true even when FALSE is returned.
    info->m_bPreview = true;
    const PrintModuleApi* module = printModule();
    if (!module) return FALSE;
    Page page{job, info};
    PrintModuleRequest r = request(job, page);
    r.closePreview = PrintTestHooks::enabled;
    if (PrintTestHooks::enabled) PrintTestHooks::previewPagesRendered = 0;
    const int rendered = module->preview(r);
    if (PrintTestHooks::enabled) PrintTestHooks::previewPagesRendered = rendered;
    // TRUE means that the preview ran, even if it rendered 0 pages.
    return TRUE;
}

BOOL RunPrintSetup(CWnd* owner) {
    if (PrintTestHooks::enabled) return PrintTestHooks::cancelDialogs ? FALSE : TRUE;
    const PrintModuleApi* module = printModule();
    return module && module->setup(ownerWidget(owner)) ? TRUE : FALSE;
}
