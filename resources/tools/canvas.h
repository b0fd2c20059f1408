// A small pixel canvas for drawing toolbar and icon images: sixteen colours named by letter,
// no antialiasing, and a pixel font, so that every image is crisp at its real size.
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
    Canvas(int w, int h);

    int width() const { return img_.width(); }
    int height() const { return img_.height(); }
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
    // Copies the opaque pixels of s with its top-left corner at (x, y).
    void paste(const Canvas& s, int x, int y);
    // Pastes s so that the box of its opaque pixels is centred, then moved by (dx, dy).
    void pasteCentred(const Canvas& s, int dx = 0, int dy = 0);

    Canvas rotated(int quarterTurnsClockwise) const;
    Canvas recoloured(char from, char to) const;

private:
    QImage img_;
};

// A picture from rows of colour letters, '#' standing for the given colour.
Canvas Sprite(const std::vector<std::string>& rows, char colour = 'K');

// Text in the pixel font: 5x7 glyphs (or 3x5 with small), one pixel apart, each font pixel
// drawn as sx x sy pixels. Knows digits, "x h f i . / = + - ? % & | ^ ~" and the characters
// "×÷±−→".
Canvas Text(const std::u16string& s, char c, int sx = 1, int sy = 1, bool small = false);

// An n x n board of cell x cell squares inside a one-pixel frame; the top-left square is light.
void Board(Canvas& c, int x, int y, int n, int cell, char light, char dark, char frame);

} // namespace art
