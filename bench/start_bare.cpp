// The floors for the start-up measurement: the least a Qt program does to show a first
// paint. Built twice: as start_bare_mdi (a QMainWindow with a QMdiArea and one sub-window
// holding the painted widget) and as start_bare_widget (the painted widget alone as the
// window). Each paints once and quits.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

// Fills itself once, then leaves the event loop.
class Painted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(196, 196, 196));
        if (!m_done) {
            m_done = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#ifdef TAVIK_BARE_MDI
    QMainWindow window;
    auto* area = new QMdiArea;
    window.setCentralWidget(area);
    QMdiSubWindow* sub = area->addSubWindow(new Painted);
    sub->setWindowTitle(QStringLiteral("Wenk1"));
    window.resize(1000, 760);
    window.show();
    sub->setGeometry(0, 0, area->width() * 3 / 4, area->height() * 3 / 4);
    sub->show();
#else
    Painted window;
    window.resize(1000, 760);
    window.show();
#endif
    return QApplication::exec();
}
