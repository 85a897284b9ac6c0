// The Scheduler on Qt's event loop, for the GUI: tasks are queued to a context object
// on the GUI thread (so post() is safe from the ports' reader threads), timers are
// QTimers, and the time is the steady clock's.
//
// Delayed tasks keep microsecond time, which Qt's timers (whole milliseconds) cannot:
// a DueTaskThread hands each to the GUI thread shortly before it is due, and the GUI
// thread waits out the last few microseconds. The simulated line's bytes and CTS
// edges thus arrive when the modelled wire delivers them, not a millisecond later.
#pragma once

#include <QObject>

#include <chrono>
#include <memory>
#include <unordered_map>

#include "core/link/DueTaskThread.h"
#include "core/link/Scheduler.h"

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

private:
    QTimer* timer(TimerId id) const;
    // On the GUI thread: a task handed off by the due-task thread.
    void runHandedOff(Micros due, Micros aimedAt, Task& task);

    const std::chrono::steady_clock::time_point epoch_;
    std::unique_ptr<QObject> context_; // lives on the GUI thread; receives every task
    std::unordered_map<TimerId, QTimer*> timers_;
    TimerId nextTimerId_ = 1;
    std::unique_ptr<DueTaskThread> dueTasks_; // last: stopped first, before the context goes
};

} // namespace ctl
