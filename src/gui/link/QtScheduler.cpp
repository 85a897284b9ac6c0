#include "gui/link/QtScheduler.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <utility>

#include "core/link/ThreadTiming.h"

namespace ctl {

QtScheduler::QtScheduler()
    : epoch_(std::chrono::steady_clock::now()),
      context_(std::make_unique<QObject>()),
      wake_(std::make_unique<DueWake>(context_.get(), [this] { runDue(); })) {}

QtScheduler::~QtScheduler() {
    wake_.reset();
    for (auto& [id, timer] : timers_) delete timer;
}

bool QtScheduler::onGuiThread() const { return QThread::currentThread() == context_->thread(); }

void QtScheduler::post(Task task) {
    if (!onGuiThread()) {
        QMetaObject::invokeMethod(context_.get(), [task = std::move(task)] { task(); }, Qt::QueuedConnection);
        return;
    }
    // The GUI thread's own queue: no event object, no allocation, and a task posted
    // while the queue runs (the next step of a handshake) runs in the same wake-up.
    delayed_.pushNow(now(), std::move(task));
    if (!runningDue_) armForNext();
}

void QtScheduler::postDelayed(Micros delay, Task task) {
    postAt(saturatingAdd(now(), delay), std::move(task));
}

void QtScheduler::postAt(Micros time, Task task) {
    if (!onGuiThread()) { // the queue belongs to the GUI thread
        post([this, time, task = std::move(task)]() mutable { postAt(time, std::move(task)); });
        return;
    }
    if (time <= now()) {
        post(std::move(task));
        return;
    }
    const bool earliest = !delayed_.nextTime() || time < *delayed_.nextTime();
    delayed_.pushAt(time, std::move(task));
    if (earliest && !runningDue_) armForNext();
}

void QtScheduler::armForNext() {
    const auto next = delayed_.nextTime();
    if (!next) {
        aimedAt_.reset();
        wake_->disarm();
        return;
    }
    const Micros current = now();
    const Micros wait = *next - current;
    const Micros lead = lateness_.spinLead(wait);
    // A wait spun whole starts at the next turn of the loop, never inside the caller.
    const Micros at = lead >= wait ? current : *next - lead;
    if (lead >= wait) aimedAt_.reset();
    else aimedAt_ = at;
    wake_->armAt(epoch_ + std::chrono::microseconds(at));
}

void QtScheduler::runDue() {
    if (aimedAt_) lateness_.record(now() - *std::exchange(aimedAt_, std::nullopt));
    // A task may open a modal dialog, whose loop runs this again: the outer run goes on
    // afterwards with whatever is left.
    const bool outer = !std::exchange(runningDue_, true);
    for (;;) {
        const auto next = delayed_.nextTime();
        if (!next) break;
        const Micros wait = *next - now();
        if (wait > 0 && lateness_.spinLead(wait) < wait) break; // not due soon: sleep again
        while (now() < *next) cpuRelax();
        auto due = delayed_.popDue(now());
        if (!due) continue;
        due->task();
    }
    if (outer) runningDue_ = false;
    armForNext();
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
