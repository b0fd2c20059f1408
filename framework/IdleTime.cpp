/*
 * Hooks the event dispatcher's signal before each wait to run a callback; a wait too soon after
 * the last run arms a single-shot timer instead, whose wake-up brings the next one.
 */
#include "IdleTime.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace {

class IdleWatcher : public QObject {
public:
    explicit IdleWatcher(std::function<void()> onIdle) : m_onIdle(std::move(onIdle)) {
        m_later.setSingleShot(true);
        // The timer only wakes the loop; the idle work runs when it is about to wait again.
        QObject::connect(&m_later, &QTimer::timeout, this, [this] { m_due = true; });
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                             [this] { aboutToBlock(); });
    }

private:
    void aboutToBlock() {
        // m_due suffices alone, since a coarse timer may fire slightly before the interval has
        // elapsed.
        if (m_due || !m_last.isValid() || m_last.elapsed() >= IdleUpdateMs) {
            m_due = false;
            m_later.stop();
            // Restarted before the callback, so an event loop nested in it doesn't run it again at
            // once.
            m_last.start();
            m_onIdle();
        } else if (!m_later.isActive()) {
            // With the last run 15 ms ago, this waits the remaining 25.
            m_later.start(static_cast<int>(IdleUpdateMs - m_last.elapsed()));
        }
    }

    std::function<void()> m_onIdle;
    QElapsedTimer m_last;
    QTimer m_later;
    bool m_due = false;
};

} // namespace

std::unique_ptr<QObject> WatchIdleTime(std::function<void()> onIdle) {
    return std::make_unique<IdleWatcher>(std::move(onIdle));
}
