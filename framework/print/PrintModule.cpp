// The print module: the printers and the print, preview and set-up dialogs of Qt Print
// Support behind the calls of PrintModule.h.
#include "framework/PrintModule.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

namespace {

// The printer that Print Setup changes and later prints use. It lives until the process
// ends, so that no printer outlives the application object in a static destructor.
QPrinter& setupPrinter() {
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

bool printPage(QPrinter& printer, const PrintModuleRequest& request) {
    if (!request.draw) return false;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    request.draw(request.context, painter, printer.width(), printer.height(), printer.resolution());
    return painter.end();
}

bool askAndPrint(QPrinter& printer, const PrintModuleRequest& request) {
    printer.setDocName(QString::fromStdString(request.documentName));
    if (!request.direct) {
        QPrintDialog dialog(&printer, request.owner);
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    return printPage(printer, request);
}

bool printToPdf(const PrintModuleRequest& request) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(setupPrinter().pageLayout());
    printer.setOutputFileName(QString::fromStdString(request.outputFile));
    printer.setDocName(QString::fromStdString(request.documentName));
    return printPage(printer, request);
}

bool print(const PrintModuleRequest& request) {
    if (request.outputFile.empty() && request.printerName.empty())
        return askAndPrint(setupPrinter(), request);
    // A print to a named printer or file keeps the set-up printer's page but not its
    // destination.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(setupPrinter().pageLayout());
    if (!request.printerName.empty()) {
        printer.setPrinterName(QString::fromStdString(request.printerName));
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(request.outputFile));
    }
    return askAndPrint(printer, request);
}

int preview(const PrintModuleRequest& request) {
    QPrinter& printer = setupPrinter();
    printer.setDocName(QString::fromStdString(request.documentName));
    QPrintPreviewDialog dialog(&printer, request.owner);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&request](QPrinter* target) { printPage(*target, request); });
    int rendered = 0;
    if (request.closePreview) {
        // Runs inside the dialog's loop, after it has shown (and so rendered) its pages.
        QTimer::singleShot(0, &dialog, [&dialog, &rendered] {
            auto* widget = dialog.findChild<QPrintPreviewWidget*>();
            if (widget && widget->pageCount() == 0) widget->updatePreview();
            rendered = widget ? widget->pageCount() : 0;
            dialog.accept();
        });
    }
    dialog.exec();
    return rendered;
}

// Runs the print dialog as the set-up dialog: the user picks the printer and, through its
// properties, the page; nothing is printed.
bool setup(QWidget* owner) {
    QPrintDialog dialog(&setupPrinter(), owner);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

extern "C" __attribute__((visibility("default"))) const PrintModuleApi* TavikPrintModule() {
    static const PrintModuleApi api{PrintModuleVersion, printToPdf, print, preview, setup};
    return &api;
}
