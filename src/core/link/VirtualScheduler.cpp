/*
 * Runs tasks and timer ticks on a clock that moves only while the owner drives it. Posting and
 * starting timers put events into queue_; runNextUpTo() takes one that is due, moves now_ to it
 * and runs it, and the public run methods repeat that step up to their own limit.
 */
#include "core/link/VirtualScheduler.h"

#include <limits>
#include <utility>

namespace ctl {

void VirtualScheduler::post(Task task) { queue_.pushNow(now_, std::move(task)); }

void VirtualScheduler::postDelayed(Micros delay, Task task) {
    if (delay <= 0) {
        post(std::move(task));
        return;
    }
    // Compared by subtraction, so that a huge delay is capped at the largest time and the sum is
    // not formed.
    postAt(delay > std::numeric_limits<Micros>::max() - now_ ? std::numeric_limits<Micros>::max() : now_ + delay,
           std::move(task));
}

void VirtualScheduler::postAt(Micros time, Task task) {
    if (time <= now_) {
        post(std::move(task));
        return;
    }
    queue_.pushAt(time, std::move(task));
}

Scheduler::TimerId VirtualScheduler::createTimer(Task onTick) {
    return queue_.createTimer(std::move(onTick));
}
void VirtualScheduler::startTimer(TimerId id, Millis interval) {
    queue_.startTimer(id, interval, now_);
}
void VirtualScheduler::stopTimer(TimerId id) { queue_.stopTimer(id); }
bool VirtualScheduler::timerActive(TimerId id) const { return queue_.timerActive(id); }
void VirtualScheduler::destroyTimer(TimerId id) { queue_.destroyTimer(id); }

bool VirtualScheduler::runNextUpTo(Micros limit) {
    auto due = queue_.popDue(limit);
    if (!due) return false;
    if (due->time > now_) now_ = due->time;
    ++eventsRun_;
    if (due->timer != detail::EventQueue::kNoTimer) {
        queue_.runTimerTick(due->timer);
    } else {
        due->task();
    }
    // Comes after the task or tick has returned, since that may itself have called destroyTimer().
    queue_.collectDestroyedTimers();
    return true;
}

bool VirtualScheduler::runOne() { return runNextUpTo(std::numeric_limits<Micros>::max()); }

bool VirtualScheduler::runUntilIdle(Micros limit) {
    const Micros end = now_ + limit;
    while (runNextUpTo(end)) {
    }
    return !queue_.hasLiveEvents();
}

void VirtualScheduler::advanceBy(Micros delta) {
    const Micros end = now_ + delta;
    while (runNextUpTo(end)) {
    }
    // With a delta of 500 and the last event at 300, time still ends at 500 past the start.
    now_ = end;
}

bool VirtualScheduler::runUntil(const std::function<bool()>& done, Micros limit) {
    const Micros end = now_ + limit;
    while (!done()) {
        if (!runNextUpTo(end)) {
            now_ = end;
            // Asked again because time has just moved to the limit, and `done` may depend on
            // now().
            return done();
        }
    }
    return true;
}

} // namespace ctl
