// Idle time: the moment the event loop is about to wait because nothing is left to do,
// when the bars show their commands' state. While messages keep coming (an animation at the
// timer's floor wakes the loop hundreds of times a second) the idle work runs at most once
// per IdleUpdateMs, and always once more after the last message, so what the bars show is
// never older than that.
#pragma once

#include <functional>
#include <memory>

class QObject;

inline constexpr int IdleUpdateMs = 40;

// Calls onIdle at idle time until the returned object is deleted. Needs a QApplication.
std::unique_ptr<QObject> WatchIdleTime(std::function<void()> onIdle);
