#include "DC.h"

#include "GlyphTiles.h"
#include "LineLayout.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <utility>

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

namespace {

bool familyInstalled(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// Returns winAscent + winDescent over unitsPerEm from the face's OS/2 and head tables:
// the factor from the em to the cell height that the window system measures with.
double cellPerEm(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    if (os2.size() < 78 || head.size() < 20) return 0;
    const auto u16 = [](const QByteArray& t, int at) {
        return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(t.constData()) + at);
    };
    const double unitsPerEm = u16(head, 18);
    const double cell = u16(os2, 74) + u16(os2, 76); // usWinAscent + usWinDescent
    return unitsPerEm > 0 ? cell / unitsPerEm : 0;
}

} // namespace

void CFont::LoadExtraFonts() {
    static const bool loaded = [] {
        for (const char* path :
             {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
        return true;
    }();
    (void)loaded;
}

QString CFont::ResolveFamily(const std::string& face, bool fixedPitch) {
    // The extra fonts are proportional faces: a fixed-pitch request would only learn that
    // they do not fit, so the start-up's fixed-pitch fonts leave them unread.
    if (!fixedPitch) LoadExtraFonts();
    QString wanted = QString::fromStdString(face);
    if (!wanted.isEmpty() && familyInstalled(wanted)) {
        // An alias such as "Courier New" may resolve to a substitute: keep it only when it
        // has the pitch that was asked for. The database knows the pitch without loading
        // the face, which a probe font would.
        if (!fixedPitch || QFontDatabase::isFixedPitch(wanted)) return wanted;
    }
    const char* fallbacks[] = {"Liberation Mono", "DejaVu Sans Mono"};
    if (fixedPitch) {
        for (const char* f : fallbacks)
            if (familyInstalled(f)) return QString::fromLatin1(f);
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    }
    QFont probe(wanted);
    return QFontInfo(probe).family();
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return FALSE;
    m_lf = *lf;
    const bool fixed = (lf->lfPitchAndFamily & 3) == FIXED_PITCH;
    QFont font(ResolveFamily(lf->lfFaceName, fixed));
    font.setStyleStrategy(lf->lfQuality == PROOF_QUALITY ? QFont::PreferQuality
                                                         : QFont::PreferDefault);
    if (fixed) font.setFixedPitch(true);
    font.setItalic(lf->lfItalic != 0);
    font.setUnderline(lf->lfUnderline != 0);
    font.setStrikeOut(lf->lfStrikeOut != 0);
    const int weight = lf->lfWeight <= 0 ? FW_NORMAL : std::min(lf->lfWeight, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    int em = 12;
    if (lf->lfHeight < 0) {
        em = -lf->lfHeight;
    } else if (lf->lfHeight > 0) {
        // The tables do not depend on the size; measuring at the em that common faces give
        // (a cell about 1.15 em high) lets the font drawn later reuse the face loaded here.
        font.setPixelSize(std::max(static_cast<int>(std::lround(lf->lfHeight / 1.15)), 1));
        const double factor = cellPerEm(font);
        em = factor > 0 ? static_cast<int>(std::lround(lf->lfHeight / factor)) : lf->lfHeight;
    }
    font.setPixelSize(std::max(em, 1));
    m_font = font;
    m_created = true;
    return TRUE;
}

struct CDC::Shadow {
    QImage page;
    QPainter painter;
};

CDC::CDC(QPainter* painter, bool printing) : m_painter(painter), m_printing(printing) {
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    const QPaintEngine* engine = m_painter->paintEngine();
    const QPaintDevice* device = m_painter->device();
    // Only the raster engine inverts: the PDF engine claims raster operations and ignores them.
    if (engine && device && engine->type() != QPaintEngine::Raster) {
        const QRect logical = m_painter->worldTransform().inverted().mapRect(
            QRect(0, 0, device->width(), device->height()));
        if (!logical.isEmpty()) {
            m_shadow = std::make_unique<Shadow>();
            m_shadow->page =
                QImage(logical.right() + 1, logical.bottom() + 1, QImage::Format_RGB32);
            m_shadow->page.fill(Qt::white);
            m_shadow->painter.begin(&m_shadow->page);
            m_shadow->painter.setRenderHint(QPainter::Antialiasing, false);
            m_shadow->painter.setRenderHint(QPainter::TextAntialiasing, true);
        }
    }
    if (m_painter->hasClipping()) m_clip = m_painter->clipRegion();
    // A widget's paint clips to the region being painted: there a clip of one rectangle
    // inside it draws faster than the region alone.
    m_unclippedIsPlain = !engine || engine->systemClip().rectCount() <= 1;
    // A copy lands exactly only where the engine writes the pixels of an image of ours: the
    // image a widget paints into (its backing store) or the image being painted itself.
    const QTransform toDevice = m_painter->deviceTransform();
    const bool wholePixels = toDevice.type() <= QTransform::TxTranslate &&
                             toDevice.dx() == std::floor(toDevice.dx()) &&
                             toDevice.dy() == std::floor(toDevice.dy());
    const QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
    if (!m_printing && !m_shadow && wholePixels && engine &&
        engine->type() == QPaintEngine::Raster && target && target->devType() == QInternal::Image) {
        const QImage::Format format = static_cast<const QImage*>(target)->format();
        if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
            m_copyFormat = format;
    }
    m_copyDrawings = m_copyFormat != QImage::Format_Invalid;
}

// Hands the painter back with the clip it came with.
CDC::~CDC() {
    if (m_pieceClipped && m_clip && m_painter->isActive())
        m_painter->setClipRegion(*m_clip, Qt::ReplaceClip);
}

template <typename Step>
void CDC::draw(Step step) {
    step(*m_painter);
    if (m_shadow) step(m_shadow->painter);
}

CFont* CDC::SelectObject(CFont* font) {
    CFont* old = m_font;
    m_font = font;
    return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    CBrush* old = m_brush;
    m_brush = brush;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(m_bkColor, c); }
COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(m_textColor, c); }
int CDC::SetBkMode(int mode) { return std::exchange(m_bkMode, mode); }
UINT CDC::SetTextAlign(UINT align) { return std::exchange(m_textAlign, align); }

// Qt copies and fills under a clip of several rectangles span by span, many times slower
// than under one rectangle: a step that stays within r runs once for each rectangle of the
// clip that r reaches, clipped to that rectangle alone. The pieces are disjoint, so an
// inverting step still touches each pixel once.
template <typename Step>
void CDC::drawInside(const QRect& r, Step step) {
    // A step may take the piece it draws in as well, to leave out what lies outside it.
    const auto run = [&](QPainter& p, const QRect& piece) {
        if constexpr (std::is_invocable_v<Step, QPainter&, const QRect&>) {
            step(p, piece);
        } else {
            step(p);
        }
    };
    if (!m_clip || m_shadow) {
        // Unclipped, the piece is what of r lies on the device.
        const QPaintDevice* device = m_painter->device();
        const QRect onDevice = m_painter->worldTransform().inverted().mapRect(
            QRect(0, 0, device->width(), device->height()));
        draw([&](QPainter& p) { run(p, r & onDevice); });
        return;
    }
    for (const QRect& c : *m_clip) {
        const QRect piece = c & r;
        if (piece.isEmpty()) continue;
        if (piece == r && m_unclippedIsPlain) {
            // Nothing of a step that one rectangle of the clip holds needs clipping, where
            // the device clips to one rectangle at most; the steps after it set their clip
            // again.
            if (m_painter->hasClipping()) m_painter->setClipping(false);
            m_pieceClipped = true;
            run(*m_painter, piece);
            return;
        }
        m_painter->setClipRect(piece, Qt::ReplaceClip);
        m_pieceClipped = true;
        run(*m_painter, piece);
    }
}

void CDC::FillSolidRect(const CRect& r, COLORREF c) {
    if (r.IsRectEmpty()) return;
    const QRect q(r.left, r.top, r.Width(), r.Height());
    const QColor colour = ToQColor(c);
    // Bands meet without a seam only at whole pixels of a raster image.
    const int band = m_copyFormat != QImage::Format_Invalid ? ThreadlessRows : INT_MAX / 2;
    drawInside(q, [&](QPainter& p, const QRect& piece) {
        for (int top = piece.top(); top <= piece.bottom(); top += band)
            p.fillRect(
                QRect(piece.left(), top, piece.width(), std::min(band, piece.bottom() + 1 - top)),
                colour);
    });
}

void CDC::FillRegion(const QRegion& region, COLORREF c) {
    for (const QRect& r : region)
        FillSolidRect(CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), c);
}

void CDC::IntersectClipRect(const CRect& r) {
    const QRect q(r.left, r.top, r.Width(), r.Height());
    m_clip = m_clip ? *m_clip & q : QRegion(q);
    draw([&](QPainter& p) { p.setClipRect(q, Qt::IntersectClip); });
}

int CDC::SaveDC() {
    m_saved.push_back({m_font, m_brush, m_bkColor, m_textColor, m_bkMode, m_textAlign, m_clip});
    draw([](QPainter& p) { p.save(); });
    return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int saved) {
    const int depth = saved < 0 ? static_cast<int>(m_saved.size()) + saved + 1 : saved;
    if (depth < 1 || depth > static_cast<int>(m_saved.size())) return FALSE;
    while (static_cast<int>(m_saved.size()) >= depth) {
        const State state = m_saved.back();
        m_saved.pop_back();
        draw([](QPainter& p) { p.restore(); });
        m_font = state.font;
        m_brush = state.brush;
        m_bkColor = state.bkColor;
        m_textColor = state.textColor;
        m_bkMode = state.bkMode;
        m_textAlign = state.textAlign;
        m_clip = state.clip;
    }
    return TRUE;
}

BOOL CDC::RectVisible(const CRect& r) const {
    if (r.IsRectEmpty()) return FALSE;
    if (!m_clip) return TRUE;
    // The bounds answer at once for most of the cells of a partial repaint.
    const QRect q(r.left, r.top, r.Width(), r.Height());
    if (!m_clip->boundingRect().intersects(q)) return FALSE;
    return m_clip->intersects(q) ? TRUE : FALSE;
}

bool CDC::RectWhollyVisible(const CRect& r) const {
    if (r.IsRectEmpty()) return false;
    if (!m_clip) return true;
    const QRect q(r.left, r.top, r.Width(), r.Height());
    // Most often one rectangle of the clip holds it, or the clip's bounds do not.
    if (!m_clip->boundingRect().contains(q)) return false;
    for (const QRect& c : *m_clip)
        if (c.contains(q)) return true;
    return (*m_clip & q) == QRegion(q);
}

QImage CDC::MakeCopyImage(int width, int height) const {
    QImage image(width, height,
                 m_copyFormat == QImage::Format_Invalid ? QImage::Format_RGB32 : m_copyFormat);
    // Metrics measured on the image are those of the device.
    const QPaintDevice* device = m_painter->device();
    image.setDotsPerMeterX(qRound(device->logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(device->logicalDpiY() / 0.0254));
    return image;
}

void CDC::DrawImage(int x, int y, const QImage& image) {
    drawInside(QRect(QPoint(x, y), image.size()), [&](QPainter& p) {
        for (int top = 0; top < image.height(); top += ThreadlessRows)
            p.drawImage(
                QPoint(x, y + top), image,
                QRect(0, top, image.width(), std::min(ThreadlessRows, image.height() - top)));
    });
}

void CDC::FillRect(const CRect& r, CBrush* brush) {
    FillSolidRect(r, brush ? brush->Color() : RGB(255, 255, 255));
}

BOOL CDC::Ellipse(const CRect& r) {
    if (r.IsRectEmpty()) return TRUE;
    // Qt clips the outline as a line before it draws it, which moves pixels of an outline
    // that a clip edge touches: the clip keeps two pixels away from the rectangle.
    const QRect reach = QRect(r.left, r.top, r.Width(), r.Height()).adjusted(-2, -2, 2, 2);
    drawInside(reach, [&](QPainter& p) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(m_brush ? QBrush(ToQColor(m_brush->Color())) : QBrush(Qt::white));
        if (&p == m_painter && m_shadow) {
            // On paper a hairline would all but vanish: the outline is one logical pixel
            // wide and covers the pixels the screen's outline covers.
            p.setPen(QPen(Qt::black, 1.0));
            p.drawEllipse(QRectF(r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1));
        } else {
            QPen pen(Qt::black);
            pen.setWidth(0); // cosmetic one-pixel pen
            p.setPen(pen);
            // Qt's outline covers one pixel more on each axis than the window system's.
            p.drawEllipse(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
        }
        p.restore();
    });
    return TRUE;
}

QFont CDC::currentQFont() const {
    if (m_font && !m_font->IsEmpty()) return m_font->Font();
    QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    system.setPixelSize(13);
    return system;
}

CSize CDC::GetTextExtent(const std::string& text) const {
    const QFontMetrics fm(currentQFont(), m_painter->device());
    return {fm.horizontalAdvance(QString::fromLatin1(text.data(), static_cast<int>(text.size()))),
            fm.height()};
}

BOOL CDC::TextOut(int x, int y, const std::string& text) {
    const QFont font = currentQFont();
    // Where drawings may be copied the line's glyphs come from tables learnt from the
    // lines before, which draws the same pixels without shaping the text again.
    const std::optional<LaidOutLine> laidOut =
        m_copyDrawings ? LayOutLine(font, text) : std::nullopt;
    const QString s =
        laidOut ? QString() : QString::fromLatin1(text.data(), static_cast<int>(text.size()));
    int width = 0, ascent = 0, height = 0;
    if (laidOut) {
        width = laidOut->width, ascent = laidOut->ascent, height = laidOut->height;
    } else {
        const QFontMetrics fm(font, m_painter->device());
        width = fm.horizontalAdvance(s), ascent = fm.ascent(), height = fm.height();
    }
    int left = x;
    if ((m_textAlign & TA_CENTER) == TA_CENTER) left = x - width / 2;
    // Glyphs may reach out of their box by some way, never by a line's height.
    const QRect reach(left - height, y - height, width + 2 * height, 3 * height);
    const QColor textColour = ToQColor(m_textColor);
    drawInside(reach, [&](QPainter& p, const QRect& piece) {
        // An opaque line is its box filled and its glyphs blended there, which copies of
        // glyphs blended once over the same fill give at less cost.
        if (laidOut && m_bkMode == OPAQUE &&
            DrawLineFromGlyphTiles(p, *laidOut, left, y, textColour, ToQColor(m_bkColor),
                                   m_copyFormat, piece))
            return;
        if (m_bkMode == OPAQUE) p.fillRect(QRect(left, y, width, height), ToQColor(m_bkColor));
        // A glyph run changes nothing of the painter's state but the pen, which it gets back
        // (a saved state costs a copy of all of it); text drawn otherwise takes a font too.
        if (!laidOut) p.save();
        const QPen pen = p.pen();
        if (pen != QPen(textColour)) p.setPen(textColour);
        if (laidOut) {
            // Leaves out the glyphs whose reach misses the piece, each piece drawing its own.
            const QList<QPointF> at = laidOut->glyphs.positions();
            const auto reaches = [&](qsizetype i) {
                const auto& [from, to] = laidOut->ink[i];
                return left + to > piece.left() && left + from < piece.right() + 1;
            };
            qsizetype first = 0, last = at.size();
            while (first < last && !reaches(first))
                ++first;
            while (last > first && !reaches(last - 1))
                --last;
            if (first == 0 && last == at.size()) {
                p.drawGlyphRun(QPointF(left, y + ascent), laidOut->glyphs);
            } else if (first < last) {
                QGlyphRun part = laidOut->glyphs;
                part.setGlyphIndexes(laidOut->glyphs.glyphIndexes().mid(first, last - first));
                part.setPositions(at.mid(first, last - first));
                p.drawGlyphRun(QPointF(left, y + ascent), part);
            }
        } else {
            p.setFont(font);
            p.drawText(QPoint(left, y + ascent), s);
        }
        if (!laidOut) {
            p.restore();
        } else if (p.pen() != pen) {
            p.setPen(pen);
        }
    });
    return TRUE;
}

void CDC::DrawFocusRect(const CRect& r) {
    if (r.IsRectEmpty()) return;
    QPolygon dots;
    const auto add = [&](int px, int py) {
        if (((px + py) & 1) == 0) dots << QPoint(px, py);
    };
    for (int px = r.left; px < r.right; ++px) {
        add(px, r.top);
        if (r.bottom - 1 > r.top) add(px, r.bottom - 1);
    }
    for (int py = r.top + 1; py < r.bottom - 1; ++py) {
        add(r.left, py);
        if (r.right - 1 > r.left) add(r.right - 1, py);
    }
    constexpr QRgb Half = 0x808080;
    if (!m_shadow) {
        drawInside(QRect(r.left, r.top, r.Width(), r.Height()), [&](QPainter& p) {
            p.save();
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.setPen(QPen(QColor(Half), 0));
            for (qsizetype at = 0; at < dots.size(); at += ThreadlessRows)
                p.drawPoints(dots.constData() + at, static_cast<int>(std::min<qsizetype>(
                                                        ThreadlessRows, dots.size() - at)));
            p.restore();
        });
        return;
    }
    // Without inversion on the device, each dot is painted in the inverted colour of what
    // the page holds there, one logical pixel large.
    for (const QPoint& dot : std::as_const(dots)) {
        if (!m_shadow->page.rect().contains(dot)) continue;
        const QColor inverted((m_shadow->page.pixel(dot) ^ Half) | 0xFF000000u);
        draw([&](QPainter& p) { p.fillRect(QRect(dot, QSize(1, 1)), inverted); });
    }
}
