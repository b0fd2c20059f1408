// Writes the bash completion of tavik-cli from its template, with the operation names of
// the engine's table in place of the template's @...@ lists.
#include "engine/operations.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Joins with spaces the names of the operations that take an operand, or of those that take none,
// so each table entry feeds exactly one of the two lists.
std::string names(bool withOperand) {
    std::string list;
    for (const WordOperation& op : WordOperations()) {
        if ((op.operand != OperandKind::None) != withOperand) continue;
        for (const std::string_view name : {op.name, op.shortName})
            if (!name.empty()) list += (list.empty() ? "" : " ") + std::string(name);
    }
    return list;
}

void replace(std::string& text, const std::string& marker, const std::string& by) {
    // The search resumes where the inserted text starts, so the replacement must not contain the
    // marker, or the loop would never end.
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.replace(at, marker.size(), by);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_completion TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    std::string completion = text.str();
    replace(completion, "@TAVIK_UNARY_OPERATIONS@", names(false));
    replace(completion, "@TAVIK_BINARY_OPERATIONS@", names(true));
    std::ofstream out(argv[2]);
    out << completion;
    // A failed open of the template still shows in the stream's state here; the flush forces
    // buffered text out, so a write error reaches the exit status.
    if (!in || !out.flush()) {
        std::cerr << "make_completion: cannot read " << argv[1] << " or write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
