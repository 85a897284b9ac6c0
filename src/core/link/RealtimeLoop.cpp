#include "core/link/RealtimeLoop.h"

#include <limits>
#include <thread>
#include <utility>

namespace ctl {

namespace {
// Waits shorter than this are spent yielding instead of sleeping.
constexpr Micros kSpinBelow = 150;
} // namespace

RealtimeLoop::RealtimeLoop() : epoch_(Clock::now()) {}

Micros RealtimeLoop::now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch_).count();
}

void RealtimeLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.pushNow(now(), std::move(task));
    }
    wake_.notify_one();
}

void RealtimeLoop::postDelayed(Micros delay, Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.pushAt(now() + (delay > 0 ? delay : 0), std::move(task));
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
    }
    wake_.notify_one();
}

bool RealtimeLoop::runLoop(Micros deadline, const std::function<bool()>* done) {
    std::unique_lock lock(mutex_);
    for (;;) {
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
        if (current >= deadline) return false;
        auto due = queue_.popDue(current);
        if (!due) {
            Micros wakeAt = deadline;
            if (auto next = queue_.nextTime(); next && *next < wakeAt) wakeAt = *next;
            if (wakeAt - current < kSpinBelow) {
                // A sleep this short overshoots by the kernel's timer slack (tens of
                // microseconds), which would dominate a simulated handshake cycle.
                lock.unlock();
                std::this_thread::yield();
                lock.lock();
                continue;
            }
            wake_.wait_until(lock, epoch_ + std::chrono::microseconds(wakeAt));
            continue;
        }
        lock.unlock();
        if (due->timer != detail::EventQueue::kNoTimer) {
            queue_.runTimerTick(due->timer); // timers are only touched on this thread
        } else {
            due->task();
        }
        lock.lock();
        queue_.collectDestroyedTimers();
    }
}

void RealtimeLoop::run() { runLoop(std::numeric_limits<Micros>::max() / 2, nullptr); }

bool RealtimeLoop::runFor(std::chrono::microseconds duration) {
    return runLoop(now() + duration.count(), nullptr);
}

bool RealtimeLoop::runUntil(const std::function<bool()>& done, std::chrono::microseconds timeout) {
    runLoop(now() + timeout.count(), &done);
    return done();
}

} // namespace ctl
