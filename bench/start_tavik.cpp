// Tavik as the program starts it (frames/main.cpp, with its start-up guards), ending as soon
// as the first board view has been painted: the window closes as on a user's request, so the
// exit stores what it stores normally. start_bench runs it against the anchors. With
// TAVIK_START_GRAB set to a file name, it saves a picture of the window there first.
#include "docview/TavikView.h"
#include "framework/WinApp.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class QuitAfterFirstBoardPaintFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_done || !watched->isWidgetType()) return false;
        if (!dynamic_cast<CTavikView*>(CWnd::FromWidget(static_cast<QWidget*>(watched))))
            return false;
        m_done = true;
        QTimer::singleShot(0, [] {
            CWnd* main = AfxGetMainWnd();
            if (!main) return;
            // Keeps the first paint's picture for comparing two builds pixel by pixel.
            const char* grab = std::getenv("TAVIK_START_GRAB");
            if (grab && *grab && main->Widget()) main->Widget()->window()->grab().save(grab);
            main->PostMessage(WM_CLOSE);
        });
        return false;
    }

private:
    bool m_done = false;
};

} // namespace

void QuitAfterFirstBoardPaint(QApplication& app) {
    auto* filter = new QuitAfterFirstBoardPaintFilter;
    filter->setParent(&app);
    app.installEventFilter(filter);
}
