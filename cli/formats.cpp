#include "formats.h"

#include "engine/display.h"
#include "engine/mapping.h"
#include "engine/squares.h"
#include "engine/text.h"
#include "engine/transform.h"

#include <bit>
#include <cstdio>
#include <ostream>

namespace {

std::string lowerHex(Bitboard word) {
    std::string text = FormatBitboardHex(word);
    for (char& c : text)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c + 32);
    return text;
}

std::string binary(Bitboard word) {
    std::string text = "0b";
    for (int bit = 63; bit >= 0; --bit)
        text += ((word >> bit) & 1) ? '1' : '0';
    return text;
}

// The bit indices in the order in which a loop that takes the lowest set bit visits them.
std::string bitIndices(Bitboard word) {
    std::string text;
    for (; word; word &= word - 1)
        text += (text.empty() ? "" : " ") + std::to_string(std::countr_zero(word));
    return text;
}

// The length of the valid UTF-8 sequence at the start of s, or 0: no overlong forms, no
// surrogates, nothing beyond U+10FFFF, so the document stays well-formed.
std::size_t utf8Length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto cont = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
    const unsigned c = b(0);
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) >= 0xA0)) return 0;
        // U+FFFE and U+FFFF are not characters of XML.
        if (c == 0xEF && b(1) == 0xBF && b(2) >= 0xBE) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if ((c == 0xF0 && b(1) < 0x90) || (c == 0xF4 && b(1) >= 0x90)) return 0;
        return 4;
    }
    return 0;
}

// Escapes the XML specials and keeps tabs and valid UTF-8; any other control byte or
// invalid byte becomes '?', so that any input bytes give a well-formed document.
std::string xmlText(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '\t')
            out += "&#9;";
        else if (c >= 0x80) {
            const std::size_t n = utf8Length(s.substr(i));
            out += n ? std::string(s.substr(i, n)) : "?";
            i += n ? n : 1;
            continue;
        } else if (c < 0x20 || c == 0x7F)
            out += '?';
        else
            out += s[i];
        ++i;
    }
    return out;
}

std::string rgb(const Rgb& c) {
    return "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
           std::to_string(c.blue) + ")";
}

// The board window's layout at a 500 x 420 client area: the board's top-left corner at
// (8, 18), cells 50 x 48, discs inset by 3, the lane panel at x 416 over a height of 384.
constexpr int Width = 500, Height = 420, Left = 8, Top = 18, CellW = 50, CellH = 48, Inset = 3;
constexpr int PanelLeft = 416, PanelHeight = 384, FenTop = 402;

// The window's text font is 16 pixels from top to bottom of its cell, its board font 18;
// these are their em sizes and the baselines below a text's top.
constexpr int TextEm = 13, TextAscent = 13, LabelEm = 16, LabelAscent = 13;

void text(std::string& svg, int x, int top, std::string_view s) {
    svg += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(top + TextAscent) + "\">" +
           xmlText(s) + "</text>\n";
}

} // namespace

std::string BoardSvg(Bitboard word, DataType type, int mapping, std::string_view fen) {
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"500\" height=\"420\" "
                      "viewBox=\"0 0 500 420\">\n";
    svg += "<rect width=\"" + std::to_string(Width) + "\" height=\"" + std::to_string(Height) +
           "\" fill=\"#fff\"/>\n";
    svg += "<g font-family=\"Tahoma, sans-serif\" font-size=\"" + std::to_string(TextEm) +
           "\" fill=\"#000\" xml:space=\"preserve\" style=\"white-space:pre\">\n";
    text(svg, 6, 0, FormatTopLine(word));
    const auto lanes = LanePanelTexts(word, type);
    for (std::size_t k = 0; k < lanes.size(); ++k) {
        const int n = static_cast<int>(k), h = PanelHeight;
        int y = Top;
        if (type == DT_SIMD32) y = Top + h / 4 - 8 + n * (h / 2);
        if (type == DT_SIMD16) y = Top + h / 8 - 6 + (n * h) / 4;
        if (type == DT_SIMD8) y = Top + h / 16 - 6 + (n * h) / 8;
        text(svg, PanelLeft, y, lanes[k]);
    }
    if (fen.size() > 8) text(svg, Left, FenTop, "Fen: " + std::string(fen));
    svg += "</g>\n";
    svg += "<g font-family=\"Courier New, monospace\" font-size=\"" + std::to_string(LabelEm) +
           "\" font-weight=\"500\" text-anchor=\"middle\" fill=\"#000\">\n";
    for (int s = 0; s < 64; ++s) {
        const int c = MapSquareToCell(mapping, s);
        const int x = Left + (c & 7) * CellW, y = Top + (7 - (c >> 3)) * CellH;
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(CellW) + "\" height=\"" + std::to_string(CellH) + "\" fill=\"" +
               rgb(SquareRgb[((s & 7) ^ (s >> 3)) & 1]) + "\"/>\n";
        if (((word >> s) & 1) == 0) continue;
        // The outline runs through the centres of the disc rectangle's edge pixels.
        const double rx = (CellW - 2 * Inset - 1) / 2.0, ry = (CellH - 2 * Inset - 1) / 2.0;
        const int cx = x + CellW / 2, cy = y + CellH / 2;
        char ellipse[200];
        std::snprintf(ellipse, sizeof ellipse,
                      "<ellipse cx=\"%d\" cy=\"%d\" rx=\"%.1f\" ry=\"%.1f\" fill=\"%s\" "
                      "stroke=\"#000\" stroke-width=\"1\"/>\n",
                      cx, cy, rx, ry, rgb(DiscRgb(type, s)).c_str());
        svg += ellipse;
        // The label's top lies a fifth of the disc's height above its centre.
        const int labelTop = cy - (CellH - 2 * Inset) / 5;
        svg += "<text x=\"" + std::to_string(cx) + "\" y=\"" +
               std::to_string(labelTop + LabelAscent) + "\">" + xmlText(SquareLabel(type, s)) +
               "</text>\n";
    }
    svg += "</g>\n</svg>";
    return svg;
}

std::string FormatWord(WordFormat format, Bitboard word, DataType type, int mapping,
                       std::string_view fen) {
    switch (format) {
    case WF_HEX: return FormatBitboardHex(word);
    case WF_C: return FormatBitboardHex(word) + "ULL";
    case WF_RUST: return FormatBitboardHex(word) + "_u64";
    case WF_PYTHON: return lowerHex(word);
    case WF_SQUARES: return FormatSquareList(word);
    case WF_GRID: return FormatGrid(word);
    case WF_UDEC: return std::to_string(word);
    case WF_BIN: return binary(word);
    case WF_INDICES: return bitIndices(word);
    case WF_SVG: break;
    }
    return BoardSvg(word, type, mapping, fen);
}

void PrintDiffBoard(std::ostream& out, std::string_view header, Bitboard word, Bitboard other,
                    int mapping) {
    std::array<int, 64> squareOfCell{};
    for (int s = 0; s < 64; ++s)
        squareOfCell[static_cast<std::size_t>(MapSquareToCell(mapping, s))] = s;
    out << header << "    a b c d e f g h\n";
    for (int row = 0; row < 8; ++row) {
        out << 8 - row << "  ";
        for (int column = 0; column < 8; ++column) {
            const int cell = (7 - row) * 8 + column;
            const int s = squareOfCell[static_cast<std::size_t>(cell)];
            const bool a = (word >> s) & 1, b = (other >> s) & 1;
            out << ' ' << (a && b ? DiffBoth : a ? DiffOnlyInput : b ? DiffOnlyOther : DiffNeither);
        }
        out << "\n";
    }
    out << DiffOnlyInput << " only in the input: " << popCount(word & ~other) << "   "
        << DiffOnlyOther << " only in the other: " << popCount(other & ~word) << "   " << DiffBoth
        << " in both: " << popCount(word & other) << "\n";
}
