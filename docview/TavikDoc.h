// The board document: the one owner of the word that its views draw.
#pragma once

#include "engine/types.h"
#include "framework/Document.h"

#include <string>

// Sent with a document update: the bits that changed (old word XOR new word).
class UpdateHint : public CObject {
public:
    explicit UpdateHint(Bitboard changed) : m_changed(changed) {}
    Bitboard m_changed;
};

class CTavikDoc : public CDocument {
public:
    Bitboard m_bitboard = 0;
    std::string m_strLocalFen;

    BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }
    // The document has no file format: nothing is stored or loaded.
    void Serialize(CArchive&) override {}

    std::string GetHexText() const;
    std::string MakeHistoryEntry(const std::string& text) const;
    std::string GetHistoryEntry() const { return MakeHistoryEntry(GetHexText()); }

    // Local FEN: the placement text last read into this document, which the FEN commands
    // filter again instead of the clipboard.
    bool HasLocalFen() const { return m_strLocalFen.size() > 8; }
    // Stores the word read from text without telling any view; returns true, and keeps the
    // text as the local FEN, when it was read as a FEN placement.
    bool SetWordFromText(const std::string& text, PieceFilter fenMask, int integerFlag);
    // Reads the local FEN again under fenMask and repaints every view.
    void ReapplyLocalFen(PieceFilter fenMask, int integerFlag);
    void ClearLocalFen() { m_strLocalFen.clear(); }

    // Stops the auto operation of every window on this document, in view order, and
    // returns only when all of them have stopped (ID_AUTO_STOP and before any input).
    void StopAutoOperations();

protected:
    const MessageMap* GetMessageMap() const override;
};
