#include "Printing.h"

#include "DC.h"
#include "View.h"
#include "Wnd.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

double screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

// The printer that Print Setup changes and later prints use. It lives until the process
// ends, so that no printer outlives the application object in a static destructor.
QPrinter& setupPrinter() {
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

QWidget* ownerWidget(CWnd* owner) {
    return owner && owner->Widget() ? owner->Widget()->window() : nullptr;
}

// Draws the page at screen scale and returns TRUE when the printer could be opened.
BOOL printPage(QPrinter& printer, const PrintJob& job, CPrintInfo* info) {
    if (!job.printPage) return FALSE;
    QPainter painter;
    if (!painter.begin(&printer)) return FALSE;
    const double scale = printer.resolution() / screenDpi();
    const int width = printer.width();
    const int height = printer.height();
    PrintTestHooks::lastPageWidth = width;
    PrintTestHooks::lastPageHeight = height;
    PrintTestHooks::lastScale = scale;
    painter.scale(scale, scale);
    info->m_nCurPage = info->m_nMinPage;
    info->m_rectDraw =
        CRect(0, 0, static_cast<int>(width / scale), static_cast<int>(height / scale));
    {
        CDC dc(&painter, true);
        job.printPage(&dc, info);
    }
    return painter.end() ? TRUE : FALSE;
}

BOOL askAndPrint(QPrinter& printer, const PrintJob& job, CPrintInfo* info) {
    printer.setDocName(QString::fromStdString(job.documentName));
    if (!info->m_bDirect) {
        QPrintDialog dialog(&printer, ownerWidget(job.owner));
        if (dialog.exec() != QDialog::Accepted) return FALSE;
    }
    return printPage(printer, job, info);
}

} // namespace

BOOL PrintToPdf(const PrintJob& job, CPrintInfo* info, const std::string& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(setupPrinter().pageLayout());
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setDocName(QString::fromStdString(job.documentName));
    return printPage(printer, job, info);
}

BOOL RunPrint(const PrintJob& job, CPrintInfo* info) {
    if (PrintTestHooks::enabled) {
        PrintTestHooks::lastPrinterName = info->m_strPrinterName;
        if (PrintTestHooks::cancelDialogs && !info->m_bDirect) return FALSE;
        const std::string& path =
            PrintTestHooks::pdfPath.empty() ? info->m_outputFile : PrintTestHooks::pdfPath;
        return path.empty() ? FALSE : PrintToPdf(job, info, path);
    }
    if (info->m_outputFile.empty() && info->m_strPrinterName.empty())
        return askAndPrint(setupPrinter(), job, info);
    // A print to a named printer or file keeps the set-up printer's page but not its
    // destination.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(setupPrinter().pageLayout());
    if (!info->m_strPrinterName.empty()) {
        printer.setPrinterName(QString::fromStdString(info->m_strPrinterName));
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(info->m_outputFile));
    }
    return askAndPrint(printer, job, info);
}

BOOL RunPrintPreview(const PrintJob& job, CPrintInfo* info) {
    info->m_bPreview = true;
    QPrinter& printer = setupPrinter();
    printer.setDocName(QString::fromStdString(job.documentName));
    QPrintPreviewDialog dialog(&printer, ownerWidget(job.owner));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&job, info](QPrinter* target) { printPage(*target, job, info); });
    if (PrintTestHooks::enabled) {
        PrintTestHooks::previewPagesRendered = 0;
        // Runs inside the dialog's loop, after it has shown (and so rendered) its pages.
        QTimer::singleShot(0, &dialog, [&dialog] {
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            if (preview && preview->pageCount() == 0) preview->updatePreview();
            PrintTestHooks::previewPagesRendered = preview ? preview->pageCount() : 0;
            dialog.accept();
        });
    }
    dialog.exec();
    return TRUE;
}

// Runs the print dialog as the set-up dialog: the user picks the printer and, through its
// properties, the page; nothing is printed.
BOOL RunPrintSetup(CWnd* owner) {
    if (PrintTestHooks::enabled) return PrintTestHooks::cancelDialogs ? FALSE : TRUE;
    QPrintDialog dialog(&setupPrinter(), ownerWidget(owner));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted ? TRUE : FALSE;
}
