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

    // Stops the auto operation of every window on this document, in view order, and
    // returns only when all of them have stopped (ID_AUTO_STOP and before any input).
    void StopAutoOperations();

protected:
    const MessageMap* GetMessageMap() const override;
};
