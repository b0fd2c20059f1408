// The board view: draws the document's word as an 8x8 board with a disc on every set bit,
// a text line above, the lane panel beside and the FEN line under the board, all measured
// from the client rectangle at paint time.
#pragma once

#include "engine/types.h"
#include "framework/DC.h"
#include "framework/View.h"

#include <optional>
#include <string>
#include <vector>

class CChildFrame;
class CTavikDoc;

// The colours the board is drawn in.
inline constexpr COLORREF SQUARE_A1_COLOUR = RGB(127, 127, 127);
inline constexpr COLORREF SQUARE_OTHER_COLOUR = RGB(196, 196, 196);

// The disc colour of square s under the data type.
COLORREF DiscColour(DataType type, int s);

// The word read as a double, written so that the operand box reads the same 64 bits back.
std::string FormatDoubleOperand(Bitboard word);

// What the clipboard held at the last activation change of a board view (or the last Copy):
// a FEN placement, and any text. They enable the FEN commands and Paste in every window.
extern bool g_clipboardHasFen;
extern bool g_clipboardHasText;

class CTavikView : public CView {
public:
    CFont m_fontBoard;
    FenPasteMode m_fenPasteMode = FPM_ALL;
    int m_nFocusSquare = 0;
    PieceFilter m_pieceFilter = -1;

    CTavikDoc* GetDocument() const;
    CChildFrame* GetChildFrame() const;
    DataType GetDataType() const;
    Bitboard GetOperand() const;

    // The one way view code changes the word: store it, repaint what changed here, and
    // tell the other views which bits changed.
    void SetBitboard(Bitboard word);
    void ToggleSquare(int s);
    void InvalidateChanges(Bitboard changed);
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDraw(CDC* dc) override;
    // A line of text of the view: where it is drawn, what it says (empty: nothing drawn) and
    // the area of the view it belongs to.
    struct TextLine {
        CPoint at;
        std::string text;
        CRect area;
    };
    std::vector<TextLine> TextLinesOf(Bitboard word) const;
    void DrawTextLines(CDC* dc, Bitboard word);
    void DrawBoard(CDC* dc, Bitboard word);
    void DrawSquare(CDC* dc, int s, bool set);
    CFont* SelectBoardFont(CDC* dc);
    int GetBoardFontHeight() const;

    void GetSquareClientRect(CRect* rect) const;
    void GetBoardRect(CRect* rect) const;
    void GetTopLineRect(CRect* rect) const;
    void GetLanePanelRect(CRect* rect) const;
    void GetFenLineRect(CRect* rect) const;
    void GetSquareRect(int s, CRect* rect) const;
    // The rectangle the focus rectangle of square s is drawn on: the disc's, one pixel wider
    // on the left and on the right.
    void GetFocusRect(int s, CRect* rect) const;
    int HitTestSquare(CPoint p) const;
    void InvalidateSquare(int s);
    void InvalidateTextAreas();

    BOOL OnPreparePrinting(CPrintInfo* info) override { return DoPreparePrinting(info); }
    void OnBeginPrinting(CDC*, CPrintInfo*) override {}
    void OnEndPrinting(CDC*, CPrintInfo*) override {}

    // Board input.
    void SetFocusSquare(int s);
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // Commands.
    void OnAutoStopView();
    void OnOperandInsertHex();
    void OnOperandInsertDouble();
    void OnUpdateOperandInsert(CCmdUI* ui);

    // Clipboard and FEN (TavikViewClipboard.cpp).
    PieceFilter GetFenMask() const;
    bool ClipboardHoldsFen();
    bool ClipboardHoldsText();
    bool CopyToClipboard();
    // Reads the clipboard text into the word; returns true when it was a FEN placement.
    bool PasteFromClipboard(PieceFilter fenMask);
    // Reads the local FEN or else a FEN clipboard under fenMask; true when a placement was read.
    bool ApplyFenFilter(PieceFilter fenMask);
    bool CanPasteFen() const;
    void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
    void OnEditCopy() { CopyToClipboard(); }
    void OnEditCut();
    void OnEditPaste();
    void OnUpdateEditPaste(CCmdUI* ui);
    void SetFenPasteMode(FenPasteMode mode);
    void OnFenPasteEmpty();
    void ToggleFenFilter(PieceFilter pieces);
    void OnFenSelected();

protected:
    const MessageMap* GetMessageMap() const override;

private:
    // The board font last made, kept for the next paint at the same height.
    CFont m_fontBoardMade;
    // What the screen shows of each line of text, once the pending paint is done; no text
    // where a paint drew part of a line that had changed.
    struct ShownLine {
        CPoint at;
        std::optional<std::string> text;
    };
    std::vector<ShownLine> m_shownLines;

    // Adds the three text areas to invalid and the stretches of them whose text changed to
    // screen, and takes the lines as shown.
    void GatherTextAreas(QRegion* invalid, QRegion* screen);

    // Runs the word operation of one of OperationCommands.
    void OnOperation(UINT id);

    template <FenPasteMode Mode>
    void OnFenPasteMode() {
        SetFenPasteMode(Mode);
    }
    template <FenPasteMode Mode>
    void OnUpdateFenPasteMode(CCmdUI* ui) {
        ui->Enable(CanPasteFen() ? TRUE : FALSE);
        ui->SetCheck(m_fenPasteMode == Mode ? 1 : 0);
    }
    template <PieceFilter Pieces>
    void OnFenFilter() {
        ToggleFenFilter(Pieces);
    }
    template <PieceFilter Pieces>
    void OnUpdateFenFilter(CCmdUI* ui) {
        ui->Enable(CanPasteFen() ? TRUE : FALSE);
        ui->SetCheck((m_pieceFilter & Pieces) != 0 ? 1 : 0);
    }
};
