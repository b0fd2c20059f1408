// The About dialog template and the version data.
#include "resources/resources.h"

namespace res {

namespace {

DialogControlRes control(ControlKind kind, std::string text, UINT id, int x, int y, int cx,
                         int cy) {
    DialogControlRes c;
    c.kind = kind;
    c.text = std::move(text);
    c.id = id;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
}

DialogResource makeAboutDialog() {
    DialogResource d;
    d.id = IDD_ABOUTBOX;
    d.caption = "About Tavik";
    d.fontFace = "MS Sans Serif";
    d.fontPointSize = 8;
    d.cx = 258;
    d.cy = 142;

    // Statics carry no number of their own (-1 in the template, kept as 0xFFFF here).
    constexpr UINT IDC_STATIC = 0xFFFF;
    d.controls.push_back(control(ControlKind::DefPushButton, "OK", IDOK, 201, 7, 50, 14));
    d.controls.push_back(control(ControlKind::Icon, Icon(IDR_MAINFRAME).imagePaths.front(),
                                 IDC_STATIC, 7, 7, 20, 20));
    d.controls.push_back(
        control(ControlKind::Static, "Tavik Version 2.2", IDC_STATIC, 42, 7, 119, 8));
    d.controls.push_back(
        control(ControlKind::Static, "Bitboard viewer and editor", IDC_STATIC, 41, 17, 114, 8));

    // The edit control's text is filled when the dialog opens.
    DialogControlRes text = control(ControlKind::Edit, "", IDC_ABOUT_TEXT, 7, 34, 244, 101);
    text.readOnly = text.multiLine = text.vScroll = text.border = text.tabStop = true;
    text.autoHScroll = text.staticEdge = true;
    d.controls.push_back(text);
    return d;
}

} // namespace

const DialogResource& AboutDialog() {
    static const DialogResource dialog = makeAboutDialog();
    return dialog;
}

const VersionResource& Version() {
    static const VersionResource version{
        "2.1.0.1",               // file version
        "2.1.0.1",               // product version
        "040904b0",              // US English, Unicode code page
        "Tavik MFC Application", // file description
        "Tavik",                 // internal name
        "Tavik Application",     // product name
    };
    return version;
}

} // namespace res
