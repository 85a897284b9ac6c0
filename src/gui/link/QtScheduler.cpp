#include "gui/link/QtScheduler.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <utility>

namespace ctl {

QtScheduler::QtScheduler() : context_(std::make_unique<QObject>()) { clock_.start(); }

QtScheduler::~QtScheduler() {
    for (auto& [id, timer] : timers_) delete timer;
}

void QtScheduler::post(Task task) {
    QMetaObject::invokeMethod(context_.get(), [task = std::move(task)] { task(); }, Qt::QueuedConnection);
}

void QtScheduler::postDelayed(Micros delay, Task task) {
    if (QThread::currentThread() != context_->thread()) {
        // QTimer needs the GUI thread: arm it from there.
        post([this, delay, task = std::move(task)]() mutable { postDelayed(delay, std::move(task)); });
        return;
    }
    const auto ms = static_cast<int>(delay <= 0 ? 0 : (delay + 999) / 1000); // never early
    QTimer::singleShot(ms, Qt::PreciseTimer, context_.get(), [task = std::move(task)] { task(); });
}

Scheduler::TimerId QtScheduler::createTimer(Task onTick) {
    auto* timer = new QTimer(context_.get());
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, context_.get(), [onTick = std::move(onTick)] { onTick(); });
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
    timers_.erase(found);
    t->stop();
    t->disconnect();
    t->deleteLater(); // it may be inside its own timeout right now
}

Micros QtScheduler::now() const { return clock_.nsecsElapsed() / 1000; }

} // namespace ctl
