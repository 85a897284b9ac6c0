/*
 * Runs tasks and timers on the thread of the context object. Tasks due now are queued straight to
 * it; later ones wait in the DueTaskThread, which queues them slightly early, and runHandedOff
 * then spins until the exact time. All times are microseconds since epoch_, which the
 * DueTaskThread shares, so both sides compare the same clock. Timers are found by id, and an
 * unknown id is ignored.
 */
#include "gui/link/QtScheduler.h"

#include <QMetaObject>
#include <QTimer>

#include <utility>

#include "core/link/ThreadTiming.h"

namespace ctl {

// The callback only queues; the task itself runs later in context_'s thread. It uses context_, so
// that member must be constructed before dueTasks_.
QtScheduler::QtScheduler()
    : epoch_(std::chrono::steady_clock::now()),
      context_(std::make_unique<QObject>()),
      dueTasks_(std::make_unique<DueTaskThread>(epoch_, [this](Micros due, Micros aimedAt, Task task) {
          QMetaObject::invokeMethod(
              context_.get(),
              [this, due, aimedAt, task = std::move(task)]() mutable { runHandedOff(due, aimedAt, task); },
              Qt::QueuedConnection);
      })) {}

QtScheduler::~QtScheduler() {
    dueTasks_.reset(); // no hand-off may arrive while the rest goes
    // The timers are children of context_, which is still alive here; deleting a child takes it
    // off its parent, so none is deleted twice.
    for (auto& [id, timer] : timers_) delete timer;
}

void QtScheduler::post(Task task) {
    // Queued even when called from the GUI thread, so a task does not start before the event loop
    // gets control again.
    QMetaObject::invokeMethod(context_.get(), [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

void QtScheduler::postDelayed(Micros delay, Task task) {
    postAt(saturatingAdd(now(), delay), std::move(task));
}

void QtScheduler::postAt(Micros time, Task task) {
    if (time <= now()) {
        post(std::move(task));
        return;
    }
    dueTasks_->add(time, std::move(task));
}

void QtScheduler::runHandedOff(Micros due, Micros aimedAt, Task& task) {
    // Read before the spin, so only the hand-off itself is measured: aimed at 1000 and arrived at
    // 1040 records 40, however long the wait below is.
    const Micros arrived = now();
    dueTasks_->recordLateness(arrived - aimedAt);
    // The hand-off leads the due time by about the measured lateness: the wait left
    // is a few microseconds, too short for any timer.
    while (now() < due) cpuRelax();
    task();
}

Scheduler::TimerId QtScheduler::createTimer(Task onTick) {
    auto* timer = new QTimer(context_.get());
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, context_.get(), [onTick = std::move(onTick)] { onTick(); });
    // Ids count up and are not handed out again, so an id kept after destroyTimer finds nothing.
    const TimerId id = nextTimerId_++;
    timers_.emplace(id, timer);
    return id;
}

QTimer* QtScheduler::timer(TimerId id) const {
    const auto found = timers_.find(id);
    return found == timers_.end() ? nullptr : found->second;
}

void QtScheduler::startTimer(TimerId id, Millis interval) {
    if (QTimer* t = timer(id)) t->start(static_cast<int>(interval)); // restarts the interval
}

void QtScheduler::stopTimer(TimerId id) {
    if (QTimer* t = timer(id)) t->stop();
}

bool QtScheduler::timerActive(TimerId id) const {
    const QTimer* t = timer(id);
    return t && t->isActive();
}

void QtScheduler::destroyTimer(TimerId id) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) return;
    QTimer* t = found->second;
    // Out of the map first, so the destructor cannot delete it as well. If the event loop ends
    // before the deferred deletion, context_ still owns the timer.
    timers_.erase(found);
    t->stop();
    t->disconnect();
    t->deleteLater(); // it may be inside its own timeout right now
}

Micros QtScheduler::now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - epoch_)
        .count();
}

} // namespace ctl
