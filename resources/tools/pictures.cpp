// The pictures of the toolbar buttons and icons. Sixteen colours, drawn pixel by pixel; the
// operation groups have their own colours: arithmetic navy, logic maroon, assignment green.
#include "pictures.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {

namespace {

// Operator signs with two-pixel strokes, '#' standing for the colour of the group.
const std::map<std::string, std::vector<std::string>>& symbols() {
    // The signs differ in size and carry no margins, since they are centred when drawn on a
    // button. Rows of one sign should be equally long, as a short one is filled up on the right
    // and would look shifted.
    static const std::map<std::string, std::vector<std::string>> s = {
        {"=", {"##########", "##########", "..........", "..........", "##########", "##########"}},
        {"+",
         {"....##....", "....##....", "....##....", "....##....", "##########", "##########",
          "....##....", "....##....", "....##....", "....##...."}},
        {"-", {"##########", "##########"}},
        {"*",
         {"##......##", "###....###", ".###..###.", "..######..", "...####...", "...####...",
          "..######..", ".###..###.", "###....###", "##......##"}},
        {"*small",
         {"##....##", "###..###", ".######.", "..####..", "..####..", ".######.", "###..###",
          "##....##"}},
        {"/",
         {"....##....", "....##....", "..........", "##########", "##########", "..........",
          "....##....", "....##...."}},
        {"%",
         {".##......##", "#..#....##.", "#..#...##..", ".##...##...", ".....##....", "....##.....",
          "...##...##.", "..##...#..#", ".##....#..#", "##......##."}},
        {"&",
         {"..####....", ".##..##...", ".##..##...", "..####....", ".####.....", "##..##.##.",
          "##...####.", "##....##..", "##...####.", ".#####..##"}},
        {"|", {"##", "##", "##", "##", "##", "##", "##", "##", "##", "##", "##", "##", "##"}},
        {"^", {"....##....", "...####...", "..##..##..", ".##....##.", "##......##"}},
        {"~", {"..###.....#", ".##.##...##", "##...##.##.", "#.....###.."}},
        {"+-",
         {"....##....", "....##....", "....##....", "##########", "##########", "....##....",
          "....##....", "....##....", "..........", "##########", "##########"}},
        {"?",
         {"..####..", ".##..##.", "##....##", "......##", ".....##.", "....##..", "...##...",
          "...##...", "........", "...##...", "...##..."}},
        {"++",
         {"..##......##..", "..##......##..", "######..######", "######..######", "..##......##..",
          "..##......##.."}},
        {"--", {"######..######", "######..######"}},
    };
    return s;
}

// An unknown name makes at() throw, which ends the image tool with an error.
Canvas symbol(const std::string& name, char colour, int scale) {
    return Sprite(symbols().at(name), colour, scale);
}

// The sign is made at the scale of the target, without which pasteCentred would throw.
void drawSymbol(Canvas& c, const std::string& name, char colour) {
    c.pasteCentred(symbol(name, colour, c.scale()));
}

// Main toolbar ------------------------------------------------------------------------------

void drawSheet(Canvas& c, int x, int y, int w, int h) {
    // The white fill hides whatever lies behind, so overlapping sheets have to be drawn from back
    // to front.
    c.fill(x, y, w, h, 'W');
    c.frame(x, y, w, h, 'K');
    // Text lines on every second row, one white pixel clear of the frame. A sheet 12 high at y = 1
    // gets them in rows 3, 5, 7 and 9.
    for (int j = y + 2; j < y + h - 2; j += 2)
        c.fill(x + 2, j, w - 4, 1, 'D');
}

void drawNew(Canvas& c) {
    // The board takes columns 0 to 13 and rows 3 to 16. The mark comes second because it covers
    // the board's top right corner.
    Board(c, 0, 3, 4, 3, 'W', 'n', 'K');
    c.pattern(10, 0, {"..KKK..", "..KLK..", "KKKLKKK", "KLLLLLK", "KKKLKKK", "..KLK..", "..KKK.."});
}

// These rows fill the whole 17 x 17 image of the main toolbar, so there is no margin to move them
// in.
void drawCut(Canvas& c) {
    c.pattern(0, 0,
              {
                  "....K.......K....",
                  "....KS.....SK....",
                  ".....KS...SK.....",
                  ".....KS...SK.....",
                  "......KS.SK......",
                  "......KS.SK......",
                  ".......KSK.......",
                  "........K........",
                  ".......mKm.......",
                  "......m...m......",
                  "...mmm.....mmm...",
                  "..m...m...m...m..",
                  ".m.....m.m.....m.",
                  ".m.....m.m.....m.",
                  ".m.....m.m.....m.",
                  "..m...m...m...m..",
                  "...mmm.....mmm...",
              });
}

// The second sheet starts at (6, 5), inside the first, and hides its lower right part.
void drawCopy(Canvas& c) {
    drawSheet(c, 1, 1, 10, 12);
    drawSheet(c, 6, 5, 10, 12);
}

// Drawn from back to front: the board, the clip over its top edge, then a sheet that reaches the
// image's last row and column, 16.
void drawPaste(Canvas& c) {
    c.fill(1, 2, 12, 14, 'o');
    c.frame(1, 2, 12, 14, 'K');
    c.fill(4, 0, 6, 4, 'S');
    c.frame(4, 0, 6, 4, 'K');
    drawSheet(c, 7, 6, 10, 11);
}

// The order makes the paper pass through the machine: the body covers the bottom edge of the upper
// sheet, and the lower sheet covers the body's front. Of the grey line in row 11 only the two
// pixels on either side of that sheet remain.
void drawPrint(Canvas& c) {
    drawSheet(c, 4, 0, 9, 7);
    c.fill(0, 6, 17, 7, 'S');
    c.frame(0, 6, 17, 7, 'K');
    c.fill(1, 11, 15, 1, 'D');
    c.dot(13, 8, 'L');
    c.dot(14, 8, 'L');
    drawSheet(c, 3, 11, 11, 6);
}

void drawAbout(Canvas& c) { drawSymbol(c, "?", 'n'); }

// A window with two panes, side by side (vertical tiling) or stacked.
void drawTiled(Canvas& c, bool sideBySide) {
    c.fill(0, 1, 17, 15, 'D');
    c.frame(0, 1, 17, 15, 'K');
    // The panes fill the inside of the outer frame but for one grey strip between them. Side by
    // side they take columns 1 to 7 and 9 to 15; stacked, rows 2 to 7 and 9 to 14.
    const int w = sideBySide ? 7 : 15, h = sideBySide ? 13 : 6;
    for (int k = 0; k < 2; ++k) {
        const int x = sideBySide ? 1 + k * 8 : 1, y = sideBySide ? 2 : 2 + k * 7;
        c.fill(x, y, w, h, 'W');
        // The title bar is filled two rows high because the pane's frame, drawn next, takes the
        // upper one.
        c.fill(x, y, w, 2, 'n');
        c.frame(x, y, w, h, 'K');
    }
}

// Binary and unary operations -----------------------------------------------------------------

constexpr char ARITHMETIC = 'n', LOGIC = 'm';

// A one-pixel arrow head pointing along (dx, dy) with its tip at (x, y): two strokes of three
// pixels back from the tip.
void drawHead(Canvas& c, int x, int y, int dx, int dy, char colour) {
    // Expects a unit step along one axis. For a tip at (13, 7) pointing right the strokes run from
    // (12, 8) to (10, 10) and from (12, 6) to (10, 4). The tip itself is not painted; the arrow's
    // shaft has to end there.
    c.line(x - dx - dy, y - dy + dx, x - 3 * dx - 3 * dy, y - 3 * dy + 3 * dx, colour);
    c.line(x - dx + dy, y - dy - dx, x - 3 * dx + 3 * dy, y - 3 * dy - 3 * dx, colour);
}

// The arrow of a shift: a thick arrow pointing right, turned, and the shift count.
void drawShift(Canvas& c, int quarterTurns, const std::u16string& count) {
    Canvas arrow(11, 9, c.scale());
    arrow.pattern(0, 0,
                  {"......K....", "......KK...", "KKKKKKKgK..", "KggggggggK.", "KgggggggggK",
                   "KggggggggK.", "KKKKKKKgK..", "......KK...", "......K...."});
    // Moves the arrow away from the corner where the count goes. On a 16 x 15 button a horizontal
    // arrow ends up in rows 0 to 8, and a vertical one in columns 0 to 8.
    c.pasteCentred(arrow.rotated(quarterTurns), quarterTurns % 2 ? -3 : 0,
                   quarterTurns % 2 ? 0 : -3);
    const Canvas digit = Text(count, 'K', 1, 1, true, c.scale());
    // The small digit is 3 x 5, so on a 16 x 15 button it takes columns 13 to 15 and rows 10 to
    // 14, clear of the arrow either way.
    c.paste(digit, c.width() - digit.width(), c.height() - digit.height());
}

// A board outline with the mirror axis from (ax0, ay0) to (ax1, ay1) and a double arrow.
void drawReflection(Canvas& c, int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1,
                    int by1) {
    c.frame(1, 1, 14, 13, 'D');
    // The axis gets a canvas of its own because its gaps are made by erasing. Done directly on the
    // button, that would also cut holes into the grey outline.
    Canvas axis(16, 15, c.scale());
    axis.line(ax0, ay0, ax1, ay1, 'R');
    // Erases six points spread evenly from one end to the other, which leaves dashes. For an axis
    // from x = 1 to 14 the integer division gives columns 1, 3, 6, 8, 11 and 14.
    for (int k = 0; k < 16; k += 3)
        axis.dot(ax0 + (ax1 - ax0) * k / 15, ay0 + (ay1 - ay0) * k / 15, '.');
    c.paste(axis, 0, 0);
    c.line(bx0, by0, bx1, by1, 'n');
    // The signs of the arrow's direction, each -1, 0 or 1.
    const int dx = (bx1 > bx0) - (bx1 < bx0), dy = (by1 > by0) - (by1 < by0);
    if (dx != 0 && dy != 0) { // diagonal heads: two straight strokes from the tip
        // For an arrow from (4, 4) to (11, 11) this head runs from (10, 11) to (8, 11) and from
        // (11, 10) to (11, 8); the other end mirrors it.
        c.line(bx1 - dx, by1, bx1 - 3 * dx, by1, 'n');
        c.line(bx1, by1 - dy, bx1, by1 - 3 * dy, 'n');
        c.line(bx0 + dx, by0, bx0 + 3 * dx, by0, 'n');
        c.line(bx0, by0 + dy, bx0, by0 + 3 * dy, 'n');
    } else {
        drawHead(c, bx1, by1, dx, dy, 'n');
        // The near end points the opposite way, hence the negated direction.
        drawHead(c, bx0, by0, -dx, -dy, 'n');
    }
}

void drawConversion(Canvas& c, char16_t from, char fromColour, char16_t to, char toColour) {
    const int s = c.scale();
    // As high as a glyph of the big font. The three glyphs and their gaps must fit in 16 columns
    // or the last one is clipped: 'i', the arrow and 'f' need 3 + 5 + 4 + 2 = 14.
    Canvas t(16, 7, s);
    const Canvas a = Text(std::u16string(1, from), fromColour, 1, 1, false, s),
                 arrow = Text(u"→", 'K', 1, 1, false, s),
                 b = Text(std::u16string(1, to), toColour, 1, 1, false, s);
    const int w = a.width() + arrow.width() + b.width() + 2;
    t.paste(a, 0, 0);
    t.paste(arrow, a.width() + 1, 0);
    t.paste(b, w - b.width(), 0);
    // Centring goes by the opaque pixels, so the unused columns at the right of this canvas do not
    // push the text aside.
    c.pasteCentred(t);
}

// Two half circles with arrow heads: the board turned by 180 degrees.
void drawReverse(Canvas& c) {
    // Each arc spans 140 degrees, from 20 to 160 and from 200 to 340, so gaps of 40 degrees at the
    // left and right keep the halves apart.
    c.arc(2, 1, 12, 12, 20, 140, 2, 'p');
    c.arc(2, 1, 12, 12, 200, 140, 2, 'p');
    // The heads come after the arcs and cover the strokes where they meet, one at the upper right
    // and one at the lower left.
    c.pattern(10, 0, {"..p.", "pppp", ".ppp", "..p."});
    c.pattern(1, 10, {".p..", "ppp.", "pppp", ".p.."});
}

// Operand toolbar ------------------------------------------------------------------------------

void drawPin(Canvas& c) {
    // The pattern is 10 wide, so starting at column 3 leaves three free columns on each side of a
    // 16 pixel image.
    c.pattern(3, 0,
              {"..KKKKKK..", "..KRRWRK..", "..KRRWRK..", "..KRRRRK..", "..KRRRRK..", ".KRRRRRRK.",
               "KRRRRRRRRK", "KKKKKKKKKK", "....DD....", "....DD....", "....DD....", "....DD....",
               "....D.....", "....D....."});
}

void drawCombo(Canvas& c) {
    // Measures come from the canvas because this picture serves two toolbars, with images 16 and
    // 17 wide. With a height of 16 the box takes rows 4 to 12.
    const int y = c.height() / 2 - 4;
    c.fill(0, y, c.width(), 9, 'W');
    c.frame(0, y, c.width(), 9, 'K');
    // The button is 7 x 7 and sits just inside the frame; the arrow, 5 wide, starts one column
    // further in.
    c.fill(c.width() - 8, y + 1, 7, 7, 'S');
    c.pattern(c.width() - 7, y + 3, {"KKKKK", ".KKK.", "..K.."});
}

// A list of texts; the callers add a mark in its lower right corner.
void drawList(Canvas& c) {
    c.fill(0, 1, 12, 14, 'W');
    c.frame(0, 1, 12, 14, 'K');
    // Gives lines in rows 3, 6, 9 and 12, from column 2 to 9.
    for (int y = 3; y < 14; y += 3)
        c.fill(2, y, 8, 1, 'n');
}

void drawInsert(Canvas& c, const std::u16string& number) {
    // The text takes rows 0 to 6 and may be at most 16 wide; "1.0" needs 12.
    c.paste(Text(number, 'n', 1, 1, false, c.scale()), 0, 0);
    c.fill(0, 9, 16, 7, 'W');
    c.frame(0, 9, 16, 7, 'K');
    // Starts one row above the box and is drawn last, so the arrow breaks through the upper edge.
    c.pattern(9, 8, {"..K..", "..K..", "..K..", "KKKKK", ".KKK.", "..K.."});
}

// A circle arrow running clockwise: do the last operation again and again.
void drawRepeat(Canvas& c) {
    // Runs counter-clockwise from 120 degrees through 300, ending at 60, which leaves the top
    // open. The head, at the right end of that gap's middle, points right and so makes the circle
    // read as clockwise.
    c.arc(2, 2, 12, 12, 120, 300, 2, 'g');
    c.pattern(8, 0, {"g...", "gg..", "ggg.", "gg..", "g..."});
}

// A slider on a scale: the speed of the auto operation.
void drawSpeed(Canvas& c) {
    c.fill(0, 7, 16, 2, 'D');
    c.fill(0, 9, 16, 1, 'W');
    for (int x = 1; x < 16; x += 2)
        c.dot(x, 14, 'K');
    // The thumb is drawn over the track and hides its middle; its tip ends in row 10, above the
    // tick marks in row 14.
    c.pattern(5, 2,
              {"KKKKK", "KWWSK", "KWWSK", "KWWSK", "KWWSK", "KWWSK", "KWWSK", ".KSK.", "..K.."});
}

void drawDataType(Canvas& c, const std::u16string& s, char colour) {
    // Two characters keep their width and a single one is doubled, so both come out about equally
    // wide: "64" is 11 x 14 and "8" is 10 x 14.
    c.pasteCentred(Text(s, colour, s.size() > 1 ? 1 : 2, 2, false, c.scale()));
}

// FEN toolbar --------------------------------------------------------------------------------

// The pieces as drawn in chess diagrams: white with a black outline.
const std::map<UINT, std::vector<std::string>>& pieces() {
    // Keyed by the same command ids as the filter cases of ButtonPicture, which look their rows up
    // here. The pieces differ in size and are centred on the button, so a row must be as long as
    // the others of its piece and the whole must fit 17 x 16.
    static const std::map<UINT, std::vector<std::string>> p = {
        {ID_FEN_FILTER_PAWN,
         {
             "....KKK....",
             "...KWWWK...",
             "..KWWWWWK..",
             "..KWWWWWK..",
             "...KWWWK...",
             "..KKKKKKK..",
             "...KWWWK...",
             "...KWWWK...",
             "..KWWWWWK..",
             ".KWWWWWWWK.",
             "KWWWWWWWWWK",
             "KKKKKKKKKKK",
         }},
        {ID_FEN_FILTER_KNIGHT,
         {
             ".....K.K.....",
             "....KWKWKK...",
             "...KWWWWWWK..",
             "..KWKWWWWWWK.",
             ".KWWWWWWWWWWK",
             "KWWWWWWWWWWWK",
             "KWWKKKWWWWWWK",
             ".KK..KWWWWWWK",
             "....KWWWWWWK.",
             "...KWWWWWWWK.",
             "..KWWWWWWWK..",
             ".KWWWWWWWWWK.",
             ".KKKKKKKKKKK.",
         }},
        {ID_FEN_FILTER_BISHOP,
         {
             ".....K.....",
             "....KWK....",
             ".....K.....",
             "....KWK....",
             "...KWWWK...",
             "..KWWWKWK..",
             "..KWWKWWK..",
             "..KWWWWWK..",
             "...KWWWK...",
             "..KKKKKKK..",
             "...KWWWK...",
             "..KWWWWWK..",
             ".KWWWWWWWK.",
             "KKKKKKKKKKK",
         }},
        {ID_FEN_FILTER_ROOK,
         {
             "KKK.KKK.KKK",
             "KWK.KWK.KWK",
             "KWKKKWKKKWK",
             "KWWWWWWWWWK",
             ".KKKKKKKKK.",
             "..KWWWWWK..",
             "..KWWWWWK..",
             "..KWWWWWK..",
             "..KWWWWWK..",
             ".KKKKKKKKK.",
             ".KWWWWWWWK.",
             "KWWWWWWWWWK",
             "KKKKKKKKKKK",
         }},
        {ID_FEN_FILTER_QUEEN,
         {
             ".K...K...K.",
             "KWK.KWK.KWK",
             ".K...K...K.",
             ".KK.KWK.KK.",
             ".KWKWWWKWK.",
             ".KWWWWWWWK.",
             "..KWWWWWK..",
             "..KKKKKKK..",
             "...KWWWK...",
             "..KWWWWWK..",
             ".KWWWWWWWK.",
             "KWWWWWWWWWK",
             "KKKKKKKKKKK",
         }},
        {ID_FEN_FILTER_KING,
         {
             ".....K.....",
             "....KWK....",
             "...KKWKK...",
             "...KWWWK...",
             "...KKWKK...",
             ".KKKKWKKKK.",
             "KWWWKWKWWWK",
             "KWWWWKWWWWK",
             "KWWWWWWWWWK",
             ".KWWWWWWWK.",
             "..KKKKKKK..",
             "..KWWWWWK..",
             ".KWWWWWWWK.",
             "KKKKKKKKKKK",
         }},
    };
    return p;
}

Canvas smallPawn(bool black, int scale) {
    Canvas p(7, 9, scale);
    p.pattern(0, 0,
              {"..KKK..", ".KWWWK.", ".KWWWK.", "..KWK..", "..KWK..", ".KWWWK.", "KWWWWWK",
               "KWWWWWK", "KKKKKKK"});
    // Recolouring the white inside to the colour of the outline turns the pawn into a solid black
    // shape.
    return black ? p.recoloured('W', 'K') : p;
}

void drawPawnPair(Canvas& c, bool firstBlack, bool secondBlack) {
    // The pawns stand side by side without touching, in columns 1 to 7 and 9 to 15, the second
    // three rows lower.
    c.paste(smallPawn(firstBlack, c.scale()), 1, 2);
    c.paste(smallPawn(secondBlack, c.scale()), 9, 5);
}

void drawEmptySquares(Canvas& c) { Board(c, 1, 1, 4, 3, 'W', 'S', 'D'); }

// Icons ---------------------------------------------------------------------------------------

// A board with a diagonal of set bits: the application.
Canvas applicationIcon(int size, int scale) {
    Canvas c(size, size, scale);
    const int cell = size == 32 ? 3 : 1;
    // For size 32 the board is 8 * 3 + 2 = 26 wide and starts at 3, which leaves room for the
    // silver frame around it at 2. These values serve the large icon only.
    const int n = 8, side = n * cell + 2, at = (size - side) / 2;
    if (size == 32) {
        Board(c, at, at, n, cell, 'W', 'n', 'K');
        // The red squares climb from the bottom left to the top right: k = 0 is in the last row.
        for (int k = 0; k < n; ++k)
            c.fill(at + 1 + k * cell, at + 1 + (n - 1 - k) * cell, cell, cell, 'R');
        c.frame(at - 1, at - 1, side + 2, side + 2, 'S');
    } else {
        // Eight squares of 2 pixels and a frame would need 18 pixels, so the small icon has seven,
        // and 7 * 2 + 2 fills 16 exactly.
        Board(c, 0, 0, 7, 2, 'W', 'n', 'K');
        for (int k = 0; k < 7; ++k)
            c.fill(1 + k * 2, 1 + (6 - k) * 2, 2, 2, 'R');
    }
    return c;
}

// A sheet with a folded corner that shows a board: a document.
Canvas documentIcon(int size, int scale) {
    Canvas c(size, size, scale);
    // Sizes other than 32 use the measures meant for 16.
    const bool big = size == 32;
    const int x = big ? 4 : 1, w = big ? 24 : 14, h = size, fold = big ? 7 : 4;
    const int cx = x + w - fold; // the left edge of the folded corner
    c.fill(x, 0, w, h, 'W');
    c.frame(x, 0, w, h, 'K');
    // Has to follow the frame, because it erases the frame's corner too. In the small icon cx is
    // 11: row 0 is cleared from column 12 to 14 and gets its black dot at 11, and by row 3 nothing
    // is left to clear and the dot is at 14.
    for (int k = 0; k < fold; ++k) {
        c.fill(cx + k + 1, k, x + w - 1 - (cx + k), 1, '.'); // the corner above the fold
        c.dot(cx + k, k, 'K');
    }
    // These two strokes close the triangle under the diagonal, which makes it look like folded
    // paper.
    c.line(cx, 0, cx, fold - 1, 'K');
    c.line(cx, fold - 1, x + w - 1, fold - 1, 'K');
    if (big) {
        Board(c, x + 3, 10, 8, 2, 'W', 'n', 'K');
        // The squares start one pixel inside the board's frame, hence x + 4 and 11 where the board
        // itself has x + 3 and 10.
        for (int k = 0; k < 8; ++k)
            c.fill(x + 4 + k * 2, 11 + (7 - k) * 2, 2, 2, 'R');
    } else {
        Board(c, x + 2, 5, 4, 2, 'W', 'n', 'K');
        for (int k = 0; k < 4; ++k)
            c.fill(x + 3 + k * 2, 6 + (3 - k) * 2, 2, 2, 'R');
    }
    return c;
}

} // namespace

// Draws on a fresh transparent canvas of the toolbar's image size. Pictures with fixed coordinates
// are made for the size in the toolbar table; a smaller one would clip them, not shrink them.
Canvas ButtonPicture(UINT cmd, int w, int h, int scale) {
    Canvas c(w, h, scale);
    switch (cmd) {
    case ID_FILE_NEW: drawNew(c); break;
    case ID_EDIT_CUT: drawCut(c); break;
    case ID_EDIT_COPY: drawCopy(c); break;
    case ID_EDIT_PASTE: drawPaste(c); break;
    case ID_FILE_PRINT: drawPrint(c); break;
    case ID_APP_ABOUT: drawAbout(c); break;
    case ID_WINDOW_TILE_VERT: drawTiled(c, true); break;
    case ID_WINDOW_TILE_HORZ: drawTiled(c, false); break;

    // This command is on two toolbars, with images 15 and 16 high; centring makes the same drawing
    // fit both.
    case ID_BINARY_ASSIGN: drawSymbol(c, "=", 'g'); break;
    case ID_BINARY_ADD: drawSymbol(c, "+", ARITHMETIC); break;
    case ID_BINARY_SUB: drawSymbol(c, "-", ARITHMETIC); break;
    case ID_BINARY_MUL: drawSymbol(c, "*", ARITHMETIC); break;
    case ID_BINARY_DIV: drawSymbol(c, "/", ARITHMETIC); break;
    case ID_BINARY_MOD: drawSymbol(c, "%", ARITHMETIC); break;
    case ID_BINARY_MULH:
        // The sign takes columns 1 to 8 and the letter, placed from the lower right corner,
        // columns 10 to 14 of a 16 pixel image.
        c.paste(symbol("*small", ARITHMETIC, scale), 1, 2);
        c.paste(Text(u"h", ARITHMETIC, 1, 1, false, scale), w - 6, h - 8);
        break;
    case ID_BINARY_AND: drawSymbol(c, "&", LOGIC); break;
    case ID_BINARY_ANDNOT:
        c.paste(symbol("&", LOGIC, scale), 0, 3);
        // The glyph's first two rows are blank, so starting at -1 clips no ink and puts the tilde
        // in rows 1 to 3, at the upper right of the sign.
        c.paste(Text(u"~", LOGIC, 1, 1, false, scale), w - 5, -1);
        break;
    case ID_BINARY_OR: drawSymbol(c, "|", LOGIC); break;
    case ID_BINARY_XOR: drawSymbol(c, "^", LOGIC); break;

    case ID_BOARD_SET_ALL: Board(c, 1, 1, 4, 3, 'n', 'B', 'K'); break;
    case ID_BOARD_CLEAR: Board(c, 1, 1, 4, 3, 'W', 'S', 'K'); break;
    case ID_UNARY_INCREMENT: drawSymbol(c, "++", ARITHMETIC); break;
    case ID_UNARY_DECREMENT: drawSymbol(c, "--", ARITHMETIC); break;
    case ID_UNARY_NEGATE: drawSymbol(c, "+-", ARITHMETIC); break;
    // The number counts clockwise quarter turns from an arrow pointing right: 0 is right, 1 down,
    // 2 left and 3 up.
    case ID_SHIFT_RIGHT_1: drawShift(c, 2, u"1"); break;
    case ID_SHIFT_LEFT_1: drawShift(c, 0, u"1"); break;
    case ID_SHIFT_LEFT_8: drawShift(c, 3, u"8"); break;
    case ID_SHIFT_RIGHT_8: drawShift(c, 1, u"8"); break;
    case ID_UNARY_INVERT: drawSymbol(c, "~", LOGIC); break;
    // This text is 3 + 1 + 5 + 1 + 5 = 15 wide, which just fits the 16 columns.
    case ID_UNARY_RECIPROCAL: c.pasteCentred(Text(u"1/x", ARITHMETIC, 1, 1, false, scale)); break;
    case ID_CONVERT_INT_TO_FLOAT: drawConversion(c, u'i', 'n', u'f', 'p'); break;
    case ID_CONVERT_FLOAT_TO_INT: drawConversion(c, u'f', 'p', u'i', 'n'); break;
    // The first four numbers are the ends of the mirror axis, the last four those of the arrow,
    // which crosses it.
    case ID_FLIP_VERTICAL: drawReflection(c, 1, 7, 14, 7, 8, 2, 8, 12); break;
    case ID_MIRROR_HORIZONTAL: drawReflection(c, 8, 1, 8, 13, 3, 7, 13, 7); break;
    case ID_FLIP_DIAGONAL: drawReflection(c, 1, 13, 14, 1, 4, 4, 11, 11); break;
    case ID_FLIP_ANTIDIAGONAL: drawReflection(c, 1, 1, 14, 13, 11, 4, 4, 11); break;
    case ID_REVERSE: drawReverse(c); break;

    case ID_OPERAND_FIX: drawPin(c); break;
    case IDC_OPERAND_COMBO:
    case IDC_FEN_COMBO: drawCombo(c); break;
    // Nothing is drawn, but the transparent image is still returned and takes its place in the
    // strip, so the images after it keep their indices.
    case ID_OPERAND_PLACEHOLDER:
    case ID_OPERAND_PLACEHOLDER_END: break; // covered by the combobox
    case ID_OPERAND_INSERT_HEX: drawInsert(c, u"0x"); break;
    case ID_OPERAND_INSERT_DOUBLE: drawInsert(c, u"1.0"); break;
    case ID_OPERAND_CLEAR_LIST:
        drawList(c);
        c.pattern(9, 9, {"RR...RR", ".RR.RR.", "..RRR..", ".RR.RR.", "RR...RR"});
        break;
    case ID_OPERAND_REINIT_LIST: {
        drawList(c);
        // A canvas of its own keeps the stroke of the arc within the lower right quarter of the
        // button. The arc leaves the upper right open, where the arrow head goes.
        Canvas mark(8, 8, scale);
        mark.arc(1, 1, 6, 6, 90, 270, 2, 'g');
        mark.pattern(3, 0, {"gg.", "ggg", "gg."});
        c.paste(mark, 8, 8);
        break;
    }
    case ID_TYPE_INT64: drawDataType(c, u"64", 'n'); break;
    case ID_TYPE_SIMD32: drawDataType(c, u"32", 't'); break;
    case ID_TYPE_SIMD16: drawDataType(c, u"16", 'g'); break;
    case ID_TYPE_SIMD8: drawDataType(c, u"8", 'o'); break;
    case ID_TYPE_FLOAT: drawDataType(c, u"f", 'p'); break;
    case ID_AUTO_STOP:
        c.fill(3, 3, 10, 10, 'R');
        c.frame(3, 3, 10, 10, 'm');
        break;
    case ID_AUTO_REPEAT: drawRepeat(c); break;
    case ID_AUTO_SPEED: drawSpeed(c); break;

    case ID_FEN_PASTE_ALL: drawPawnPair(c, false, true); break;
    case ID_FEN_PASTE_BLACK: drawPawnPair(c, true, true); break;
    case ID_FEN_PASTE_WHITE: drawPawnPair(c, false, false); break;
    case ID_FEN_PASTE_EMPTY: drawEmptySquares(c); break;
    case ID_FEN_FILTER_PAWN:
    case ID_FEN_FILTER_KNIGHT:
    case ID_FEN_FILTER_BISHOP:
    case ID_FEN_FILTER_ROOK:
    case ID_FEN_FILTER_QUEEN:
    case ID_FEN_FILTER_KING: {
        const auto& rows = pieces().at(cmd);
        // The first row gives the width of the canvas, so a longer row further down would be cut
        // off.
        Canvas piece(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), scale);
        piece.pattern(0, 0, rows);
        c.pasteCentred(piece);
        break;
    }
    // Each button id in a toolbar table other than the separator needs a case above. Without one
    // the image tool stops here and prints the number, after having already written the strips
    // before it.
    default: throw std::runtime_error("no picture for command " + std::to_string(cmd));
    }
    return c;
}

// An id without a drawing throws instead of giving a blank icon, so it is noticed when the images
// are made.
Canvas IconPicture(UINT id, int size, int scale) {
    if (id == IDR_MAINFRAME) return applicationIcon(size, scale);
    if (id == IDR_BOARDTYPE) return documentIcon(size, scale);
    throw std::runtime_error("no icon " + std::to_string(id));
}

} // namespace art
