// Printing headless: one page drawn at screen scale into a PDF, through the print dialog,
// direct, under the test hooks, and in the preview window.
#include "framework/Printing.h"

#include "framework/DC.h"
#include "framework/View.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// What the page callback saw.
struct Probe {
    int calls = 0;
    bool printing = false;
    double scale = 0;
    QRectF deviceRect; // the 50x48 rectangle in device pixels
    CRect rectDraw;
};

// Builds a one-page job that notes what the callback sees and draws a little. The callback holds
// probe by reference, so the probe must outlive the job.
PrintJob boardJob(Probe& probe) {
    PrintJob job;
    job.documentName = "Wenk1";
    job.sourceRect = CRect(0, 0, 300, 300);
    job.printPage = [&probe](CDC* dc, CPrintInfo* info) {
        ++probe.calls;
        probe.printing = dc->IsPrinting() != 0;
        // The horizontal scale factor of the painter: how many device pixels one screen pixel
        // becomes.
        probe.scale = dc->Painter()->transform().m11();
        probe.deviceRect = dc->Painter()->combinedTransform().mapRect(QRectF(10, 20, 50, 48));
        probe.rectDraw = info->m_rectDraw;
        // The same rectangle as the one mapped above: 60 - 10 = 50 wide and 68 - 20 = 48 high.
        dc->FillSolidRect(CRect(10, 20, 60, 68), RGB(0, 0, 128));
        dc->TextOut(10, 80, "0x00000000000000FF");
    };
    return job;
}

// A file that cannot be opened gives an empty array, in which pdfPageCount finds no pages. Tests
// of cancelled jobs therefore need no separate check that the file is absent.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts page objects ("/Type /Page", not the "/Type /Pages" tree).
int pdfPageCount(const QByteArray& pdf) {
    int pages = 0;
    const QByteArray key = "/Type /Page";
    // The character after the key tells a page from the page tree, which is found by the same
    // search and skipped.
    for (qsizetype i = pdf.indexOf(key); i >= 0; i = pdf.indexOf(key, i + 1))
        if (pdf.mid(i + key.size(), 1) != "s") ++pages;
    return pages;
}

// Falls back to 96 dots per inch when there is no screen.
double screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

class PrintTest : public ::testing::Test {
protected:
    // The hooks are static and outlive the fixture, so they are put back here; a test that needs
    // real dialogs would otherwise inherit the settings of the one before.
    void TearDown() override {
        PrintTestHooks::enabled = false;
        PrintTestHooks::pdfPath.clear();
        PrintTestHooks::cancelDialogs = false;
        PrintTestHooks::previewPagesRendered = 0;
    }
    // Places the file in the fixture's temporary directory, which is removed along with the
    // fixture.
    std::string path(const char* name) const {
        return dir.filePath(QString::fromLatin1(name)).toStdString();
    }
    QTemporaryDir dir;
    Probe probe;
    CPrintInfo info;
};

TEST_F(PrintTest, PdfHoldsOnePageDrawnAtScreenScale) {
    const std::string file = path("page.pdf");
    ASSERT_TRUE(PrintToPdf(boardJob(probe), &info, file));
    const QByteArray pdf = readFile(QString::fromStdString(file));
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_TRUE(pdf.contains("/Count 1"));

    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(probe.printing);
    // A fresh PDF printer gives the page size and resolution to expect.
    QPrinter reference(QPrinter::HighResolution);
    reference.setOutputFormat(QPrinter::PdfFormat);
    // With 1200 device dots and 96 screen dots per inch, for example, this would be 12.5.
    const double scale = reference.resolution() / screenDpi();
    EXPECT_GT(scale, 1.0);
    EXPECT_DOUBLE_EQ(probe.scale, scale);
    EXPECT_DOUBLE_EQ(PrintTestHooks::lastScale, scale);
    EXPECT_EQ(PrintTestHooks::lastPageWidth, reference.width());
    EXPECT_EQ(PrintTestHooks::lastPageHeight, reference.height());
    // The casts cut the fraction off. A device width of 9917 at scale 12.5 gives 793.36, so 793:
    // 793 * 12.5 = 9912.5 still fits, and 794 * 12.5 = 9925 would not. The two checks below state
    // exactly that.
    EXPECT_EQ(probe.rectDraw, CRect(0, 0, static_cast<int>(reference.width() / scale),
                                    static_cast<int>(reference.height() / scale)));
    // The page in screen pixels: width * scale falls within one screen pixel of the device width.
    EXPECT_LE(probe.rectDraw.Width() * scale, reference.width());
    EXPECT_GT((probe.rectDraw.Width() + 1) * scale, reference.width());
    EXPECT_DOUBLE_EQ(probe.deviceRect.width(), 50 * scale);
    EXPECT_DOUBLE_EQ(probe.deviceRect.height(), 48 * scale);
    EXPECT_DOUBLE_EQ(probe.deviceRect.left(), 10 * scale);
}

TEST_F(PrintTest, PrintUnderHooksWritesThePdfUnlessTheDialogIsCancelled) {
    struct Case {
        const char* name;
        bool direct, cancel;
        BOOL result;
    };
    const Case cases[] = {
        {"dialog", false, false, TRUE},
        {"direct", true, false, TRUE},
        {"dialog cancelled", false, true, FALSE},
        {"direct has no dialog to cancel", true, true, TRUE},
    };
    PrintTestHooks::enabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file, so a PDF from an earlier case cannot be counted for a
        // cancelled one.
        PrintTestHooks::pdfPath = path(c.name) + ".pdf";
        PrintTestHooks::cancelDialogs = c.cancel;
        Probe seen;
        CPrintInfo job;
        // A direct job skips the dialog, so cancelDialogs has nothing to act on and the page still
        // prints.
        job.m_bDirect = c.direct;
        EXPECT_EQ(RunPrint(boardJob(seen), &job), c.result);
        const QByteArray pdf = readFile(QString::fromStdString(PrintTestHooks::pdfPath));
        EXPECT_EQ(seen.calls, c.result ? 1 : 0);
        EXPECT_EQ(pdfPageCount(pdf), c.result ? 1 : 0);
    }
}

TEST_F(PrintTest, PreviewUnderHooksRendersOnePageAndCloses) {
    PrintTestHooks::enabled = true;
    EXPECT_TRUE(RunPrintPreview(boardJob(probe), &info));
    EXPECT_EQ(PrintTestHooks::previewPagesRendered, 1);
    // Only a lower bound, which allows the preview to call the page callback more than once.
    EXPECT_GE(probe.calls, 1);
    EXPECT_TRUE(probe.printing);
    EXPECT_TRUE(info.m_bPreview);
    // No modal widget is left, so the preview window has closed itself.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(PrintTest, PrintSetupUnderHooksAnswersWithoutShowing) {
    PrintTestHooks::enabled = true;
    EXPECT_TRUE(RunPrintSetup(nullptr));
    PrintTestHooks::cancelDialogs = true;
    EXPECT_FALSE(RunPrintSetup(nullptr));
}

TEST_F(PrintTest, PrintDialogDecidesWhetherThePagePrints) {
    struct Case {
        const char* name;
        bool accept;
    };
    for (const Case& c : {Case{"accepted", true}, Case{"rejected", false}}) {
        SCOPED_TRACE(c.name);
        Probe seen;
        CPrintInfo job;
        // The hooks are off here, so the destination comes from the job and not from
        // PrintTestHooks::pdfPath.
        job.m_outputFile = path(c.name) + ".pdf";
        bool asked = false;
        // A local timer ends with the iteration. If RunPrint returned without a dialog, a detached
        // single shot could fire later and use captured variables that are gone.
        QTimer timer;
        timer.setSingleShot(true);
        // RunPrint blocks while its dialog is open, so the answer has to come from a timer that
        // fires inside the dialog's loop.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            asked = dialog != nullptr;
            if (!dialog) {
                // Closes an unexpected modal window so the call can return; asked stays false and
                // the test fails instead of hanging.
                if (QWidget* other = QApplication::activeModalWidget()) other->close();
                return;
            }
            if (c.accept)
                dialog->accept();
            else
                dialog->reject();
        });
        timer.start(0);
        EXPECT_EQ(RunPrint(boardJob(seen), &job), c.accept ? TRUE : FALSE);
        EXPECT_TRUE(asked);
        EXPECT_EQ(seen.calls, c.accept ? 1 : 0);
        EXPECT_EQ(pdfPageCount(readFile(QString::fromStdString(job.m_outputFile))),
                  c.accept ? 1 : 0);
    }
}

// Print Setup offers the printers to choose from, and the page through their properties.
TEST_F(PrintTest, PrintSetupLetsTheUserChooseThePrinter) {
    QString title;
    int printerChoices = 0;
    // Runs while RunPrintSetup is waiting in its dialog, reads what is shown and then rejects it,
    // hence the false result expected below.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
            return;
        }
        title = dialog->windowTitle();
        // The combo box is looked up by object name. If it is not there, the count stays 0 and the
        // last check fails.
        if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
            printerChoices = printers->count();
        dialog->reject();
    });
    EXPECT_FALSE(RunPrintSetup(nullptr));
    EXPECT_EQ(title, QStringLiteral("Print Setup"));
    EXPECT_GE(printerChoices, 1);
}

// The print-to switch's printer receives the page without a dialog.
TEST_F(PrintTest, APrintAddressedToANamedPrinterGoesThereWithoutAsking) {
    PrintTestHooks::enabled = true;
    PrintTestHooks::pdfPath = path("named.pdf");
    info.m_bDirect = true;
    // No such printer has to exist: under the hooks the page goes to the PDF, and the requested
    // name is only recorded for the check below.
    info.m_strPrinterName = "Office Laser";
    EXPECT_TRUE(RunPrint(boardJob(probe), &info));
    EXPECT_EQ(PrintTestHooks::lastPrinterName, "Office Laser");
    EXPECT_EQ(probe.calls, 1);
}

} // namespace
