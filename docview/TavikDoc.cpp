#include "TavikDoc.h"

#include "engine/text.h"

std::string CTavikDoc::GetHexText() const { return FormatBitboardHex(m_bitboard); }

std::string CTavikDoc::MakeHistoryEntry(const std::string& text) const { return text + " - " + GetTitle(); }
