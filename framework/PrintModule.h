// The calls between the framework and the print module: the part of printing that runs on
// Qt Print Support, built as a library of its own that the framework loads on the first
// print, so that a start that prints nothing does not load Qt Print Support. Only Qt's and
// standard types cross, and the page is drawn by a callback of the framework's.
#pragma once

#include <string>

class QPainter;
class QWidget;

// Draws the page with painter, begun on the printer; width and height are the printable
// area in device pixels, resolution the printer's dots per inch.
using PrintModuleDrawFn = void (*)(void* context, QPainter& painter, int width, int height,
                                   int resolution);

struct PrintModuleRequest {
    PrintModuleDrawFn draw = nullptr; // none: nothing prints, and nothing is opened
    void* context = nullptr;
    std::string documentName;
    QWidget* owner = nullptr;  // parent of any dialog
    std::string printerName;   // a named printer, else
    std::string outputFile;    // a PDF file, else the set-up printer
    bool direct = false;       // without the print dialog
    bool closePreview = false; // close the preview as soon as it has rendered its pages
};

struct PrintModuleApi {
    int version;
    // Prints into request.outputFile as PDF, with the set-up printer's page, no dialog.
    bool (*printToPdf)(const PrintModuleRequest& request);
    // Asks with the print dialog unless direct, then prints; false if cancelled or failed.
    bool (*print)(const PrintModuleRequest& request);
    // Shows the preview of the set-up printer modally; returns the pages it rendered.
    int (*preview)(const PrintModuleRequest& request);
    // The set-up dialog of the printer that later prints use; true when accepted.
    bool (*setup)(QWidget* owner);
};

inline constexpr int PrintModuleVersion = 1;

// The one symbol the module exports.
extern "C" const PrintModuleApi* TavikPrintModule();
