// A thread that holds tasks until shortly before their due time and then hands each to
// a callback, for event loops whose own timers are too coarse (Qt's timers count whole
// milliseconds; a byte at 115200 baud takes 96 µs). The receiving loop spins the
// remaining stretch to the due time and reports how late the hand-off arrived; the
// lead before the due time follows those reports, but never exceeds an eighth of the
// task's wait, so that the receiving loop spins a bounded share of its time (a busy
// receiver reports late arrivals, which must not widen the lead without end).
//
// Tasks are handed off in due-time order, tasks of the same due time in the order
// they were added. Safe to use from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/link/Scheduler.h"
#include "core/link/WakeLateness.h"

namespace ctl {

class DueTaskThread {
public:
    using Clock = std::chrono::steady_clock;
    // Receives a task at `aimedAt` (its lead before `due`), on the thread's own thread.
    using Handoff = std::function<void(Micros due, Micros aimedAt, Scheduler::Task task)>;

    // Times are microseconds since `epoch` on the steady clock.
    DueTaskThread(Clock::time_point epoch, Handoff handoff);
    // Stops the thread; tasks not yet handed off are dropped.
    ~DueTaskThread();
    DueTaskThread(const DueTaskThread&) = delete;
    DueTaskThread& operator=(const DueTaskThread&) = delete;

    void add(Micros due, Scheduler::Task task);
    // The receiving loop ran a task handed off for `aimedAt` this late.
    void recordLateness(Micros lateness);
    Micros lead() const;

private:
    struct Entry {
        Micros due;
        std::uint64_t seq;
        Micros longestLead; // a share of the wait from adding to due
        Scheduler::Task task;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    void run();
    Micros now() const;

    const Clock::time_point epoch_;
    const Handoff handoff_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Entry> heap_;
    std::uint64_t nextSeq_ = 0;
    WakeLateness lateness_;
    bool stopping_ = false;
    std::thread thread_; // last: starts once everything above exists
};

} // namespace ctl
