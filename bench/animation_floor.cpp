// The floor under the animation anchor: the same screen work without Qt's widgets. Two
// counters step every 10 ms on one timer; the first is shown in two boards, the second in
// one. Each step paints, straight into one window's backing store, the squares whose bit
// changed and the line of text with the value of each board, then flushes that region once.
// What the anchor costs above this is the widget stack's; what this costs is the painting
// and the transfer to the X server. bench/animation_cpu.sh runs it beside the anchor.
// With --full every step repaints the whole window instead, for the cost of that transfer.
#include <QBackingStore>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <array>
#include <cstdint>

namespace {

constexpr int Square = 40;
constexpr int TextTop = 8 * Square + 8;
constexpr int TextHeight = 16;
constexpr int BoardWidth = 440;
constexpr int BoardCount = 3;

QRect squareRect(QPoint board, int s) {
    return {board.x() + (s % 8) * Square, board.y() + (7 - s / 8) * Square, Square, Square};
}

QRect textRect(QPoint board) { return {board.x(), board.y() + TextTop, BoardWidth, TextHeight}; }

class Window : public QWindow {
public:
    explicit Window(bool full) : m_store(this), m_full(full) {
        resize(1400, 1000);
        setTitle(QStringLiteral("animation floor"));
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
    }

protected:
    void exposeEvent(QExposeEvent*) override {
        if (!isExposed()) return;
        m_store.resize(size());
        paint(QRegion(0, 0, width(), height()));
        if (!m_timer.isActive()) m_timer.start(10);
    }

private:
    static QPoint boardAt(int b) { return {20 + b * 460, 120}; }
    std::uint64_t wordOf(int b) const { return m_words[b == 2 ? 1 : 0]; }

    void step() {
        std::array<std::uint64_t, 2> changed{};
        for (std::size_t d = 0; d < 2; ++d) {
            changed[d] = m_words[d] ^ (m_words[d] + 1);
            ++m_words[d];
        }
        QRegion region;
        for (int b = 0; b < BoardCount; ++b) {
            const std::uint64_t bits = changed[b == 2 ? 1 : 0];
            for (int s = 0; s < 64; ++s)
                if ((bits >> s) & 1) region += squareRect(boardAt(b), s);
            region += textRect(boardAt(b));
        }
        paint(m_full ? QRegion(0, 0, width(), height()) : region);
    }

    // Paints the region's squares and text lines and flushes it in one go.
    void paint(const QRegion& region) {
        m_store.beginPaint(region);
        {
            QPainter p(m_store.paintDevice());
            for (const QRect& r : region)
                p.fillRect(r, Qt::white);
            for (int b = 0; b < BoardCount; ++b) {
                const std::uint64_t word = wordOf(b);
                for (int s = 0; s < 64; ++s) {
                    const QRect r = squareRect(boardAt(b), s);
                    if (region.intersects(r))
                        p.fillRect(r, ((word >> s) & 1) ? Qt::darkGreen : Qt::lightGray);
                }
                if (region.intersects(textRect(boardAt(b))))
                    p.drawText(boardAt(b).x() + 4, boardAt(b).y() + TextTop + 12,
                               QStringLiteral("0x%1").arg(word, 16, 16, QLatin1Char('0')));
            }
        }
        m_store.endPaint();
        m_store.flush(region);
    }

    QBackingStore m_store;
    bool m_full;
    QTimer m_timer;
    std::array<std::uint64_t, 2> m_words{};
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    Window window(QGuiApplication::arguments().contains(QStringLiteral("--full")));
    window.show();
    return QGuiApplication::exec();
}
