/*
 * Shows a fixed description in the dialog's edit control. OnInitDialog joins the lines into
 * m_strAboutText, and UpdateData then runs DoDataExchange, which copies the string to the control.
 */
#include "AboutDlg.h"

#include "resources/resources.h"

// The bound 23 is repeated in the header: an extra line does not compile, and a missing one would
// leave a null pointer for OnInitDialog to append.
const char* const CAboutDlg::AboutLines[23] = {
    "Tavik is a Multiple Document Bitboard Viewer/Editor",
    "",
    "It displays 64-bit Numbers in a Bitboard-Representation.",
    "Square A1 is the least significant Bit, Square H8 is the",
    "most significant Bit. Bit-Order A1,Bit 0 via H1= Bit 7...",
    "",
    "It was intended as a Debug-Tool for Bitboard-Chessprograms,",
    "or other Programs that use a setwise Interpretation of",
    "64-bit Numbers, but has become a didactical MDI-Application",
    "to demonstrate some Toolbar- or Controlbar Features.",
    "",
    "Text-Clipboard support via cut/copy hex and paste decimal,",
    "hexadecimal as well as Fen-Strings.",
    "",
    "A set of Unary as well as Binary Integer Operations perform",
    "on Bitboards. A Second Operand Dropdown-Combobox features some",
    "common Constants, as well as Bitboards of other Document-",
    "Windows - so that binary arithmetical and bitwise logical",
    "Operations may be performed between several Windows.",
    "",
    "Double click on a square toggles its state.",
    "",
    "Keep it open beside your engine: one word, eight mappings, five data types.",
};

CAboutDlg::CAboutDlg() : CDialog(res::AboutDialog()) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ABOUT_TEXT, m_wndAboutText);
    DDX_Text(pDX, IDC_ABOUT_TEXT, m_strAboutText);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Appends to m_strAboutText, so it counts on the string being empty at this point, as it is in
    // a new object.
    for (const char* line : AboutLines) {
        m_strAboutText += line;
        m_strAboutText += "\r\n";
    }
    // FALSE copies from the members to the controls, so this has to come after the loop.
    UpdateData(FALSE);
    return TRUE;
}
