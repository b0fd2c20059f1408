// The literal reader on any bytes: it reads the whole text or names a column inside it, and
// a text it reads keeps its word when it is parenthesized, negated twice or combined with
// the neutral operands of | and *.
#include "check.h"

#include "engine/literal.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const LiteralReading r = ReadLiteral(text);
    if (!r.word) {
        FUZZ_CHECK(r.column >= 1 && r.column <= text.size() + 1 && !r.reason.empty());
        return 0;
    }
    FUZZ_CHECK(r.reason.empty());
    for (const std::string& same :
         {"(" + text + ")", "~~(" + text + ")", "(" + text + ") | 0", "1 * (" + text + ")"}) {
        const LiteralReading again = ReadLiteral(same);
        // The wrapping adds levels, which a text at the nesting limit cannot take.
        FUZZ_CHECK(again.word == r.word || again.reason.find("nesting") != std::string::npos);
    }
    return 0;
}
