// tavik-cli's SVG drawing of a board, rendered by an independent SVG renderer, against the
// board window's own paint under the same mapping and data type.
#include "app_fixture.h"

#include "cli.h"
#include "engine/display.h"
#include "engine/mapping.h"
#include "engine/text.h"

#include "../support/random_words.h"

#include <QFileInfo>
#include <QPainter>
#include <QProcess>

#include <cmath>
#include <sstream>

namespace {

// Holds the channels as plain ints so that subtracting two of them can go below zero.
struct Colour {
    int r, g, b;
};

Colour at(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

// Gives the largest difference in a single channel, not a sum: (10, 20, 30) against (12, 20, 27)
// gives 3. A limit of 2 thus holds for red, green and blue each.
int distance(const Colour& a, const Rgb& b) {
    return std::max({std::abs(a.r - b.red), std::abs(a.g - b.green), std::abs(a.b - b.blue)});
}

// Rows that hold at least one dark pixel between x0 and x1, as a bit per row.
std::vector<bool> inkRows(const QImage& image, int x0, int x1) {
    // Starts with every row false. The flag is also the inner loop's condition, so a row's scan
    // ends at its first pixel with a grey value under 96; lighter, half-covered edges of letters
    // do not count as ink.
    std::vector<bool> rows(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x < x1 && !rows[static_cast<std::size_t>(y)]; ++x)
            rows[static_cast<std::size_t>(y)] = qGray(image.pixel(x, y)) < 96;
    return rows;
}

class SvgBoardTest : public AppTest {
protected:
    // Mapping, type and word are set on the live windows before the paint and stay set afterwards,
    // so each call must pass all three. The word goes straight into the document, and OnDraw is
    // called by hand instead of waiting for a paint event.
    QImage paintView(Bitboard word, DataType type, int mapping) {
        main()->m_mappingMode = mapping;
        activeChild()->SetDataType(type);
        CTavikView* view = activeView();
        view->GetDocument()->m_bitboard = word;
        view->Widget()->resize(500, 420);
        QImage image(500, 420, QImage::Format_RGB32);
        // A new QImage has undefined pixels; without the fill, whatever OnDraw leaves unpainted
        // would differ at random from the SVG.
        image.fill(Qt::white);
        QPainter painter(&image);
        CDC dc(&painter);
        view->OnDraw(&dc);
        painter.end();
        return image;
    }

    static QImage renderSvg(Bitboard word, DataType type, int mapping) {
        // Indexed by the DataType value, so the order must follow the enumerators. The test walks
        // 0 to 4 and uses the same number for the window and for this name.
        static constexpr const char* types[] = {"float", "int64", "simd32", "simd16", "simd8"};
        std::istringstream in;
        std::ostringstream out, err;
        // EXPECT is used here because ASSERT needs a function that returns void. A failed run goes
        // on and shows up again in the caller's size check.
        EXPECT_EQ(RunCli({"--format", "svg", "--type", types[type], "--mapping",
                          std::string(MappingNames[static_cast<std::size_t>(mapping)]),
                          FormatBitboardHex(word)},
                         in, out, err),
                  0);
        QProcess renderer;
        renderer.start(QStringLiteral(TAVIK_RSVG_CONVERT), {QStringLiteral("--format=png")});
        renderer.write(QByteArray::fromStdString(out.str()));
        // Gives the renderer its end of input; without it the process could wait for more and use
        // up the 20 seconds below.
        renderer.closeWriteChannel();
        EXPECT_TRUE(renderer.waitForFinished(20000)) << "rsvg-convert did not finish";
        EXPECT_EQ(renderer.exitCode(), 0) << renderer.readAllStandardError().toStdString();
        // Output that is no PNG gives a null image, whose size differs from the window's and so
        // stops the caller at its ASSERT. The conversion brings both images to the same pixel
        // format.
        return QImage::fromData(renderer.readAllStandardOutput(), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(SvgBoardTest, SquareColoursDiscsAndTextRowsMatchTheWindowUnderEveryMappingAndType) {
    ASSERT_TRUE(QFileInfo(QStringLiteral(TAVIK_RSVG_CONVERT)).isExecutable())
        << "rsvg-convert is missing: run scripts/deps.sh";
    const auto words = randomWords(48, 11);
    int n = 0;
    for (int mapping = 0; mapping < 8; ++mapping) {
        for (int t = 0; t < 5; ++t) {
            const auto type = static_cast<DataType>(t);
            // The 8 mappings and 5 types make 40 rounds, so n runs from 0 to 39 and the index from
            // 8 to 47: a separate word for each round, within the 48 made above.
            const Bitboard word = words[static_cast<std::size_t>(8 + n++ % 40)];
            SCOPED_TRACE(std::string(MappingNames[static_cast<std::size_t>(mapping)]) + " type " +
                         std::to_string(t) + " " + FormatBitboardHex(word));
            const QImage window = paintView(word, type, mapping);
            const QImage svg = renderSvg(word, type, mapping);
            ASSERT_EQ(svg.size(), window.size());
            for (int s = 0; s < 64; ++s) {
                const int c = MapSquareToCell(mapping, s);
                // The board starts at (8, 18) with cells 50 wide and 48 high, and cell rows count
                // from the bottom. Cell 10 is column 2, row 1, so its corner is x = 108, y = 18 +
                // 6 * 48 = 306.
                const int x = 8 + (c & 7) * 50, y = 18 + (7 - (c >> 3)) * 48;
                // The colour follows the square's number and not its cell, so it moves with the
                // square under a mapping: 0 and 9 have parity 0, 1 and 8 have parity 1.
                const Rgb square = SquareRgb[((s & 7) ^ (s >> 3)) & 1];
                // A cell's corner lies outside its disc; the probe above the label inside it.
                const Rgb probe = ((word >> s) & 1) ? DiscRgb(type, s) : square;
                // Both images are held against the engine's colours, not just against each other,
                // so a wrong colour that they share still fails.
                for (const QImage* image : {&window, &svg}) {
                    const char* which = image == &window ? "window" : "svg";
                    ASSERT_EQ(distance(at(*image, x + 1, y + 1), square), 0)
                        << which << " square " << s;
                    // The probe is 14 pixels above the disc's centre at (x + 25, y + 24), inside
                    // the vertical radius of 20.5 and above the label, which starts at y + 16.
                    ASSERT_LE(distance(at(*image, x + 25, y + 10), probe), 2)
                        << which << " square " << s;
                }
            }
            // Away from disc outlines, labels and the window's focus rectangle on square 0
            // the two drawings agree pixel for pixel.
            for (int py = 18; py < 402; ++py)
                for (int px = 8; px < 412; ++px) {
                    // Turns a pixel back into its cell. Columns 408 to 411 lie past the eighth
                    // cell and would give column 8; min counts them with column 7.
                    const int cell = (7 - (py - 18) / 48) * 8 + std::min((px - 8) / 50, 7);
                    int s = 0;
                    // Inverts the mapping by search. It ends only because each cell belongs to
                    // some square.
                    while (MapSquareToCell(mapping, s) != cell)
                        ++s;
                    const int x = 8 + (cell & 7) * 50, y = 18 + (7 - (cell >> 3)) * 48;
                    // The focus rectangle's lines run 2 and 47 pixels from the left and 3 and 44
                    // from the top of square 0; those whole columns and rows are left out.
                    if (s == 0 && (px == x + 2 || px == x + 47 || py == y + 3 || py == y + 44))
                        continue;
                    if ((word >> s) & 1) {
                        const double dx = (px + 0.5 - (x + 25)) / 21.5,
                                     dy = (py + 0.5 - (y + 24)) / 20.5;
                        // The root is 1 on the outline, so its distance from 1 times 20.5 is
                        // roughly a distance in pixels. At (x + 25, y + 10) the root is about
                        // 0.66, which gives 7, and the pixel is compared.
                        if (std::abs(std::sqrt(dx * dx + dy * dy) - 1) * 20.5 < 2) continue;
                        // Leaves out the label's box, 39 pixels wide and 18 high, since two text
                        // renderers do not place the same pixels.
                        if (std::abs(px - (x + 25)) < 20 && py >= y + 16 && py < y + 34) continue;
                    }
                    const QRgb a = window.pixel(px, py), b = svg.pixel(px, py);
                    ASSERT_LE(
                        std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))}),
                        2)
                        << "pixel " << px << "," << py << " of square " << s;
                }
            // The top line and every lane text stand in the same rows, within two pixels.
            for (const auto& [x0, x1] : {std::pair{6, 400}, std::pair{416, 500}}) {
                // The first strip covers the top line and counts for rows 2 to 17 only; the second
                // covers the lane texts from row 18 down.
                const auto a = inkRows(window, x0, x1), b = inkRows(svg, x0, x1);
                // Stays two rows away from both edges, so that y - 2 and y + 2 are valid indices
                // in 420 rows.
                for (int py = 2; py < 418; ++py) {
                    if (x0 == 6 && py >= 18) break;
                    if (x0 == 416 && py < 18) continue;
                    const auto y = static_cast<std::size_t>(py);
                    const bool nearA = a[y - 2] || a[y - 1] || a[y] || a[y + 1] || a[y + 2];
                    const bool nearB = b[y - 2] || b[y - 1] || b[y] || b[y + 1] || b[y + 2];
                    // Checked in both directions, so text that is missing from either drawing
                    // fails. Only rows are compared; a shift to the side within the strip passes.
                    ASSERT_TRUE(!a[y] || nearB)
                        << "ink at row " << py << " of the window only, x " << x0;
                    ASSERT_TRUE(!b[y] || nearA)
                        << "ink at row " << py << " of the svg only, x " << x0;
                }
            }
        }
    }
}

} // namespace
