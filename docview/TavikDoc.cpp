/*
 * Reads text into the document's word and passes stop requests on to the views. SetWordFromText
 * only stores, so its caller must see to the repaint, as ReapplyLocalFen does.
 */
#include "TavikDoc.h"

#include "engine/text.h"
#include "framework/View.h"
#include "resources/ids.h"

#include <vector>

const MessageMap* CTavikDoc::GetMessageMap() const {
    static const MessageMap map{CDocument::GetMessageMap(),
                                {
                                    Command<&CTavikDoc::StopAutoOperations>(ID_AUTO_STOP),
                                }};
    return &map;
}

std::string CTavikDoc::GetHexText() const { return FormatBitboardHex(m_bitboard); }

std::string CTavikDoc::MakeHistoryEntry(const std::string& text) const {
    return text + " - " + GetTitle();
}

bool CTavikDoc::SetWordFromText(const std::string& text, PieceFilter fenMask, int integerFlag) {
    const ParsedText parsed = ParseBitboardText(text, fenMask, integerFlag);
    // Stored whatever kind was parsed: text that is no FEN placement still replaces the word, but
    // leaves the earlier local FEN as it was.
    m_bitboard = parsed.word;
    if (parsed.kind != PK_FEN) return false;
    m_strLocalFen = text;
    return true;
}

void CTavikDoc::ReapplyLocalFen(PieceFilter fenMask, int integerFlag) {
    SetWordFromText(m_strLocalFen, fenMask, integerFlag);
    // With no hint, a board view takes all 64 bits as changed.
    UpdateAllViews(nullptr);
}

// Sends rather than posts, so that no timer tick of any window can change the word after
// this returns and before the caller's edit.
void CTavikDoc::StopAutoOperations() {
    // A copy, so the loop's iterators stay valid if a handler changes the document's list.
    const std::vector<CView*> views = Views();
    for (CView* view : views)
        view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_AUTO_STOP_VIEW, 0), 0);
}
