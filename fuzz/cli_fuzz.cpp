// tavik-cli's argument and line handling through RunCli. Loose arguments: the exit status
// and the error stream always agree. Valid options with --json: the texts as arguments and
// the same texts as lines of standard input print the same, one object per text, and each
// object's fields agree with the engine's reading of the text.
#include "check.h"

#include "cli.h"
#include "engine/fen.h"
#include "engine/operations.h"
#include "engine/text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <bit>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Run {
    int status;
    std::string out, err;
};

Run runCli(const std::vector<std::string>& args, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunCli(args, in, out, err);
    return {status, out.str(), err.str()};
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// A usage error or a text that --read rejects gives status 2 with a message; only a refused
// division makes the status 1, with one line for each. A message quotes the text it refuses
// as it is, line breaks included, so only its start is checked.
void checkStatus(const Run& run) {
    FUZZ_CHECK(run.status >= 0 && run.status <= 2);
    FUZZ_CHECK(run.err.empty() || run.err.back() == '\n');
    if (run.status == 0) FUZZ_CHECK(run.err.empty());
    // Every message is one line of its own, whatever the user's text holds.
    if (run.status == 2)
        for (const auto& line : lines(run.err))
            FUZZ_CHECK(line.rfind("tavik-cli: ", 0) == 0);
    if (run.status == 1) {
        const auto errLines = lines(run.err);
        FUZZ_CHECK(!errLines.empty());
        for (const auto& line : errLines)
            FUZZ_CHECK(line.rfind("tavik-cli: ", 0) == 0 &&
                       line.ends_with(": division by zero, word left unchanged"));
    }
}

constexpr auto Words = std::to_array<const char*>({
    "--json",   "--help", "--type", "--pieces", "--filter",   "--mapping",    "--op",
    "--format", "--read", "--diff", "--remap",  "--",         "--type=simd8", "--json=1",
    "float",    "INT64",  "white",  "black",    "empty",      "all",          "KQ",
    "kqrbnp",   "x",      "LERF",   "befler",   "LERF:BERF",  "7:0",          "hex",
    "c",        "rust",   "python", "squares",  "grid",       "svg",          "a1 c3 h8",
    "shl8",     "add=1",  "div=0",  "mod=0",    "--op=div=0", "--op=inc",     "--bogus",
    "magic",    "rook",   "e4",     "--find",   "--shift",    "shl=64",       "rook=a1",
    "-",        "",
});

void checkLooseArguments(FuzzedDataProvider& in) {
    std::vector<std::string> args(in.ConsumeIntegralInRange<std::size_t>(0, 8));
    for (auto& arg : args)
        arg = in.ConsumeBool() ? Words[in.ConsumeIntegralInRange<std::size_t>(0, Words.size() - 1)]
                               : in.ConsumeRandomLengthString(40);
    const Run run = runCli(args, in.ConsumeRemainingBytesAsString());
    if (!args.empty() && args[0] == "magic") {
        // The magic subcommand: 1 is a magic that is not usable (no message) or none found.
        FUZZ_CHECK(run.status >= 0 && run.status <= 2);
        for (const auto& line : lines(run.err))
            FUZZ_CHECK(line.rfind("tavik-cli: magic: ", 0) == 0);
        if (run.status == 2) FUZZ_CHECK(run.out.empty() && !run.err.empty());
        if (run.status == 0) FUZZ_CHECK(run.err.empty() && !run.out.empty());
        return;
    }
    checkStatus(run);
}

constexpr std::array<const char*, 5> Types = {"float", "int64", "simd32", "simd16", "simd8"};
constexpr std::array<const char*, 4> Pieces = {"empty", "all", "white", "black"};
constexpr std::array<const char*, 8> Mappings = {"LERF",   "BERF",   "LEFR",   "BEFR",
                                                 "LERBEF", "BERLEF", "LEFBER", "BEFLER"};
constexpr std::array<std::pair<char, PieceFilter>, 6> Kinds = {{
    {'K', FEN_KINGS},
    {'Q', FEN_QUEENS},
    {'R', FEN_ROOKS},
    {'B', FEN_BISHOPS},
    {'N', FEN_KNIGHTS},
    {'P', FEN_PAWNS},
}};
constexpr std::array<const char*, 4> Formats = {"hex", "c", "rust", "python"};
constexpr std::array<const char*, 5> KindNames = {"none", "hex", "decimal", "double", "fen"};

template <std::size_t N>
std::size_t pick(FuzzedDataProvider& in, const std::array<const char*, N>&) {
    return in.ConsumeIntegralInRange<std::size_t>(0, N - 1);
}

std::string anyCase(FuzzedDataProvider& in, std::string s) {
    for (char& c : s)
        if (in.ConsumeBool() && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// The text of a JSON field that follows the escaped input; none of its names can occur there.
std::string field(const std::string& line, const std::string& name, char end) {
    const std::string key = "\"" + name + "\":";
    const std::size_t at = line.rfind(key);
    FUZZ_CHECK(at != std::string::npos);
    const std::size_t from = at + key.size();
    return line.substr(from, line.find(end, from + 1) - from);
}

void checkValidOptions(FuzzedDataProvider& in) {
    std::vector<std::string> options = {"--json"};
    int type = in.ConsumeIntegralInRange(0, 4);
    const int pieces = in.ConsumeIntegralInRange(0, 3);
    PieceFilter filter = -1;
    if (in.ConsumeBool())
        options.insert(options.end(),
                       {"--type", anyCase(in, Types[static_cast<std::size_t>(type)])});
    else
        type = DT_INT64;
    if (pieces != 1 || in.ConsumeBool())
        options.push_back("--pieces=" + std::string(Pieces[static_cast<std::size_t>(pieces)]));
    if (pieces != 0 && in.ConsumeBool()) {
        std::string letters = in.ConsumeRandomLengthString(8);
        for (char& c : letters)
            c = "KQRBNPkqrbnp"[static_cast<unsigned char>(c) % 12];
        for (const auto& [letter, bits] : Kinds)
            if (letters.find(letter) == std::string::npos &&
                letters.find(static_cast<char>(letter + 32)) == std::string::npos)
                filter &= ~bits;
        options.insert(options.end(), {"--filter", letters});
    }
    if (in.ConsumeBool())
        options.push_back("--mapping=" + anyCase(in, Mappings[pick(in, Mappings)]));
    const int steps = in.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < steps; ++i) {
        // Any operation of the table, by either name, with an operand of its kind; a mask
        // or an occupancy is read as the inputs are, which never refuses a text here.
        const auto table = WordOperations();
        const WordOperation& picked =
            table[in.ConsumeIntegralInRange<std::size_t>(0, table.size() - 1)];
        const std::string_view name =
            !picked.shortName.empty() && in.ConsumeBool() ? picked.shortName : picked.name;
        std::string op = anyCase(in, std::string(name));
        if (picked.operand == OperandKind::Count)
            op += "=" + std::to_string(in.ConsumeIntegralInRange(0, 63));
        else if (picked.operand != OperandKind::None)
            op += "=" + in.ConsumeRandomLengthString(24);
        options.insert(options.end(), {"--op", op});
    }
    std::vector<std::string> texts(in.ConsumeIntegralInRange<std::size_t>(1, 4));
    for (auto& text : texts) {
        text = in.ConsumeRandomLengthString(120);
        std::erase(text, '\n');
        // A lone "-" reads standard input in place of a text, even after "--".
        if (text == "-") text = "0";
    }

    std::vector<std::string> asArguments = options;
    asArguments.push_back("--");
    asArguments.insert(asArguments.end(), texts.begin(), texts.end());
    std::string asLines;
    for (const auto& text : texts)
        asLines += text + "\n";
    const Run byArgument = runCli(asArguments, "");
    const Run byLine = runCli(options, asLines);
    checkStatus(byArgument);
    FUZZ_CHECK(byArgument.status != 2);
    FUZZ_CHECK(byArgument.status == byLine.status);
    FUZZ_CHECK(byArgument.out == byLine.out && byArgument.err == byLine.err);

    // The one-word formats write texts that the parser reads back as the printed word.
    std::vector<std::string> asFormat(asArguments.begin() + 1, asArguments.end());
    asFormat.insert(asFormat.begin(), {"--format", Formats[pick(in, Formats)]});
    const Run formatted = runCli(asFormat, "");
    checkStatus(formatted);
    FUZZ_CHECK(formatted.status == byArgument.status && formatted.err == byArgument.err);
    const auto words = lines(formatted.out);
    FUZZ_CHECK(words.size() == texts.size());

    const auto objects = lines(byArgument.out);
    FUZZ_CHECK(objects.size() == texts.size());
    const PieceFilter mask = pieces == 2   ? filter & FEN_WHITE_MASK
                             : pieces == 3 ? filter & FEN_BLACK_MASK
                             : pieces == 0 ? -1
                                           : filter;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& object = objects[i];
        FUZZ_CHECK(object.rfind("{\"input\":\"", 0) == 0 && object.ends_with("]}"));
        const ParsedText parsed = ParseBitboardText(PreparePastedText(texts[i]), mask, type);
        FUZZ_CHECK(field(object, "kind", '"') ==
                   "\"" + std::string(KindNames[static_cast<std::size_t>(parsed.kind)]));
        const std::string hex = field(object, "hex", '"').substr(1);
        const ParsedText word = ParseBitboardText(hex, 0, 1);
        FUZZ_CHECK(hex.size() == 18 && word.kind == PK_HEX && FormatBitboardHex(word.word) == hex);
        FUZZ_CHECK(field(object, "bits", ',') == std::to_string(std::popcount(word.word)));
        FUZZ_CHECK(ParseBitboardText(words[i], 0, 1) == word);
        FUZZ_CHECK(field(object, "decimal", '"') == "\"" + FormatSignedDecimal(word.word));
        if (steps == 0) {
            const Bitboard expected =
                pieces == 0 && parsed.kind == PK_FEN ? ~parsed.word : parsed.word;
            FUZZ_CHECK(word.word == expected);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool())
        checkLooseArguments(in);
    else
        checkValidOptions(in);
    return 0;
}
