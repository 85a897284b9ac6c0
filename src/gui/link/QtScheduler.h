// The Scheduler on Qt's event loop, for the GUI: tasks posted on the GUI thread wait in
// its own queue, tasks from other threads (the ports' reader threads) come through
// Qt's event queue to a context object on the GUI thread, timers are QTimers, and the
// time is the steady clock's.
//
// Delayed tasks keep microsecond time, which Qt's timers (whole milliseconds) cannot:
// they wait in a queue of the GUI thread, and a DueWake wakes the GUI thread's own
// event loop shortly before the earliest is due; the GUI thread then spins the last
// few microseconds and runs it, as the real-time loop does (the same WakeLateness
// decides how long before: a short wait is spun whole). The simulated line's bytes and
// CTS edges thus arrive when the modelled wire delivers them, not a millisecond later,
// and with no second thread in between.
#pragma once

#include <QObject>

#include <chrono>
#include <memory>
#include <unordered_map>

#include "core/link/EventQueue.h"
#include "core/link/Scheduler.h"
#include "core/link/WakeLateness.h"
#include "gui/link/DueWake.h"

class QTimer;

namespace ctl {

class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;

    void post(Task task) override;
    void postDelayed(Micros delay, Task task) override;
    void postAt(Micros time, Task task) override;
    TimerId createTimer(Task onTick) override;
    void startTimer(TimerId id, Millis interval) override;
    void stopTimer(TimerId id) override;
    bool timerActive(TimerId id) const override;
    void destroyTimer(TimerId id) override;
    Micros now() const override;
    // Each wake-up of the GUI thread costs CPU as the real-time loop's do.
    bool prefersFewerWakeUps() const override { return true; }

private:
    QTimer* timer(TimerId id) const;
    bool onGuiThread() const;
    // Arms the wake for the earliest delayed task (GUI thread).
    void armForNext();
    // The wake came: spins to the earliest delayed task and runs every one due.
    void runDue();

    const std::chrono::steady_clock::time_point epoch_;
    std::unique_ptr<QObject> context_; // lives on the GUI thread; receives every task
    std::unordered_map<TimerId, QTimer*> timers_;
    TimerId nextTimerId_ = 1;
    detail::EventQueue delayed_; // GUI thread only
    WakeLateness lateness_;
    std::optional<Micros> aimedAt_; // the armed wake's time, when it is a sleep
    bool runningDue_ = false;       // runDue() is running the queue
    std::unique_ptr<DueWake> wake_; // last: goes first
};

} // namespace ctl
