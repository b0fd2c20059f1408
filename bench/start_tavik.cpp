// Tavik as the program starts it, ending as soon as the first board view has been painted:
// the window closes as on a user's request, so the exit stores what it stores normally.
// start_bench runs it against start_anchor.
#include "docview/TavikView.h"
#include "frames/TavikApp.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

class QuitAfterFirstBoardPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_done || !watched->isWidgetType()) return false;
        if (!dynamic_cast<CTavikView*>(CWnd::FromWidget(static_cast<QWidget*>(watched))))
            return false;
        m_done = true;
        QTimer::singleShot(0, [] {
            if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_CLOSE);
        });
        return false;
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CTavikApp tavik;
    QuitAfterFirstBoardPaint quit;
    app.installEventFilter(&quit);
    tavik.m_arguments.assign(argv + 1, argv + argc);
    return tavik.Run();
}
