// The Scheduler on Qt's event loop, for the GUI: tasks are queued to a context object
// on the GUI thread (so post() is safe from the ports' reader threads), timers are
// QTimers, and the time comes from a QElapsedTimer.
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <memory>
#include <unordered_map>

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
    TimerId createTimer(Task onTick) override;
    void startTimer(TimerId id, Millis interval) override;
    void stopTimer(TimerId id) override;
    bool timerActive(TimerId id) const override;
    void destroyTimer(TimerId id) override;
    Micros now() const override;

private:
    QTimer* timer(TimerId id) const;

    std::unique_ptr<QObject> context_; // lives on the GUI thread; receives every task
    QElapsedTimer clock_;
    std::unordered_map<TimerId, QTimer*> timers_;
    TimerId nextTimerId_ = 1;
};

} // namespace ctl
