#include "LineLayout.h"

#include <QFontMetrics>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <list>
#include <string>
#include <vector>

namespace {

constexpr int First = 0x20, Last = 0x7E, Count = Last - First + 1;
// Marks what is not known yet, and what shaping showed cannot be taken from the tables.
constexpr std::int32_t Unknown = INT32_MIN, Unusable = INT32_MIN + 1;

// Positions are kept in 1/64 pixel, the unit the shaper's positions come in.
std::int32_t ToUnits(qreal x) { return static_cast<std::int32_t>(std::lround(x * 64)); }

// What the lines shaped so far in one font taught: each character's glyph, its advance at
// the end of a line, and its advance before each following character.
struct FontTables {
    QFont font;
    QRawFont raw;
    int ascent = 0, height = 0;
    std::array<quint32, Count> glyph{};
    std::array<bool, Count> glyphKnown{};
    // The reach of each glyph's ink from its origin, in whole pixels.
    std::array<std::pair<int, int>, Count> ink{};
    std::array<std::int32_t, Count> lastAdvance;
    std::vector<std::int32_t> pairAdvance;
    // The lines laid out last: a line is laid out to compare it and again to draw it; a view
    // shows up to ten lines in one font, and a step compares each one's old and new text.
    std::array<std::pair<std::string, LaidOutLine>, 16> recentLines;
    std::size_t nextRecent = 0;

    explicit FontTables(const QFont& f)
        : font(f), pairAdvance(static_cast<std::size_t>(Count * Count), Unknown) {
        lastAdvance.fill(Unknown);
        const QFontMetrics fm(font);
        ascent = fm.ascent();
        height = fm.height();
    }
    std::int32_t& pair(int a, int b) {
        return pairAdvance[static_cast<std::size_t>(a - First) * static_cast<std::size_t>(Count) +
                           static_cast<std::size_t>(b - First)];
    }
};

// Kept on the heap and never destroyed: fonts destroyed among the static objects at exit
// would reach into Qt's font cache after it is gone (as when the X connection breaks).
FontTables& TablesOf(const QFont& font) {
    static auto& recent = *new std::list<FontTables>;
    constexpr std::size_t MaxFonts = 8;
    auto it = std::find_if(recent.begin(), recent.end(),
                           [&](const FontTables& t) { return t.font == font; });
    if (it != recent.end()) {
        recent.splice(recent.begin(), recent, it);
    } else {
        recent.emplace_front(font);
        if (recent.size() > MaxFonts) recent.pop_back();
    }
    return recent.front();
}

bool Printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= First && u <= Last;
    });
}

// Whether every glyph and advance of the line is in the tables.
bool Known(FontTables& t, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        if (!t.glyphKnown[static_cast<std::size_t>(c - First)]) return false;
        const std::int32_t advance = i + 1 < text.size()
                                         ? t.pair(c, static_cast<unsigned char>(text[i + 1]))
                                         : t.lastAdvance[static_cast<std::size_t>(c - First)];
        if (advance == Unknown || advance == Unusable) return false;
    }
    return true;
}

// Rounds a width in 1/64 pixel to whole pixels, halves upwards, as the font metrics do.
int RoundUnits(std::int64_t units) { return static_cast<int>((units + 32) >> 6); }

LaidOutLine FromTables(FontTables& t, std::string_view text) {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    QList<std::pair<int, int>> ink;
    ink.reserve(static_cast<qsizetype>(text.size()));
    glyphs.reserve(static_cast<qsizetype>(text.size()));
    positions.reserve(static_cast<qsizetype>(text.size()));
    std::int64_t x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        const auto k = static_cast<std::size_t>(c - First);
        glyphs.push_back(t.glyph[k]);
        positions.push_back(QPointF(static_cast<qreal>(x) / 64, 0));
        const int origin = static_cast<int>(x >> 6);
        ink.emplace_back(origin + t.ink[k].first, origin + 1 + t.ink[k].second);
        x += i + 1 < text.size() ? t.pair(c, static_cast<unsigned char>(text[i + 1]))
                                 : t.lastAdvance[static_cast<std::size_t>(c - First)];
    }
    LaidOutLine line;
    line.glyphs.setRawFont(t.raw);
    line.glyphs.setGlyphIndexes(glyphs);
    line.glyphs.setPositions(positions);
    line.ink = std::move(ink);
    line.width = RoundUnits(x);
    line.ascent = t.ascent;
    line.height = t.height;
    return line;
}

// Shapes the line whole and learns its glyphs and advances; false where the shaping is not
// one glyph per character on the baseline in one font, which the tables cannot give.
bool Learn(FontTables& t, std::string_view text) {
    const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    QTextLayout layout(s, t.font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) return false;
    const QList<QGlyphRun> runs = line.glyphRuns();
    if (runs.size() != 1) return false;
    const QList<quint32> glyphs = runs[0].glyphIndexes();
    const QList<QPointF> positions = runs[0].positions();
    if (glyphs.size() != s.size() || positions.size() != s.size()) return false;
    // A font engine made anew (the font database changed, as when a font file is added)
    // may resolve the font to other glyphs: what was learnt goes, and learning starts again.
    if (t.raw.isValid() && runs[0].rawFont() != t.raw) t = FontTables(t.font);
    const std::int32_t baseline = ToUnits(line.ascent());
    if (positions[0].x() != 0) return false;
    for (const QPointF& p : positions)
        if (ToUnits(p.y()) != baseline) return false;
    // A glyph other than the character's own shows a substitution: its neighbours are
    // shaped whole from then on.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto k = static_cast<std::size_t>(static_cast<unsigned char>(text[i]) - First);
        const quint32 g = glyphs[static_cast<qsizetype>(i)];
        if (t.glyphKnown[k] && t.glyph[k] != g) {
            for (std::size_t j = i > 0 ? i - 1 : 0; j < std::min(i + 1, text.size() - 1); ++j)
                t.pair(static_cast<unsigned char>(text[j]),
                       static_cast<unsigned char>(text[j + 1])) = Unusable;
            return false;
        }
    }
    t.raw = runs[0].rawFont();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        const auto k = static_cast<std::size_t>(c - First);
        t.glyph[k] = glyphs[static_cast<qsizetype>(i)];
        if (!t.glyphKnown[k]) {
            const QRectF box = t.raw.boundingRect(t.glyph[k]);
            t.ink[k] = {static_cast<int>(std::floor(box.left())) - 1,
                        static_cast<int>(std::ceil(box.right())) + 1};
        }
        t.glyphKnown[k] = true;
        const qreal next = i + 1 < text.size() ? positions[static_cast<qsizetype>(i) + 1].x()
                                               : line.horizontalAdvance();
        const std::int32_t advance = ToUnits(next - positions[static_cast<qsizetype>(i)].x());
        std::int32_t& slot = i + 1 < text.size()
                                 ? t.pair(c, static_cast<unsigned char>(text[i + 1]))
                                 : t.lastAdvance[k];
        // An advance that differs from the one learnt before depends on more than the pair.
        if (slot == Unknown) {
            slot = advance;
        } else if (slot != advance) {
            slot = Unusable;
        }
    }
    return true;
}

bool Plain(const QFont& font) {
    return !font.underline() && !font.overline() && !font.strikeOut() &&
           font.letterSpacing() == 0 && font.wordSpacing() == 0 &&
           font.capitalization() == QFont::MixedCase && font.stretch() == QFont::AnyStretch;
}

} // namespace

std::optional<LaidOutLine> LayOutLine(const QFont& font, std::string_view text) {
    if (text.empty() || !Plain(font) || !Printable(text)) return std::nullopt;
    FontTables& t = TablesOf(font);
    for (const auto& [line, laidOut] : t.recentLines)
        if (line == text) return laidOut;
    if (!Known(t, text) && (!Learn(t, text) || !Known(t, text))) return std::nullopt;
    auto& slot = t.recentLines[t.nextRecent];
    t.nextRecent = (t.nextRecent + 1) % t.recentLines.size();
    slot = {std::string(text), FromTables(t, text)};
    return slot.second;
}

std::vector<std::pair<int, int>> ChangedStretches(const QFont& font, std::string_view before,
                                                  std::string_view after) {
    if (before == after) return {};
    const auto a = LayOutLine(font, before), b = LayOutLine(font, after);
    if ((!a && !before.empty()) || (!b && !after.empty())) return {{INT_MIN / 2, INT_MAX / 2}};
    const LaidOutLine none;
    const LaidOutLine& la = a ? *a : none;
    const LaidOutLine& lb = b ? *b : none;
    const QList<quint32> ga = la.glyphs.glyphIndexes(), gb = lb.glyphs.glyphIndexes();
    const QList<QPointF> pa = la.glyphs.positions(), pb = lb.glyphs.positions();
    std::vector<std::pair<int, int>> stretches;
    const auto add = [&](int from, int to) {
        if (!stretches.empty() && from <= stretches.back().second) {
            stretches.back().second = std::max(stretches.back().second, to);
        } else {
            stretches.emplace_back(from, to);
        }
    };
    // Glyphs at the same positions in both lines differ one by one, by their ink; from where
    // the positions part, all up to the longer end differs, the opaque box's end included.
    const qsizetype common = std::min(pa.size(), pb.size());
    qsizetype i = 0;
    for (; i < common && pa[i] == pb[i]; ++i)
        if (ga[i] != gb[i])
            add(std::min(la.ink[i].first, lb.ink[i].first),
                std::max(la.ink[i].second, lb.ink[i].second));
    if (i < pa.size() || i < pb.size() || la.width != lb.width) {
        int from = std::min(la.width, lb.width), to = std::max(la.width, lb.width);
        for (const LaidOutLine* l : {&la, &lb})
            for (qsizetype k = i; k < l->ink.size(); ++k) {
                from = std::min(from, l->ink[k].first);
                to = std::max(to, l->ink[k].second);
            }
        add(from, to);
    }
    return stretches;
}
