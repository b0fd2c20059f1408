// The number parser under any FEN mask and integer flag: what the mask and the flag may
// change, and that every text form the program writes reads back as its word.
#include "check.h"
#include "masks.h"

#include "engine/fen.h"
#include "engine/text.h"

#include <bit>
#include <cmath>
#include <string>

namespace {

std::string lowered(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// Every text the program writes for a word reads back as that word.
void checkWrittenForms(Bitboard word, PieceFilter mask, int flag) {
    const std::string hex = FormatBitboardHex(word);
    FUZZ_CHECK(hex.size() == 18);
    const ParsedText hexBack{word, PK_HEX};
    FUZZ_CHECK(ParseBitboardText(hex, mask, flag) == hexBack);
    FUZZ_CHECK(ParseBitboardText(lowered(hex), mask, flag) == hexBack);
    FUZZ_CHECK(ParseBitboardText(hex + " - Wenk1", mask, flag) == hexBack);

    const ParsedText decimalBack{word, PK_DECIMAL};
    FUZZ_CHECK(ParseBitboardText(FormatSignedDecimal(word), mask, flag == 0 ? 1 : flag) ==
               decimalBack);

    const double value = std::bit_cast<double>(word);
    if (std::isfinite(value)) {
        // Texts without a '.' ("1e+300", "-0") are read by the later rules.
        const std::string g20 = FormatDoubleG20(value);
        if (g20.find('.') != std::string::npos)
            FUZZ_CHECK(ParseBitboardText(g20, mask, flag) == (ParsedText{word, PK_DOUBLE}));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const PieceFilter mask = PickFenMask(in);
    const int flag = PickIntegerFlag(in);
    const std::string text = in.ConsumeRemainingBytesAsString();

    const ParsedText parsed = ParseBitboardText(text, mask, flag);
    FUZZ_CHECK((parsed.kind == PK_NONE) == text.empty());
    if (parsed.kind == PK_NONE) FUZZ_CHECK(parsed.word == 0);
    const bool prefixed = text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (prefixed) FUZZ_CHECK(parsed.kind == PK_HEX);

    // Only a non-zero flag counts, and only for a plain number.
    const ParsedText asInteger = ParseBitboardText(text, mask, 1);
    const ParsedText asDouble = ParseBitboardText(text, mask, 0);
    FUZZ_CHECK(parsed == (flag != 0 ? asInteger : asDouble));
    if (asInteger.kind != PK_DECIMAL) FUZZ_CHECK(asInteger == asDouble);
    if (asInteger.kind == PK_DECIMAL) FUZZ_CHECK(asDouble.kind == PK_DOUBLE);

    // The mask only picks squares of a placement: never the kind, never another reading.
    const ParsedText all = ParseBitboardText(text, -1, flag);
    FUZZ_CHECK(all.kind == parsed.kind);
    if (parsed.kind != PK_FEN) {
        FUZZ_CHECK(parsed == all);
    } else {
        FUZZ_CHECK(!prefixed && IsFenPlacement(text));
        FUZZ_CHECK((parsed.word & ~all.word) == 0);
        const Bitboard white = ParseBitboardText(text, mask & FEN_WHITE_MASK, flag).word;
        const Bitboard black = ParseBitboardText(text, mask & FEN_BLACK_MASK, flag).word;
        FUZZ_CHECK((white & black) == 0);
        FUZZ_CHECK((white | black) == parsed.word);
        FUZZ_CHECK(ParseBitboardText(text, 0, flag).word == 0);
    }

    checkWrittenForms(parsed.word, mask, flag);
    return 0;
}
