// A small pixel canvas for drawing toolbar and icon images: sixteen colours named by letter,
// no antialiasing, and a pixel font, so that every image is crisp at its real size.
//
// Coordinates are logical pixels; a canvas of scale s holds s x s device pixels for each, so
// the same drawing gives the picture for a device pixel ratio of s. At scale 1 every call
// sets exactly the pixels it names. At higher scales lines and frames stay thin (s - 1 device
// pixels), arcs are drawn at the device resolution, and letter patterns, sprites and text are
// enlarged by edge-directed rules that round their corners and smooth their diagonals, so
// that nothing is a blocky copy of the small picture.
#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace art {

// Colour letters: K black, m maroon, g green, o olive, n navy, p purple, t teal, S silver,
// D grey, R red, L lime, Y yellow, B blue, F fuchsia, A aqua, W white; '.' is transparent.
QRgb Colour(char c);
inline constexpr char Palette[] = "KmgonptSDRLYBFAW";

class Canvas {
public:
    Canvas(int w, int h, int scale = 1);

    // The size in logical pixels.
    int width() const { return img_.width() / scale_; }
    int height() const { return img_.height() / scale_; }
    int scale() const { return scale_; }
    const QImage& image() const { return img_; }

    void dot(int x, int y, char c);
    void fill(int x, int y, int w, int h, char c);
    void frame(int x, int y, int w, int h, char c);
    void line(int x0, int y0, int x1, int y1, char c);
    // An arc of the ellipse inside (x, y, w, h), angles in degrees counter-clockwise from 3
    // o'clock.
    void arc(int x, int y, int w, int h, int startDeg, int spanDeg, int penWidth, char c);
    // Rows of colour letters; '.' leaves the pixel as it is.
    void pattern(int x, int y, const std::vector<std::string>& rows);
    // Copies the opaque pixels of s (of the same scale) with its top-left corner at (x, y).
    void paste(const Canvas& s, int x, int y);
    // Pastes s so that the box of its opaque pixels is centred, then moved by (dx, dy).
    void pasteCentred(const Canvas& s, int dx = 0, int dy = 0);

    Canvas rotated(int quarterTurnsClockwise) const;
    Canvas recoloured(char from, char to) const;

private:
    void fillDevice(int x, int y, int w, int h, QRgb colour);
    void pasteDevice(const Canvas& s, int x, int y);
    int thin() const { return scale_ == 1 ? 1 : scale_ - 1; }

    QImage img_;
    int scale_;
};

// A picture from rows of colour letters, '#' standing for the given colour.
Canvas Sprite(const std::vector<std::string>& rows, char colour = 'K', int scale = 1);

// Enlarges rows of colour letters by 2 or 3 with the edge-directed rules that the canvas uses
// for patterns ('.' counts as a colour of its own); any other factor gives a blocky copy.
std::vector<std::string> Enlarged(const std::vector<std::string>& rows, int factor);

// Text in the pixel font: 5x7 glyphs (or 3x5 with small), one pixel apart, each font pixel
// drawn as sx x sy pixels. Knows digits, "x h f i . / = + - ? % & | ^ ~" and the characters
// "×÷±−→".
Canvas Text(const std::u16string& s, char c, int sx = 1, int sy = 1, bool small = false,
            int scale = 1);

// An n x n board of cell x cell squares inside a one-pixel frame; the top-left square is light.
// At higher scales the edge squares reach under the thin frame.
void Board(Canvas& c, int x, int y, int n, int cell, char light, char dark, char frame);

} // namespace art
