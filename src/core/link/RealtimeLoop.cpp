#include "core/link/RealtimeLoop.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/link/ThreadTiming.h"

namespace ctl {

RealtimeLoop::RealtimeLoop() : epoch_(Clock::now()), owner_(std::this_thread::get_id()) {}

RealtimeLoop::~RealtimeLoop() = default;

Micros RealtimeLoop::now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch_).count();
}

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

void RealtimeLoop::handOver(std::optional<Micros> time, Task task) {
    {
        std::lock_guard lock(inboxMutex_);
        inbox_.push_back({time, std::move(task)});
    }
    inboxPending_.store(true, std::memory_order_seq_cst);
    // A loop that is not asleep sees the flag before it goes to sleep (see sleep()).
    if (sleeping_.load(std::memory_order_seq_cst)) waiter_.wake();
}

void RealtimeLoop::takeInbox() {
    if (!inboxPending_.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(inboxMutex_);
        inboxPending_.store(false, std::memory_order_relaxed);
        taken_.swap(inbox_);
    }
    const Micros current = now();
    for (HandedOver& entry : taken_) {
        // A time already past queues behind what is waiting, as post() does.
        if (entry.time && *entry.time > current) queue_.pushAt(*entry.time, std::move(entry.task));
        else queue_.pushNow(current, std::move(entry.task));
    }
    taken_.clear();
}

void RealtimeLoop::post(Task task) {
    if (!onLoopThread()) return handOver(std::nullopt, std::move(task));
    queue_.pushNow(now(), std::move(task));
}

void RealtimeLoop::postDelayed(Micros delay, Task task) {
    postAt(saturatingAdd(now(), std::max<Micros>(delay, 0)), std::move(task));
}

void RealtimeLoop::postAt(Micros time, Task task) {
    if (!onLoopThread()) return handOver(time, std::move(task));
    // A time already past queues behind what is waiting, as post() does: being late
    // must not let a task overtake others.
    const Micros current = now();
    if (time <= current) queue_.pushNow(current, std::move(task));
    else queue_.pushAt(time, std::move(task));
}

Scheduler::TimerId RealtimeLoop::createTimer(Task onTick) { return queue_.createTimer(std::move(onTick)); }
void RealtimeLoop::startTimer(TimerId id, Millis interval) { queue_.startTimer(id, interval, now()); }
void RealtimeLoop::stopTimer(TimerId id) { queue_.stopTimer(id); }
bool RealtimeLoop::timerActive(TimerId id) const { return queue_.timerActive(id); }
void RealtimeLoop::destroyTimer(TimerId id) { queue_.destroyTimer(id); }

void RealtimeLoop::quit() {
    quitRequested_.store(true, std::memory_order_seq_cst);
    if (!onLoopThread() && sleeping_.load(std::memory_order_seq_cst)) waiter_.wake();
}

void RealtimeLoop::waitUntil(Micros wakeAt) {
    const Micros current = now();
    const Micros remaining = wakeAt - current;
    const Micros lead = lateness_.spinLead(remaining);
    Micros nextLook = current; // when the spin below looks at the watched descriptors
    if (lead < remaining) {
        const Micros sleepUntil = std::min(wakeAt - lead, saturatingAdd(current, kLongestSleep));
        if (sleep(sleepUntil)) return;
        // Only a sleep that ran its course tells how late this machine wakes.
        lateness_.record(now() - sleepUntil);
        spinMargin_.store(lateness_.margin(), std::memory_order_relaxed);
        if (sleepUntil < wakeAt - lead) return; // one step of a long wait
        nextLook = now() + kLookInterval;         // the sleep just looked
    }
    // Spinning: the watched descriptors are looked at now and then (without it a loop
    // whose margin has grown past its waits would never read them).
    for (Micros t = nextLook; t < wakeAt && !interrupted(); t = now()) {
        if (t >= nextLook && !watches_.empty()) {
            if (sleep(t)) return; // a zero-length look
            nextLook = t + kLookInterval;
        }
        cpuRelax();
    }
    wakeUps_.fetch_add(1, std::memory_order_relaxed);
}

bool RealtimeLoop::sleep(std::optional<Micros> until) {
    std::erase_if(watches_, [](const auto& watch) { return watch->removed; });
    watchedFds_.clear();
    for (const auto& watch : watches_) watchedFds_.push_back(watch->fd);
    if (!waiter_.canWake() && (!until || *until > now() + 1000)) until = now() + 1000; // no waker: look again soon
    // Announce the sleep, then look once more: a hand-over either sees the
    // announcement and wakes the waiter, or is seen here.
    sleeping_.store(true, std::memory_order_seq_cst);
    if (interrupted()) {
        sleeping_.store(false, std::memory_order_relaxed);
        return true;
    }
    std::optional<Micros> timeout;
    if (until) timeout = std::max<Micros>(*until - now(), 0);
    const bool woken = waiter_.wait(watchedFds_, readyFds_, timeout);
    sleeping_.store(false, std::memory_order_relaxed);
    wakeUps_.fetch_add(1, std::memory_order_relaxed);
    if (std::find(readyFds_.begin(), readyFds_.end(), 1) != readyFds_.end()) runReadyWatches();
    return woken || interrupted();
}

// Runs the task of each watched descriptor the last sleep found ready. A task may
// watch or unwatch descriptors (removal is only marked meanwhile).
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
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    for (;;) {
        takeInbox();
        if (quitRequested_.exchange(false, std::memory_order_acq_rel)) return true;
        if (done && (*done)()) return false;
        const Micros current = now();
        if (deadline && current >= *deadline) return false;
        auto due = queue_.popDue(current);
        if (!due) {
            std::optional<Micros> wakeAt = queue_.nextTime();
            if (deadline && (!wakeAt || *deadline < *wakeAt)) wakeAt = deadline;
            if (wakeAt) {
                waitUntil(*wakeAt);
            } else {
                // Idle: nothing queued and no deadline. Sleep until something is posted
                // or a watched descriptor is ready.
                sleep(std::nullopt);
            }
            continue;
        }
        if (due->timer != detail::EventQueue::kNoTimer) {
            queue_.runTimerTick(due->timer);
        } else {
            due->task();
        }
        due.reset(); // the task's captures go before the next event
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
