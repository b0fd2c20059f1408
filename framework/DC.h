// Device contexts, fonts and brushes over QPainter, with the drawing rules of the window
// system: ellipses that cover left..right-1, opaque text boxes, a focus rectangle drawn by
// inversion, text reference points at the top of the cell.
#pragma once

#include "WinTypes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRegion>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QPaintDevice;

struct LOGFONT {
    int lfHeight = 0; // > 0: cell height; < 0: em height; 0: default size
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    std::string lfFaceName;
};

class CGdiObject {
public:
    virtual ~CGdiObject() = default;
    bool IsEmpty() const { return !m_created; }
    virtual void DeleteObject() { m_created = false; }

protected:
    bool m_created = false;
};

class CFont : public CGdiObject {
public:
    // Maps the description to a Qt font: the face if installed (else a metric-compatible
    // or same-pitch fallback), the cell height through the face's own ascent and descent.
    BOOL CreateFontIndirect(const LOGFONT* lf);
    const QFont& Font() const { return m_font; }
    const LOGFONT& Description() const { return m_lf; }
    // The em height in pixels that the description asked for.
    int PixelSize() const { return m_font.pixelSize(); }

    // Resolves a face name to an installed family, keeping fixed pitch when asked for.
    static QString ResolveFamily(const std::string& face, bool fixedPitch);
    // Loads fonts that ship outside the font path (Tahoma from fonts-wine). Idempotent.
    static void LoadExtraFonts();

private:
    LOGFONT m_lf;
    QFont m_font;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF c) { CreateSolidBrush(c); }
    BOOL CreateSolidBrush(COLORREF c) {
        m_color = c;
        m_created = true;
        return TRUE;
    }
    COLORREF Color() const { return m_color; }

private:
    COLORREF m_color = RGB(255, 255, 255);
};

QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);

// Qt spreads a drawing of some hundred rows or points and more over threads; for what a
// cell or a bar holds the hand-over costs more than it saves, so such drawings go in bands.
constexpr int ThreadlessRows = 64;

class CDC {
public:
    explicit CDC(QPainter* painter, bool printing = false);
    virtual ~CDC();

    QPainter* Painter() const { return m_painter; }
    BOOL IsPrinting() const { return m_printing; }

    CFont* SelectObject(CFont* font);
    CBrush* SelectObject(CBrush* brush);
    CFont* GetCurrentFont() const { return m_font; }

    COLORREF SetBkColor(COLORREF c);
    COLORREF SetTextColor(COLORREF c);
    int SetBkMode(int mode);
    UINT SetTextAlign(UINT align);
    COLORREF GetBkColor() const { return m_bkColor; }
    int GetBkMode() const { return m_bkMode; }
    UINT GetTextAlign() const { return m_textAlign; }

    // The drawing calls are virtual so that tests can record what a paint draws.
    virtual void FillSolidRect(const CRect& r, COLORREF c);
    void FillRect(const CRect& r, CBrush* brush);
    // Fills every rectangle of the region.
    void FillRegion(const QRegion& region, COLORREF c);
    // Fills with the current brush and outlines with the 1-pixel black pen, covering
    // left..right-1 and top..bottom-1.
    virtual BOOL Ellipse(const CRect& r);
    virtual BOOL TextOut(int x, int y, const std::string& text);
    CSize GetTextExtent(const std::string& text) const;
    // Inverts every other pixel of the rectangle's outline with half the colour range (XOR
    // 0x808080), which shows on every colour, also mid-grey; drawing it twice restores it.
    virtual void DrawFocusRect(const CRect& r);
    CBrush* GetCurrentBrush() const { return m_brush; }
    // Narrows the area drawn into to its intersection with the rectangle, until RestoreDC
    // gives back the state that SaveDC kept (the clip, the selected objects and the text
    // attributes). RestoreDC(-1) restores the last saved state.
    void IntersectClipRect(const CRect& r);
    int SaveDC();
    BOOL RestoreDC(int saved);
    // Whether any part of the rectangle lies in the area being painted. Measured against
    // the clip as this device context set it up: change the clip only through it.
    BOOL RectVisible(const CRect& r) const;
    // Whether all of the rectangle lies in the area being painted, measured as RectVisible is.
    bool RectWhollyVisible(const CRect& r) const;
    // The area being painted, in logical coordinates; none when nothing is clipped.
    const std::optional<QRegion>& ClipRegion() const { return m_clip; }

    // Whether a drawing may be made once into an image of CopyImageFormat() and copied in with
    // DrawImage at whole-pixel positions, landing pixel for pixel as if drawn here: only on a
    // raster image at scale 1 without a rotation or a fractional offset, never on paper.
    BOOL CanCopyDrawings() const { return m_copyDrawings; }
    // Turns the copying off, so that every drawing goes through the drawing calls.
    void SetCopyDrawings(bool allowed) {
        m_copyDrawings = allowed && m_copyFormat != QImage::Format_Invalid;
    }
    QImage::Format CopyImageFormat() const { return m_copyFormat; }
    // An image in the device's pixel format and resolution, for a drawing to be copied.
    QImage MakeCopyImage(int width, int height) const;
    virtual void DrawImage(int x, int y, const QImage& image);

private:
    QFont currentQFont() const;
    // Runs a drawing step on the device and on the shadow page, if there is one.
    template <typename Step>
    void draw(Step step);
    // Runs a drawing step that stays within the rectangle, under one clip rectangle at a time.
    template <typename Step>
    void drawInside(const QRect& r, Step step);

    // A device that cannot invert (a printer, the print preview) gets a raster copy of the page
    // in logical pixels, drawn alongside, from which the focus rectangle reads the colours
    // it inverts.
    struct Shadow;
    std::unique_ptr<Shadow> m_shadow;
    struct State {
        CFont* font;
        CBrush* brush;
        COLORREF bkColor, textColor;
        int bkMode;
        UINT textAlign;
        std::optional<QRegion> clip;
    };
    std::vector<State> m_saved;
    QPainter* m_painter;
    bool m_printing;
    CFont* m_font = nullptr;
    CBrush* m_brush = nullptr;
    COLORREF m_bkColor = RGB(255, 255, 255);
    COLORREF m_textColor = RGB(0, 0, 0);
    int m_bkMode = OPAQUE;
    UINT m_textAlign = TA_LEFT | TA_TOP;
    // The area drawn into, in logical coordinates; none when nothing is clipped.
    std::optional<QRegion> m_clip;
    QImage::Format m_copyFormat = QImage::Format_Invalid;
    bool m_copyDrawings = false;
    // Whether a drawing left the painter clipped to one piece of the clip.
    bool m_pieceClipped = false;
    // Whether the device's own clip is at most one rectangle, so that a drawing inside one
    // rectangle of the clip needs no clip of its own.
    bool m_unclippedIsPlain = true;
};
