#include "core/link/RealtimeLoop.h"

#include <algorithm>
#include <utility>

#include "core/link/ThreadTiming.h"

namespace ctl {

RealtimeLoop::RealtimeLoop() : epoch_(Clock::now()) {}

Micros RealtimeLoop::now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch_).count();
}

Micros RealtimeLoop::spinMargin() const {
    std::lock_guard lock(mutex_);
    return lateness_.margin();
}

double RealtimeLoop::meanLateness() const {
    std::lock_guard lock(mutex_);
    return eventsRun_ ? static_cast<double>(totalLateness_) / static_cast<double>(eventsRun_) : 0.0;
}

void RealtimeLoop::notePosted() { posted_.store(true, std::memory_order_release); }

void RealtimeLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.pushNow(now(), std::move(task));
        notePosted();
    }
    wake_.notify_one();
}

void RealtimeLoop::postDelayed(Micros delay, Task task) {
    postAt(saturatingAdd(now(), std::max<Micros>(delay, 0)), std::move(task));
}

void RealtimeLoop::postAt(Micros time, Task task) {
    {
        std::lock_guard lock(mutex_);
        // A time already past queues behind what is waiting, as post() does: being
        // late must not let a task overtake others.
        const Micros current = now();
        if (time <= current) queue_.pushNow(current, std::move(task));
        else queue_.pushAt(time, std::move(task));
        notePosted();
    }
    wake_.notify_one();
}

Scheduler::TimerId RealtimeLoop::createTimer(Task onTick) {
    std::lock_guard lock(mutex_);
    return queue_.createTimer(std::move(onTick));
}

void RealtimeLoop::startTimer(TimerId id, Millis interval) {
    {
        std::lock_guard lock(mutex_);
        queue_.startTimer(id, interval, now());
        notePosted();
    }
    wake_.notify_one();
}

void RealtimeLoop::stopTimer(TimerId id) {
    std::lock_guard lock(mutex_);
    queue_.stopTimer(id);
}

bool RealtimeLoop::timerActive(TimerId id) const {
    std::lock_guard lock(mutex_);
    return queue_.timerActive(id);
}

void RealtimeLoop::destroyTimer(TimerId id) {
    std::lock_guard lock(mutex_);
    queue_.destroyTimer(id);
}

void RealtimeLoop::quit() {
    {
        std::lock_guard lock(mutex_);
        quitRequested_ = true;
        notePosted();
    }
    wake_.notify_one();
}

void RealtimeLoop::waitUntil(std::unique_lock<std::mutex>& lock, Micros wakeAt) {
    const Micros current = now();
    const Micros remaining = wakeAt - current;
    // Spin the measured lateness before the due time, but never more than a share of
    // the wait: where wake-ups are slow (a loaded or virtual machine) events then run a
    // little late, which costs no time over a transfer (the simulated wire keeps its
    // schedule), instead of the loop spinning through every short wait.
    const Micros lead = std::min(lateness_.margin(), remaining / kSpinShareOfWait);
    if (remaining > kShortestSleep) {
        const Micros sleepUntil = std::min(wakeAt - lead, saturatingAdd(current, kLongestSleep));
        const bool woken = wake_.wait_until(lock, epoch_ + std::chrono::microseconds(sleepUntil), [this] {
            return posted_.load(std::memory_order_relaxed);
        });
        wakeUps_.fetch_add(1, std::memory_order_relaxed);
        if (woken) return;
        // Only a sleep that ran its course tells how late this machine wakes.
        lateness_.record(now() - sleepUntil);
        if (sleepUntil < wakeAt - lead) return; // one step of a long wait
    }
    lock.unlock();
    while (now() < wakeAt && !posted_.load(std::memory_order_acquire)) cpuRelax();
    lock.lock();
    wakeUps_.fetch_add(1, std::memory_order_relaxed);
}

bool RealtimeLoop::runLoop(std::optional<Micros> deadline, const std::function<bool()>* done) {
    lowerTimerSlack();
    std::unique_lock lock(mutex_);
    for (;;) {
        posted_.store(false, std::memory_order_relaxed); // everything posted so far is seen below
        if (quitRequested_) {
            quitRequested_ = false;
            return true;
        }
        if (done) {
            lock.unlock();
            const bool finished = (*done)();
            lock.lock();
            if (finished) return false;
        }
        const Micros current = now();
        if (deadline && current >= *deadline) return false;
        auto due = queue_.popDue(current);
        if (!due) {
            std::optional<Micros> wakeAt = queue_.nextTime();
            if (deadline && (!wakeAt || *deadline < *wakeAt)) wakeAt = deadline;
            if (wakeAt) {
                waitUntil(lock, *wakeAt);
            } else {
                // Idle: nothing queued and no deadline. Sleep until something is posted.
                wake_.wait(lock, [this] { return posted_.load(std::memory_order_relaxed); });
                wakeUps_.fetch_add(1, std::memory_order_relaxed);
            }
            continue;
        }
        totalLateness_ += current - due->time;
        ++eventsRun_;
        lock.unlock();
        if (due->timer != detail::EventQueue::kNoTimer) {
            queue_.runTimerTick(due->timer); // timers are only touched on this thread
        } else {
            due->task();
        }
        due.reset(); // the task's captures go before the lock is taken again
        lock.lock();
        queue_.collectDestroyedTimers();
    }
}

void RealtimeLoop::run() { runLoop(std::nullopt, nullptr); }

bool RealtimeLoop::runFor(std::chrono::microseconds duration) {
    return runLoop(saturatingAdd(now(), duration.count()), nullptr);
}

bool RealtimeLoop::runUntil(const std::function<bool()>& done, std::chrono::microseconds timeout) {
    runLoop(saturatingAdd(now(), timeout.count()), &done);
    return done();
}

} // namespace ctl
