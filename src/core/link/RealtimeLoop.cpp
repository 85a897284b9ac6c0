#include "core/link/RealtimeLoop.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/link/ThreadTiming.h"

namespace ctl {

RealtimeLoop::RealtimeLoop() : epoch_(Clock::now()) {}

RealtimeLoop::~RealtimeLoop() = default;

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

bool RealtimeLoop::notePosted() {
    posted_.store(true, std::memory_order_release);
    return std::exchange(sleeping_, false);
}

void RealtimeLoop::wakeSleeper() { waiter_.wake(); }

bool RealtimeLoop::watchReadable(int fd, Task onReadable) {
    if (!waiter_.canWatch() || fd < 0) return false;
    unwatch(fd);
    watches_.push_back(std::make_unique<Watch>(Watch{fd, std::move(onReadable)}));
    return true;
}

void RealtimeLoop::unwatch(int fd) {
    // Only marked: a watch task may be running. Removed before the next sleep.
    for (auto& watch : watches_) {
        if (watch->fd == fd) watch->removed = true;
    }
}

void RealtimeLoop::post(Task task) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        queue_.pushNow(now(), std::move(task));
        wake = notePosted();
    }
    if (wake) wakeSleeper();
}

void RealtimeLoop::postDelayed(Micros delay, Task task) {
    postAt(saturatingAdd(now(), std::max<Micros>(delay, 0)), std::move(task));
}

void RealtimeLoop::postAt(Micros time, Task task) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        // A time already past queues behind what is waiting, as post() does: being
        // late must not let a task overtake others.
        const Micros current = now();
        if (time <= current) queue_.pushNow(current, std::move(task));
        else queue_.pushAt(time, std::move(task));
        wake = notePosted();
    }
    if (wake) wakeSleeper();
}

Scheduler::TimerId RealtimeLoop::createTimer(Task onTick) {
    std::lock_guard lock(mutex_);
    return queue_.createTimer(std::move(onTick));
}

void RealtimeLoop::startTimer(TimerId id, Millis interval) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        queue_.startTimer(id, interval, now());
        wake = notePosted();
    }
    if (wake) wakeSleeper();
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
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        quitRequested_ = true;
        wake = notePosted();
    }
    if (wake) wakeSleeper();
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
        const bool woken = sleep(lock, sleepUntil);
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

bool RealtimeLoop::sleep(std::unique_lock<std::mutex>& lock, std::optional<Micros> until) {
    if (posted_.load(std::memory_order_relaxed)) return true;
    std::erase_if(watches_, [](const auto& watch) { return watch->removed; });
    watchedFds_.clear();
    for (const auto& watch : watches_) watchedFds_.push_back(watch->fd);
    if (!waiter_.canWake() && (!until || *until > now() + 1000)) until = now() + 1000; // no waker: look again soon
    sleeping_ = true;
    lock.unlock();
    std::optional<Micros> timeout;
    if (until) timeout = std::max<Micros>(*until - now(), 0);
    const bool woken = waiter_.wait(watchedFds_, readyFds_, timeout);
    wakeUps_.fetch_add(1, std::memory_order_relaxed);
    lock.lock();
    sleeping_ = false;
    if (std::find(readyFds_.begin(), readyFds_.end(), 1) != readyFds_.end()) {
        lock.unlock(); // posts from the watch tasks need not wake anyone
        runReadyWatches();
        lock.lock();
    }
    return woken || posted_.load(std::memory_order_relaxed);
}

// Runs, without the lock, the task of each watched descriptor the last sleep found
// ready. A task may watch or unwatch descriptors (removal is only marked meanwhile).
void RealtimeLoop::runReadyWatches() {
    const std::size_t count = std::min(readyFds_.size(), watches_.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!readyFds_[i]) continue;
        Watch& watch = *watches_[i];
        if (!watch.removed) watch.onReadable();
    }
}

bool RealtimeLoop::runLoop(std::optional<Micros> deadline, const std::function<bool()>* done) {
    lowerTimerSlack();
    const FineTimerHold fineTimer; // while the loop runs its due events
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
                // Idle: nothing queued and no deadline. Sleep until something is posted
                // or a watched descriptor is ready.
                sleep(lock, std::nullopt);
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
