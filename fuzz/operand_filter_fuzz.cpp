// The operand box's typing filter, once as a single step on any text and selection and once
// as a typing session against a model that simply never inserts a disallowed character.
#include "check.h"

#include "frames/OperandFilter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

namespace {

// Characters as the edit field holds them: UTF-8 bytes and the UTF-16 units they count.
struct Char {
    const char* bytes;
    int units;
};
constexpr Char Alphabet[] = {
    {"0", 1},
    {"x", 1},
    {"f", 1},
    {".", 1},
    {"g", 1},
    {" ", 1},
    {"\xC3\xBC", 1},
    {"\xC2\xA7", 1},
    {"\xE2\x82\xAC", 1},
    {"\xF0\x9F\x98\x80", 2},
};

void checkOneStep(FuzzedDataProvider& in) {
    const int start = in.ConsumeIntegralInRange(-2, 80);
    const int end = in.ConsumeBool() ? start : in.ConsumeIntegralInRange(-2, 80);
    const std::string text = in.ConsumeRandomLengthString(80);
    const auto filtered = FilterOperandText(text, start, end);
    if (!filtered) return;
    // One character (one to four bytes, one or two units) left of the caret goes, the rest
    // stays in order, and the caret moves left by the units removed.
    FUZZ_CHECK(start == end && filtered->caret < start && filtered->caret >= start - 2);
    const std::size_t kept = filtered->text.size();
    FUZZ_CHECK(kept < text.size() && kept + 4 >= text.size());
    const std::size_t removed = text.size() - kept;
    bool split = false;
    for (std::size_t at = 0; at <= kept && !split; ++at)
        split = filtered->text == text.substr(0, at) + text.substr(at + removed);
    FUZZ_CHECK(split);
}

// Typing and caret moves: the box text, filtered after every character, equals a model that
// never took the disallowed characters.
void checkSession(FuzzedDataProvider& in) {
    std::vector<const Char*> model;
    std::size_t modelCaret = 0; // in characters
    std::string box;
    int caret = 0; // in units
    const auto unitsBefore = [&model](std::size_t n) {
        int units = 0;
        for (std::size_t i = 0; i < n; ++i)
            units += model[i]->units;
        return units;
    };
    const auto bytesBefore = [&model](std::size_t n) {
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < n; ++i)
            bytes += std::char_traits<char>::length(model[i]->bytes);
        return bytes;
    };
    while (in.remaining_bytes() > 0) {
        const auto pick = in.ConsumeIntegralInRange<std::size_t>(0, std::size(Alphabet));
        if (pick == std::size(Alphabet)) { // a caret move
            modelCaret = in.ConsumeIntegralInRange<std::size_t>(0, model.size());
            caret = unitsBefore(modelCaret);
            continue;
        }
        const Char& c = Alphabet[pick];
        box.insert(bytesBefore(modelCaret), c.bytes);
        caret += c.units;
        if (const auto filtered = FilterOperandText(box, caret, caret)) {
            box = filtered->text;
            caret = filtered->caret;
        }
        const std::string typed = c.bytes;
        if (typed.size() == 1 && IsOperandChar(typed[0]))
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(modelCaret++), &c);
        std::string expected;
        for (const Char* m : model)
            expected += m->bytes;
        FUZZ_CHECK(box == expected && caret == unitsBefore(modelCaret));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool())
        checkOneStep(in);
    else
        checkSession(in);
    return 0;
}
