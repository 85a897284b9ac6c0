// Wakes the GUI thread's own event loop at a microsecond time, for tasks that Qt's
// timers (whole milliseconds) would run too late: a timer the system keeps to the
// microsecond, watched by Qt's loop beside its other sources (a timerfd with a
// QSocketNotifier on Linux, a high-resolution waitable timer with a QWinEventNotifier
// on Windows). The wake-up comes from the loop's own wait: no second thread, no
// hand-over. One file per system.
#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace ctl {

class DueWake {
public:
    using Clock = std::chrono::steady_clock;

    // `onWake` runs on the thread of `context` (the GUI thread) after each armed time.
    DueWake(QObject* context, std::function<void()> onWake);
    ~DueWake();
    DueWake(const DueWake&) = delete;
    DueWake& operator=(const DueWake&) = delete;

    // Wakes once at `when` (at once when it has passed), replacing an earlier arming.
    void armAt(Clock::time_point when);
    void disarm();

private:
    struct System;
    std::unique_ptr<System> system_;
};

} // namespace ctl
