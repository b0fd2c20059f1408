// The operand box's typing filter, once as a single step on any text and selection and once
// as a typing session against a model that simply never inserts a disallowed character.
#include "check.h"

#include "frames/OperandFilter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <string>

namespace {

void checkOneStep(FuzzedDataProvider& in) {
    const int start = in.ConsumeIntegralInRange(-2, 80);
    const int end = in.ConsumeBool() ? start : in.ConsumeIntegralInRange(-2, 80);
    const std::string text = in.ConsumeRandomLengthString(80);
    const auto filtered = FilterOperandText(text, start, end);
    const bool caretInText = start == end && start >= 1 && start <= static_cast<int>(text.size());
    const bool disallowed =
        caretInText && !IsOperandChar(text[static_cast<std::size_t>(start - 1)]);
    FUZZ_CHECK(filtered.has_value() == disallowed);
    if (!filtered) return;
    // Exactly the one character left of the caret goes, and the caret takes its place.
    FUZZ_CHECK(filtered->caret == start - 1);
    FUZZ_CHECK(filtered->text.size() + 1 == text.size());
    FUZZ_CHECK(filtered->text == text.substr(0, static_cast<std::size_t>(start - 1)) +
                                     text.substr(static_cast<std::size_t>(start)));
}

// Typing and caret moves: the box text, filtered after every character, equals a model that
// never took the disallowed characters.
void checkSession(FuzzedDataProvider& in) {
    std::string box, model;
    int caret = 0, modelCaret = 0;
    while (in.remaining_bytes() > 0) {
        const char c = in.ConsumeIntegral<char>();
        if (c == '\x7F' && in.remaining_bytes() > 0) { // a caret move
            caret = in.ConsumeIntegralInRange(0, static_cast<int>(box.size()));
            modelCaret = caret;
            continue;
        }
        box.insert(static_cast<std::size_t>(caret), 1, c);
        ++caret;
        if (const auto filtered = FilterOperandText(box, caret, caret)) {
            box = filtered->text;
            caret = filtered->caret;
        }
        if (IsOperandChar(c)) model.insert(static_cast<std::size_t>(modelCaret++), 1, c);
        FUZZ_CHECK(box == model && caret == modelCaret);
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
