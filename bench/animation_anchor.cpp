// The floor for the animation's CPU: the least a Qt program does to show the same thing.
// Two counters step every 10 ms on one timer; the first is shown in two boards, the second
// in one. Each step repaints, in each board of its counter, the squares whose bit changed
// and the line of text with the value, all in one top-level window of 1400 x 1000.
// bench/animation_cpu.sh runs it beside the real program and prints the ratio.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace {

constexpr int Square = 40;
constexpr int TextTop = 8 * Square + 8;
constexpr int TextHeight = 16;

class Board : public QWidget {
public:
    Board(QWidget* parent, const std::uint64_t* word) : QWidget(parent), m_word(word) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Asks for the squares that changed and the text line.
    void changed(std::uint64_t bits) {
        for (int s = 0; s < 64; ++s)
            if ((bits >> s) & 1) update(squareRect(s));
        update(0, TextTop, width(), TextHeight);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        for (const QRect& r : e->region())
            p.fillRect(r, Qt::white);
        for (int s = 0; s < 64; ++s)
            if (e->region().intersects(squareRect(s)))
                p.fillRect(squareRect(s), ((*m_word >> s) & 1) ? Qt::darkGreen : Qt::lightGray);
        if (e->region().intersects(QRect(0, TextTop, width(), TextHeight)))
            p.drawText(4, TextTop + 12,
                       QStringLiteral("0x%1").arg(*m_word, 16, 16, QLatin1Char('0')));
    }

private:
    static QRect squareRect(int s) {
        return {(s % 8) * Square, (7 - s / 8) * Square, Square, Square};
    }
    const std::uint64_t* m_word;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1400, 1000);
    std::uint64_t words[2] = {0, 0};
    const std::vector<std::pair<Board*, int>> boards = {{new Board(&window, &words[0]), 0},
                                                        {new Board(&window, &words[0]), 0},
                                                        {new Board(&window, &words[1]), 1}};
    for (std::size_t i = 0; i < boards.size(); ++i)
        boards[i].first->setGeometry(20 + static_cast<int>(i) * 460, 120, 440, 360);
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        std::uint64_t changed[2];
        for (int d = 0; d < 2; ++d) {
            changed[d] = words[d] ^ (words[d] + 1);
            ++words[d];
        }
        for (const auto& [board, doc] : boards)
            board->changed(changed[doc]);
    });
    timer.start(10);
    window.setWindowTitle(QStringLiteral("animation anchor"));
    window.show();
    return QApplication::exec();
}
