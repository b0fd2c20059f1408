#include "TavikView.h"

#include "CellImageCache.h"
#include "TavikDoc.h"
#include "frames/ChildFrame.h"
#include "frames/MainFrame.h"
#include "frames/TavikApp.h"

#include "engine/display.h"
#include "engine/mapping.h"
#include "engine/text.h"
#include "framework/LineLayout.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

COLORREF DiscColour(DataType type, int s) {
    const Rgb c = DiscRgb(type, s);
    return RGB(c.red, c.green, c.blue);
}

namespace {

// Sets the height of the line of text above the board, which the other lines share.
constexpr int TextLineHeight = 18;

CRect UnionOf(const CRect& a, const CRect& b) {
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

CRect IntersectionOf(const CRect& a, const CRect& b) {
    return CRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom));
}

// The rectangle of cell c (0 at the bottom left, counted along the rows) of the board.
CRect CellRectOf(const CRect& board, int c) {
    const int cw = board.Width() / 8, ch = board.Height() / 8;
    const int x = c & 7, y = 7 - (c >> 3);
    return CRect(board.left + x * cw, board.top + y * ch, board.left + (x + 1) * cw,
                 board.top + (y + 1) * ch);
}

// Whether a board of this rectangle is drawn: a client area this small leaves no room for
// a cell or a legible label.
bool BoardIsDrawn(const CRect& board, int fontHeight) {
    return board.Height() >= 8 && board.Width() >= 8 && fontHeight >= 1;
}

// The rectangle the 64 cells cover, short of the strips that whole cells leave over.
CRect CellsRectOf(const CRect& board) {
    return CRect(board.left, board.top, board.left + board.Width() / 8 * 8,
                 board.top + board.Height() / 8 * 8);
}

CRect FocusRectOf(const CRect& cell) {
    CRect r = cell;
    const int inset = r.Height() / 16;
    r.DeflateRect(inset, inset);
    r.left -= 1;
    r.right += 1;
    return r;
}

CRect DiscRectOf(const CRect& cell) {
    CRect r = FocusRectOf(cell);
    r.left += 1;
    r.right -= 1;
    return r;
}

// Draws the cell of square s: its fill, the disc and the focus rectangle, then the label.
// The font selected in dc is the board font.
void DrawCell(CDC* dc, DataType type, int s, bool set, const CRect& cell, bool hasFocus) {
    const int file = s & 7, rank = s >> 3;
    const CRect focus = FocusRectOf(cell);
    dc->FillSolidRect(cell, ((file ^ rank) & 1) == 0 ? SQUARE_A1_COLOUR : SQUARE_OTHER_COLOUR);
    const CRect r = DiscRectOf(cell);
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

// The texts of a word under a data type. A run repaints every view of its document, and
// each view asks for them to compare what changed and again to draw it: the last few are
// kept, so that a run formats its word once.
struct WordTexts {
    Bitboard word = 0;
    DataType type = DT_INT64;
    std::string top;
    std::vector<std::string> lanes;
};

const WordTexts& TextsOf(Bitboard word, DataType type) {
    static std::array<std::optional<WordTexts>, 4> recent;
    static std::size_t next = 0;
    for (const auto& texts : recent)
        if (texts && texts->word == word && texts->type == type) return *texts;
    auto& slot = recent[next];
    next = (next + 1) % recent.size();
    slot = WordTexts{word, type, FormatTopLine(word), LanePanelTexts(word, type)};
    return *slot;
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

void CTavikView::ToggleSquare(int s) {
    SetBitboard(GetDocument()->m_bitboard ^ (Bitboard{1} << s));
}

// Gathers the cells of the changed bits and the text areas into one region, so that a run
// costs each view one request to repaint.
void CTavikView::InvalidateChanges(Bitboard changed) {
    if (changed == 0) return;
    QRegion invalid, screen;
    GatherTextAreas(&invalid, &screen);
    CRect board;
    GetBoardRect(&board);
    const auto* main = dynamic_cast<const CMainFrame*>(AfxGetMainWnd());
    for (int s = 0; s < 64; ++s) {
        if (((changed >> s) & 1) == 0) continue;
        const CRect cell = CellRectOf(board, main ? main->MapSquare(s) : s);
        const CRect r = UnionOf(cell, FocusRectOf(cell));
        if (r.IsRectEmpty()) continue;
        const QRect q(r.left, r.top, r.Width(), r.Height());
        invalid += q;
        screen += q;
    }
    InvalidateRegion(invalid, screen, TRUE);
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
    rect->bottom = TextLineHeight;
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
    const auto* main = dynamic_cast<const CMainFrame*>(AfxGetMainWnd());
    *rect = CellRectOf(board, main ? main->MapSquare(s) : s);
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

namespace {

// What a line's glyphs reach in the client area: across its area, from a line above it to
// two below (on small views a line starts above its area and lines overlap).
CRect LineReach(const CTavikView::TextLine& line, const CRect& client) {
    return IntersectionOf(CRect(line.area.left, line.at.y - TextLineHeight, line.area.right,
                                line.at.y + 2 * TextLineHeight),
                          client);
}

} // namespace

void CTavikView::InvalidateTextAreas() {
    QRegion invalid, screen;
    GatherTextAreas(&invalid, &screen);
    InvalidateRegion(invalid, screen, TRUE);
}

// The invalid region takes in the three text areas; the screen repaints only what the
// stretches of the lines whose glyphs changed reach of them, as it shows the rest already.
void CTavikView::GatherTextAreas(QRegion* invalid, QRegion* screen) {
    const CTavikDoc* doc = GetDocument();
    const std::vector<TextLine> lines = TextLinesOf(doc ? doc->m_bitboard : 0);
    CRect client, areas[3];
    GetClientRect(&client);
    GetTopLineRect(&areas[0]);
    GetLanePanelRect(&areas[1]);
    GetFenLineRect(&areas[2]);
    QRegion stretches;
    const auto add = [](QRegion* into, const CRect& r) {
        if (!r.IsRectEmpty()) *into += QRect(r.left, r.top, r.Width(), r.Height());
    };
    const QFont& font = TheApp().m_font.Font();
    const bool samePlaces =
        m_shownLines.size() == lines.size() &&
        std::equal(lines.begin(), lines.end(), m_shownLines.begin(),
                   [](const TextLine& l, const ShownLine& s) { return l.at == s.at; });
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const TextLine& line = lines[k];
        const CRect reach = LineReach(line, client);
        if (!samePlaces || !m_shownLines[k].text) {
            // Lines that moved take their whole area, but for the blank stretch under the
            // last line, which no line reaches.
            add(&stretches, k + 1 == lines.size() ? reach : UnionOf(reach, line.area));
            continue;
        }
        for (const auto& [from, to] : ChangedStretches(font, *m_shownLines[k].text, line.text))
            add(&stretches,
                IntersectionOf(CRect(line.at.x + from, reach.top, line.at.x + to, reach.bottom),
                               reach));
    }
    QRegion all;
    for (const CRect& area : areas)
        add(&all, area);
    *invalid += all;
    *screen += stretches & all;
    m_shownLines.clear();
    for (const TextLine& line : lines)
        m_shownLines.push_back({line.at, line.text});
}

// Leaves out the cells where the board is drawn: their fills and copies cover them whole.
BOOL CTavikView::OnEraseBkgnd(CDC* dc) {
    CRect client, board;
    GetClientRect(&client);
    GetBoardRect(&board);
    QRegion area = dc->ClipRegion().value_or(
        QRegion(client.left, client.top, client.Width(), client.Height()));
    if (BoardIsDrawn(board, GetBoardFontHeight())) {
        const CRect cells = CellsRectOf(board);
        area -= QRect(cells.left, cells.top, cells.Width(), cells.Height());
    }
    dc->FillRegion(area, m_bkColor);
    return TRUE;
}

void CTavikView::OnDraw(CDC* dc) {
    const Bitboard word = GetDocument() ? GetDocument()->m_bitboard : 0;
    DrawTextLines(dc, word);
    DrawBoard(dc, word);
}

std::vector<CTavikView::TextLine> CTavikView::TextLinesOf(Bitboard word) const {
    CRect top, panel, fen;
    GetTopLineRect(&top);
    GetLanePanelRect(&panel);
    GetFenLineRect(&fen);
    std::vector<TextLine> lines;
    const DataType type = GetDataType();
    const WordTexts& formatted = TextsOf(word, type);
    lines.push_back({CPoint(top.left, top.top), formatted.top, top});
    const std::vector<std::string>& texts = formatted.lanes;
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
        lines.push_back({CPoint(panel.left, y), texts[k], panel});
    }
    // Only the line of text at the top of the stretch under the board ever changes; the
    // rest stays blank.
    const CTavikDoc* doc = GetDocument();
    const bool hasFen = doc && doc->m_strLocalFen.size() > 8;
    lines.push_back({CPoint(fen.left, fen.top), hasFen ? "Fen: " + doc->m_strLocalFen : "", fen});
    return lines;
}

void CTavikView::DrawTextLines(CDC* dc, Bitboard word) {
    dc->SetBkColor(RGB(255, 255, 255));
    CFont* oldFont = dc->SelectObject(&TheApp().m_font);
    const std::vector<TextLine> lines = TextLinesOf(word);
    for (const TextLine& line : lines)
        if (!line.text.empty()) dc->TextOut(line.at.x, line.at.y, line.text);
    dc->SelectObject(oldFont);
    // A line painted whole shows its text now; one painted in part that had changed shows
    // neither text (a paint of more than what was invalidated, such as an exposure).
    if (m_shownLines.size() != lines.size()) m_shownLines.assign(lines.size(), {});
    const auto& clip = dc->ClipRegion();
    CRect client;
    GetClientRect(&client);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const CRect reach = LineReach(lines[k], client);
        ShownLine& shown = m_shownLines[k];
        const bool whole = !clip || reach.IsRectEmpty() ||
                           (*clip & QRect(reach.left, reach.top, reach.Width(), reach.Height())) ==
                               QRegion(reach.left, reach.top, reach.Width(), reach.Height());
        if (whole) {
            shown = {lines[k].at, lines[k].text};
        } else if (shown.at != lines[k].at || shown.text != lines[k].text) {
            shown = {lines[k].at, std::nullopt};
        }
    }
}

int CTavikView::GetBoardFontHeight() const {
    CRect square;
    GetSquareClientRect(&square);
    return square.Width() / 23;
}

// The font lives for one paint at the size of that moment; the one made last is kept for
// the next paint at the same height, since making it asks the font database. Its weight
// grows with the height and is held at the heaviest weight for large boards.
CFont* CTavikView::SelectBoardFont(CDC* dc) {
    LOGFONT lf;
    lf.lfHeight = GetBoardFontHeight();
    lf.lfWidth = 0;
    lf.lfWeight = std::min(10 * lf.lfHeight + 300, 1000);
    lf.lfQuality = PROOF_QUALITY;
    lf.lfPitchAndFamily = FIXED_PITCH;
    lf.lfFaceName = "Courier New";
    if (m_fontBoardMade.IsEmpty() || m_fontBoardMade.Description().lfHeight != lf.lfHeight)
        m_fontBoardMade.CreateFontIndirect(&lf);
    m_fontBoard = m_fontBoardMade;
    return dc->SelectObject(&m_fontBoard);
}

void CTavikView::DrawBoard(CDC* dc, Bitboard word) {
    CRect board;
    GetBoardRect(&board);
    if (!BoardIsDrawn(board, GetBoardFontHeight())) return;
    CFont* oldFont = SelectBoardFont(dc);
    const auto* main = dynamic_cast<const CMainFrame*>(AfxGetMainWnd());
    std::array<int, 64> squareAt{};
    for (int s = 0; s < 64; ++s)
        squareAt[static_cast<std::size_t>(main ? main->MapSquare(s) : s)] = s;
    // Rows painted whole are copied in one piece where they can be; the squares of the rows
    // left go one by one.
    Bitboard left = ~Bitboard{0};
    if (dc->CanCopyDrawings()) {
        const DataType type = GetDataType();
        const CRect first = CellRectOf(board, 0);
        const CRect local(0, 0, first.Width(), first.Height());
        const CRect disc = DiscRectOf(local), focus = FocusRectOf(local);
        for (int row = 0; row < 8; ++row) {
            const CRect start = CellRectOf(board, 8 * row), end = CellRectOf(board, 8 * row + 7);
            if (!dc->RectWhollyVisible(UnionOf(start, end))) continue;
            std::array<RowCell, 8> cells;
            for (std::size_t k = 0; k < cells.size(); ++k) {
                const int s = squareAt[8 * static_cast<std::size_t>(row) + k];
                cells[k] = {s, ((word >> s) & 1) != 0, s == m_nFocusSquare};
            }
            const auto draw = [&](CDC* into, int k, const CRect& at) {
                const RowCell& c = cells[static_cast<std::size_t>(k)];
                DrawCell(into, type, c.square, c.set, at, c.focus);
            };
            if (!CopyRow(dc, type, start, cells, {&disc, &focus}, draw)) continue;
            for (const RowCell& c : cells)
                left &= ~(Bitboard{1} << c.square);
        }
    }
    for (int s = 0; s < 64; ++s) {
        if (((left >> s) & 1) == 0) continue;
        // Passes over the squares a partial repaint leaves alone without measuring the view
        // for each; DrawSquare tests the squares it is given again.
        const CRect cell = CellRectOf(board, main ? main->MapSquare(s) : s);
        const CRect reach = s == m_nFocusSquare ? UnionOf(cell, FocusRectOf(cell)) : cell;
        if (dc->RectVisible(reach)) DrawSquare(dc, s, (word >> s) & 1);
    }
    dc->SelectObject(oldFont);
    m_fontBoard.DeleteObject();
}

void CTavikView::GetFocusRect(int s, CRect* rect) const {
    GetSquareRect(s, rect);
    *rect = FocusRectOf(*rect);
}

void CTavikView::DrawSquare(CDC* dc, int s, bool set) {
    CRect cell;
    GetSquareRect(s, &cell);
    const CRect focus = FocusRectOf(cell);
    const bool hasFocus = s == m_nFocusSquare;
    // A partial repaint (one changed square, a focus move) draws only the squares that
    // reach into it: on cells under 16 pixels the focus rectangle reaches past its cell.
    const CRect reach = hasFocus ? UnionOf(cell, focus) : cell;
    if (!dc->RectVisible(reach)) return;
    const DataType type = GetDataType();
    const CRect local(0, 0, cell.Width(), cell.Height());
    const CRect disc = DiscRectOf(local), localFocus = FocusRectOf(local);
    const CellParts parts{set ? &disc : nullptr, hasFocus ? &localFocus : nullptr};
    const auto draw = [&](CDC* into, const CRect& at) {
        DrawCell(into, type, s, set, at, hasFocus);
    };
    if (!CopyCell(dc, type, s, cell, parts, draw)) draw(dc, cell);
}
