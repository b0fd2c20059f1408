// The reference for the start-up measurement: a plain Qt main window with an MDI area that
// builds what Tavik shows at start (the board menu, the three main toolbars, a status bar
// with three indicators, one child with its two toolbars, two combo boxes, a slider and a
// widget that draws a board), paints once and quits. It uses Qt alone and the same image
// strips, so the difference to Tavik is what Tavik's own layers cost.
#include "resources/resources.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {

void addMenu(QMenu* menu, const MenuRes& entry) {
    if (entry.IsPopup()) {
        QMenu* sub = menu->addMenu(QString::fromStdString(entry.text));
        for (const MenuRes& child : entry.children)
            addMenu(sub, child);
    } else if (entry.IsSeparator()) {
        menu->addSeparator();
    } else {
        menu->addAction(
            QString::fromStdString(entry.text).replace(QLatin1Char('\t'), QLatin1Char(' ')));
    }
}

QToolBar* makeToolBar(QMainWindow* window, UINT id, const char* title,
                      Qt::ToolBarArea area = Qt::TopToolBarArea) {
    const ToolBarResource& res = res::ToolBar(id);
    auto* bar = new QToolBar(QString::fromLatin1(title));
    if (area == Qt::LeftToolBarArea) bar->setOrientation(Qt::Vertical);
    window->addToolBar(area, bar);
    bar->setIconSize(QSize(res.imageWidth, res.imageHeight));
    const QPixmap strip(QString::fromStdString(res.imagePath));
    int image = 0;
    for (const UINT button : res.buttons) {
        if (button == ID_SEPARATOR) {
            bar->addSeparator();
            continue;
        }
        const QPixmap icon =
            strip.copy(image++ * res.imageWidth, 0, res.imageWidth, res.imageHeight);
        bar->addAction(QIcon(icon), QString::number(button));
    }
    return bar;
}

// Draws what a board view draws: three text lines, 64 cells with a disc each and a label.
class Board : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QFont text(QStringLiteral("Tahoma"));
        text.setPixelSize(13);
        p.setFont(text);
        p.drawText(8, 16, QStringLiteral("0x0000000000000000   0   0.000000"));
        p.drawText(8, 34, QStringLiteral("0"));
        const int side = std::max(8, std::min(width(), height() - 60) / 8);
        QFont label(QStringLiteral("Liberation Mono"));
        label.setPixelSize(std::max(side / 3, 1));
        p.setFont(label);
        for (int s = 0; s < 64; ++s) {
            const QRect cell(8 + (s % 8) * side, 48 + (7 - s / 8) * side, side, side);
            p.fillRect(cell, ((s / 8 + s % 8) & 1) ? QColor(240, 217, 181) : QColor(181, 136, 99));
            p.setBrush(s & 1 ? Qt::black : Qt::white);
            p.drawEllipse(cell.adjusted(side / 6, side / 6, -side / 6, -side / 6));
            p.drawText(cell, Qt::AlignLeft | Qt::AlignTop, QString::number(s));
        }
    }
};

// Quits once the board has been painted.
class QuitAfterPaint : public QObject {
public:
    QuitAfterPaint(QWidget* board, QMainWindow* window) : m_board(board), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == m_board && !m_done) {
            m_done = true;
            QTimer::singleShot(0, m_window, &QWidget::close);
        }
        return false;
    }

private:
    QWidget* m_board;
    QMainWindow* m_window;
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tavik - Wenk1"));
    window.setWindowIcon(QIcon(QStringLiteral(":/icons/128-32.png")));
    for (const MenuRes& popup : res::Menu(IDR_BOARDTYPE).popups) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromStdString(popup.text));
        for (const MenuRes& child : popup.children)
            addMenu(menu, child);
    }
    // Each main bar fills a row of its own, the child's FEN bar stands at its left, as in Tavik.
    makeToolBar(&window, IDR_MAINFRAME, "Toolbar");
    window.addToolBarBreak();
    makeToolBar(&window, IDR_UNARY_BAR, "Unary Operands");
    window.addToolBarBreak();
    makeToolBar(&window, IDR_BINARY_BAR, "Binary Operands");
    window.statusBar()->showMessage(QStringLiteral("Ready"));
    for (const char* indicator : {"CAP", "NUM", "SCRL"})
        window.statusBar()->addPermanentWidget(new QLabel(QString::fromLatin1(indicator)));

    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    auto* child = new QMainWindow;
    QToolBar* operands = makeToolBar(child, IDR_OPERAND_BAR, "Operands");
    auto* operandBox = new QComboBox;
    operandBox->setEditable(true);
    for (int i = 0; i < 32; ++i)
        operandBox->addItem(QStringLiteral("0x%1").arg(1ULL << i, 16, 16, QLatin1Char('0')));
    operands->addWidget(operandBox);
    operands->addWidget(new QSlider(Qt::Horizontal));
    makeToolBar(child, IDR_FEN_BAR, "FEN", Qt::LeftToolBarArea);
    auto* fenBox = new QComboBox;
    fenBox->setEditable(true);
    fenBox->addItem(QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - KQkq"));
    operands->addWidget(fenBox);
    auto* board = new Board;
    child->setCentralWidget(board);
    QMdiSubWindow* sub = area->addSubWindow(child);
    sub->setWindowTitle(QStringLiteral("Wenk1"));
    window.resize(1000, 760);

    QuitAfterPaint quit(board, &window);
    board->installEventFilter(&quit);
    window.show();
    // The child takes three quarters of the laid-out client area each way; nothing has
    // been painted before the event loop runs.
    sub->setGeometry(0, 0, area->width() * 3 / 4, area->height() * 3 / 4);
    sub->show();
    return QApplication::exec();
}
