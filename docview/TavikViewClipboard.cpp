// The clipboard and FEN commands: Copy and Cut write the word as hexadecimal text, Paste
// reads any number or FEN text, and the FEN bar's modes and piece filters read a placement
// again, from the document's local FEN or else from the clipboard.
#include "TavikView.h"

#include "TavikDoc.h"
#include "frames/ChildFrame.h"
#include "framework/Beep.h"
#include "framework/Clipboard.h"

#include "engine/fen.h"
#include "engine/text.h"

#include <algorithm>
#include <string_view>

bool g_clipboardHasFen = false;
bool g_clipboardHasText = false;

namespace {

// The probe looks at no more of the clipboard than any placement needs.
constexpr std::size_t PROBE_LIMIT = 255;

} // namespace

PieceFilter CTavikView::GetFenMask() const {
    switch (m_fenPasteMode) {
    case FPM_WHITE: return m_pieceFilter & FEN_WHITE_MASK;
    case FPM_BLACK: return m_pieceFilter & FEN_BLACK_MASK;
    default: return m_pieceFilter;
    }
}

// Takes the text as it stands, trailing line break included, up to its first NUL.
bool CTavikView::ClipboardHoldsFen() {
    if (!OpenClipboard(this)) return false;
    bool fen = false;
    if (const std::string* block = GetClipboardData(CF_TEXT)) {
        std::string_view text(block->data(), std::min(block->size(), PROBE_LIMIT));
        text = text.substr(0, text.find('\0'));
        fen = !text.empty() && IsFenPlacement(text);
    }
    CloseClipboard();
    return fen;
}

bool CTavikView::ClipboardHoldsText() {
    if (!OpenClipboard(this)) return false;
    const bool text = GetClipboardData(CF_TEXT) != nullptr;
    CloseClipboard();
    return text;
}

// Returns true when the text reached the clipboard; the word and the local FEN stay.
bool CTavikView::CopyToClipboard() {
    std::string block = GetDocument()->GetHexText();
    block.push_back('\0');
    if (!OpenClipboard(this)) return false;
    EmptyClipboard();
    const bool placed = SetClipboardData(CF_TEXT, std::move(block)) != FALSE;
    CloseClipboard();
    if (placed) {
        g_clipboardHasFen = false;
        g_clipboardHasText = true;
    }
    return placed;
}

// Clears the word only once its text is safely on the clipboard, so a clipboard that cannot
// be opened never costs the user the word.
void CTavikView::OnEditCut() {
    if (CopyToClipboard()) SetBitboard(0);
}

void CTavikView::OnEditPaste() {
    m_fenPasteMode = FPM_ALL;
    m_pieceFilter = -1;
    PasteFromClipboard(-1);
}

void CTavikView::OnUpdateEditPaste(CCmdUI* ui) { ui->Enable(g_clipboardHasText ? TRUE : FALSE); }

// Changes nothing and repaints nothing when the clipboard cannot be opened or holds no text.
bool CTavikView::PasteFromClipboard(PieceFilter fenMask) {
    // A program that owns the clipboard and does not hand its text over within a few
    // seconds fails the paste, which leaves the word as it is.
    if (!WaitForClipboardText(std::chrono::milliseconds(3000))) {
        MessageBeep(MB_SIMPLEBEEP);
        return false;
    }
    if (!OpenClipboard(this)) return false;
    const std::string* block = GetClipboardData(CF_TEXT);
    const bool hasText = block != nullptr;
    const std::string text = hasText ? PreparePastedText(*block) : std::string();
    CloseClipboard();
    if (!hasText) return false;
    const bool fen = GetDocument()->SetWordFromText(text, fenMask, GetDataType());
    // A placement is listed once in the frame's FEN box.
    if (CChildFrame* frame = GetChildFrame(); fen && frame) frame->AddFenEntry(text);
    GetDocument()->UpdateAllViews(nullptr);
    return fen;
}

// Looks at the clipboard again before reading it: the flag may be stale (the operand box's
// own Copy or a background program changed the clipboard), and a FEN button must never
// replace the word with a number. The flag takes what the look found, so that the buttons
// grey at once when the placement has gone.
bool CTavikView::ApplyFenFilter(PieceFilter fenMask) {
    CTavikDoc* doc = GetDocument();
    if (doc->HasLocalFen()) {
        doc->ReapplyLocalFen(fenMask, GetDataType());
        return true;
    }
    if (!g_clipboardHasFen) return false;
    g_clipboardHasFen = ClipboardHoldsFen();
    return g_clipboardHasFen && PasteFromClipboard(fenMask);
}

bool CTavikView::CanPasteFen() const { return g_clipboardHasFen || GetDocument()->HasLocalFen(); }

// Probes on deactivation too, so the flags are fresh whichever window becomes active next.
void CTavikView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
    g_clipboardHasFen = ClipboardHoldsFen();
    g_clipboardHasText = ClipboardHoldsText();
    CView::OnActivateView(activate, activated, deactivated);
}

void CTavikView::SetFenPasteMode(FenPasteMode mode) {
    if (m_pieceFilter == 0) m_pieceFilter = -1;
    m_fenPasteMode = mode;
    ApplyFenFilter(GetFenMask());
}

void CTavikView::ToggleFenFilter(PieceFilter pieces) {
    if (m_fenPasteMode == FPM_EMPTY) m_fenPasteMode = FPM_ALL;
    m_pieceFilter ^= pieces;
    ApplyFenFilter(GetFenMask());
}

// Reads every piece and takes the complement. When no placement could be read (the
// clipboard lost its text since the flags were set) the mode, the filter and the word stay:
// inverting a word that was never replaced would wreck the user's board.
void CTavikView::OnFenPasteEmpty() {
    const FenPasteMode oldMode = m_fenPasteMode;
    const PieceFilter oldFilter = m_pieceFilter;
    m_fenPasteMode = FPM_EMPTY;
    m_pieceFilter = -1;
    if (!ApplyFenFilter(GetFenMask())) {
        m_fenPasteMode = oldMode;
        m_pieceFilter = oldFilter;
        return;
    }
    m_pieceFilter = 0;
    SetBitboard(~GetDocument()->m_bitboard);
}

// Reads the text the frame kept from the FEN box; an entry that is no placement ("Clear
// local Fen") drops the local FEN and leaves the word.
void CTavikView::OnFenSelected() {
    CChildFrame* frame = GetChildFrame();
    if (!frame) return;
    CTavikDoc* doc = GetDocument();
    const std::string& fen = frame->m_strFen;
    if (!IsFenPlacement(fen)) {
        doc->ClearLocalFen();
        InvalidateTextAreas();
        doc->UpdateAllViews(this);
        return;
    }
    if (m_fenPasteMode == FPM_EMPTY) {
        m_fenPasteMode = FPM_ALL;
        m_pieceFilter = -1;
        doc->SetWordFromText(fen, GetFenMask(), GetDataType());
        m_fenPasteMode = FPM_EMPTY;
        m_pieceFilter = 0;
        SetBitboard(~doc->m_bitboard);
        return;
    }
    doc->SetWordFromText(fen, GetFenMask(), GetDataType());
    doc->UpdateAllViews(nullptr);
}
