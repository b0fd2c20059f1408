// The FEN placement reader: acceptance never depends on the mask, white and black split the
// squares of the full reading, and the mask selects letter classes one by one.
#include "check.h"
#include "masks.h"

#include "engine/fen.h"
#include "engine/text.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const PieceFilter mask = PickFenMask(in);
    const PieceFilter other = PickFenMask(in);
    const std::string text = in.ConsumeRemainingBytesAsString();

    const auto all = ReadFenPlacement(text, -1);
    const auto white = ReadFenPlacement(text, FEN_WHITE_MASK);
    const auto black = ReadFenPlacement(text, FEN_BLACK_MASK);
    const auto masked = ReadFenPlacement(text, mask);
    const auto none = ReadFenPlacement(text, 0);
    FUZZ_CHECK(white.has_value() == all.has_value());
    FUZZ_CHECK(black.has_value() == all.has_value());
    FUZZ_CHECK(masked.has_value() == all.has_value());
    FUZZ_CHECK(none.has_value() == all.has_value());
    FUZZ_CHECK(IsFenPlacement(text) == all.has_value());
    if (!all) return 0;

    FUZZ_CHECK((*white & *black) == 0);
    FUZZ_CHECK((*white | *black) == *all);
    FUZZ_CHECK(*none == 0);
    FUZZ_CHECK((*masked & ~*all) == 0);
    // Each class sets its own squares: the reading of a union is the union of the readings,
    // and bits 1 and 14 to 31 choose nothing.
    FUZZ_CHECK(*ReadFenPlacement(text, mask | other) == (*masked | *ReadFenPlacement(text, other)));
    FUZZ_CHECK(*ReadFenPlacement(text, mask & 0x3FFD) == *masked);
    // The reader stops after the placement: whatever follows changes nothing.
    FUZZ_CHECK(ReadFenPlacement(text + " w - - 0 1", mask) == masked);
    // The parser hands an unprefixed placement to the reader under the same mask.
    const bool prefixed = text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (!prefixed) FUZZ_CHECK(ParseBitboardText(text, mask, 1) == (ParsedText{*masked, PK_FEN}));
    return 0;
}
