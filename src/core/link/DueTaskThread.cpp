/*
 * One thread sleeps on a condition variable over a heap ordered by due time and passes each task
 * to the callback a little early. add() fills the heap, run() empties it, and recordLateness()
 * feeds the margin from which run() works out the lead. The heap, the margin and the stop flag are
 * shared under one mutex, which is released during the callback.
 */
#include "core/link/DueTaskThread.h"

#include <algorithm>
#include <utility>

#include "core/link/ThreadTiming.h"

namespace ctl {

namespace {
constexpr Micros kLeadShareOfWait = 8;
}

DueTaskThread::DueTaskThread(Clock::time_point epoch, Handoff handoff)
    : epoch_(epoch), handoff_(std::move(handoff)), thread_([this] { run(); }) {}

DueTaskThread::~DueTaskThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

Micros DueTaskThread::now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - epoch_).count();
}

void DueTaskThread::add(Micros due, Scheduler::Task task) {
    bool earliest;
    {
        std::lock_guard lock(mutex_);
        // The longest lead is an eighth of the remaining wait: 800 µs gives 100 µs, and a due time
        // already past gives 0.
        heap_.push_back(Entry{due, nextSeq_++, std::max<Micros>(due - now(), 0) / kLeadShareOfWait, std::move(task)});
        std::push_heap(heap_.begin(), heap_.end(), Later{});
        earliest = heap_.front().seq == nextSeq_ - 1;
    }
    // Only a new front entry can shorten the sleep; run() reads the front again after every
    // wake-up.
    if (earliest) wake_.notify_one();
}

void DueTaskThread::recordLateness(Micros lateness) {
    std::lock_guard lock(mutex_);
    lateness_.record(lateness);
}

Micros DueTaskThread::lead() const {
    std::lock_guard lock(mutex_);
    return lateness_.margin();
}

void DueTaskThread::run() {
    lowerTimerSlack();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (heap_.empty()) {
            wake_.wait(lock);
            continue;
        }
        const Micros current = now();
        const Micros aimedAt = heap_.front().due - std::min(lateness_.margin(), heap_.front().longestLead);
        if (current < aimedAt) {
            const Micros until = std::min(aimedAt, saturatingAdd(current, kLongestSleep));
            wake_.wait_until(lock, epoch_ + std::chrono::microseconds(until));
            continue;
        }
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        Entry entry = std::move(heap_.back());
        heap_.pop_back();
        // Unlocked so that the callback can call add() without deadlock.
        lock.unlock();
        handoff_(entry.due, aimedAt, std::move(entry.task));
        entry.task = nullptr; // its captures go before the lock is taken again
        lock.lock();
    }
}

} // namespace ctl
