#include "TavikView.h"

#include "TavikDoc.h"
#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "frames/TavikApp.h"

#include "engine/display.h"
#include "engine/mapping.h"
#include "engine/text.h"

#include <algorithm>
#include <cstdio>

COLORREF DiscColour(DataType type, int s) {
    const Rgb c = DiscRgb(type, s);
    return RGB(c.red, c.green, c.blue);
}

namespace {

CRect UnionOf(const CRect& a, const CRect& b) {
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

} // namespace

CTavikDoc* CTavikView::GetDocument() const { return static_cast<CTavikDoc*>(m_pDocument); }

CChildFrame* CTavikView::GetChildFrame() const { return dynamic_cast<CChildFrame*>(GetParent()); }

DataType CTavikView::GetDataType() const {
    const CChildFrame* frame = GetChildFrame();
    return frame ? frame->m_dataType : DT_INT64;
}

void CTavikView::SetBitboard(Bitboard word) {
    CTavikDoc* doc = GetDocument();
    const Bitboard old = doc->m_bitboard;
    doc->m_bitboard = word;
    const Bitboard changed = old ^ word;
    InvalidateChanges(changed);
    UpdateHint hint(changed);
    doc->UpdateAllViews(this, 0, &hint);
}

void CTavikView::ToggleSquare(int s) { SetBitboard(GetDocument()->m_bitboard ^ (Bitboard{1} << s)); }

void CTavikView::InvalidateChanges(Bitboard changed) {
    if (changed == 0) return;
    InvalidateTextAreas();
    for (int s = 0; s < 64; ++s)
        if ((changed >> s) & 1) InvalidateSquare(s);
}

void CTavikView::OnUpdate(CView*, LPARAM, CObject* hintObject) {
    const auto* hint = dynamic_cast<const UpdateHint*>(hintObject);
    InvalidateChanges(hint ? hint->m_changed : ~Bitboard{0});
}

void CTavikView::GetSquareClientRect(CRect* rect) const {
    GetClientRect(rect);
    if (rect->Width() > rect->Height()) {
        rect->right = rect->bottom;
    } else {
        rect->bottom = rect->right;
    }
}

void CTavikView::GetBoardRect(CRect* rect) const {
    CRect square;
    GetSquareClientRect(&square);
    *rect = CRect(8, 18, square.right - 8, square.bottom - 18);
}

void CTavikView::GetTopLineRect(CRect* rect) const {
    GetClientRect(rect);
    rect->left = 6;
    rect->bottom = 18;
}

void CTavikView::GetLanePanelRect(CRect* rect) const {
    CRect client, board;
    GetClientRect(&client);
    GetBoardRect(&board);
    *rect = CRect(board.right + 4, 18, client.right, board.bottom);
}

void CTavikView::GetFenLineRect(CRect* rect) const {
    CRect client, board;
    GetClientRect(&client);
    GetBoardRect(&board);
    *rect = CRect(8, board.bottom, client.right, client.bottom);
}

void CTavikView::GetSquareRect(int s, CRect* rect) const {
    CRect board;
    GetBoardRect(&board);
    const int cw = board.Width() / 8, ch = board.Height() / 8;
    const auto* main = dynamic_cast<const CMainFrame*>(AfxGetMainWnd());
    const int c = main ? main->MapSquare(s) : s;
    const int x = c & 7, y = 7 - (c >> 3);
    *rect = CRect(8 + x * cw, 18 + y * ch, 8 + (x + 1) * cw, 18 + (y + 1) * ch);
}

int CTavikView::HitTestSquare(CPoint p) const {
    for (int s = 0; s < 64; ++s) {
        CRect r;
        GetSquareRect(s, &r);
        if (r.PtInRect(p)) return s;
    }
    return -1;
}

// Takes in the focus rectangle as well, which on cells under 16 pixels reaches one pixel
// into the cells beside: a focus that leaves or a bit that changes there leaves no dots.
void CTavikView::InvalidateSquare(int s) {
    CRect cell, focus;
    GetSquareRect(s, &cell);
    GetFocusRect(s, &focus);
    const CRect r = UnionOf(cell, focus);
    InvalidateRect(&r, TRUE);
}

void CTavikView::InvalidateTextAreas() {
    CRect r;
    GetTopLineRect(&r);
    InvalidateRect(&r, TRUE);
    GetLanePanelRect(&r);
    InvalidateRect(&r, TRUE);
    GetFenLineRect(&r);
    InvalidateRect(&r, TRUE);
}

void CTavikView::OnDraw(CDC* dc) {
    const Bitboard word = GetDocument() ? GetDocument()->m_bitboard : 0;
    DrawTextLines(dc, word);
    DrawBoard(dc, word);
}

void CTavikView::DrawTextLines(CDC* dc, Bitboard word) {
    dc->SetBkColor(RGB(255, 255, 255));
    CFont* oldFont = dc->SelectObject(&TheApp().m_font);
    CRect top, panel, fen;
    GetTopLineRect(&top);
    GetLanePanelRect(&panel);
    GetFenLineRect(&fen);
    dc->TextOut(top.left, top.top, FormatTopLine(word));

    const DataType type = GetDataType();
    const auto texts = LanePanelTexts(word, type);
    const int h = panel.Height();
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const int n = static_cast<int>(k);
        int y = panel.top;
        switch (type) {
        case DT_SIMD32: y = panel.top + h / 4 - 8 + n * (h / 2); break;
        case DT_SIMD16: y = panel.top + h / 8 - 6 + (n * h) / 4; break;
        case DT_SIMD8: y = panel.top + h / 16 - 6 + (n * h) / 8; break;
        default: break;
        }
        dc->TextOut(panel.left, y, texts[k]);
    }
    const CTavikDoc* doc = GetDocument();
    if (doc && doc->m_strLocalFen.size() > 8) dc->TextOut(fen.left, fen.top, "Fen: " + doc->m_strLocalFen);
    dc->SelectObject(oldFont);
}

int CTavikView::GetBoardFontHeight() const {
    CRect square;
    GetSquareClientRect(&square);
    return square.Width() / 23;
}

// The font is made anew on every paint at the size of that moment. Its weight grows with
// the height and is held at the heaviest weight for large boards.
CFont* CTavikView::SelectBoardFont(CDC* dc) {
    LOGFONT lf;
    lf.lfHeight = GetBoardFontHeight();
    lf.lfWidth = 0;
    lf.lfWeight = std::min(10 * lf.lfHeight + 300, 1000);
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = FIXED_PITCH;
    lf.lfFaceName = "Courier New";
    m_fontBoard.CreateFontIndirect(&lf);
    return dc->SelectObject(&m_fontBoard);
}

void CTavikView::DrawBoard(CDC* dc, Bitboard word) {
    CRect board;
    GetBoardRect(&board);
    // A client area this small leaves no room for a cell or a legible label.
    if (board.Height() < 8 || board.Width() < 8 || GetBoardFontHeight() < 1) return;
    CFont* oldFont = SelectBoardFont(dc);
    for (int s = 0; s < 64; ++s) DrawSquare(dc, s, (word >> s) & 1);
    dc->SelectObject(oldFont);
    m_fontBoard.DeleteObject();
}

void CTavikView::GetFocusRect(int s, CRect* rect) const {
    GetSquareRect(s, rect);
    const int inset = rect->Height() / 16;
    rect->DeflateRect(inset, inset);
    rect->left -= 1;
    rect->right += 1;
}

void CTavikView::DrawSquare(CDC* dc, int s, bool set) {
    const int file = s & 7, rank = s >> 3;
    CRect cell, focus;
    GetSquareRect(s, &cell);
    GetFocusRect(s, &focus);
    const bool hasFocus = s == m_nFocusSquare;
    // A partial repaint (one changed square, a focus move) draws only the squares that
    // reach into it: on cells under 16 pixels the focus rectangle reaches past its cell.
    const CRect reach = hasFocus ? UnionOf(cell, focus) : cell;
    if (!dc->RectVisible(reach)) return;
    dc->FillSolidRect(cell, ((file ^ rank) & 1) == 0 ? SQUARE_A1_COLOUR : SQUARE_OTHER_COLOUR);
    CRect r = focus;
    r.left += 1;
    r.right -= 1;
    const DataType type = GetDataType();
    CBrush brush;
    if (set) {
        brush.CreateSolidBrush(DiscColour(type, s));
        CBrush* old = dc->SelectObject(&brush);
        dc->Ellipse(r);
        dc->SelectObject(old);
    }
    if (hasFocus) dc->DrawFocusRect(focus);
    if (set) {
        // A label stays inside its cell, which is what a change of its bit repaints; only
        // on boards too small to read it would it reach further.
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(cell);
        dc->SetTextAlign(TA_CENTER | TA_TOP);
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut((focus.left + focus.right) / 2,
                    (focus.top + focus.bottom) / 2 - (focus.bottom - focus.top) / 5,
                    SquareLabel(type, s));
        dc->RestoreDC(saved);
        dc->SetTextAlign(TA_LEFT | TA_TOP);
    }
}
