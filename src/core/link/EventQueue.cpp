#include "core/link/EventQueue.h"

#include <algorithm>
#include <utility>

namespace ctl::detail {

std::uint32_t EventQueue::storeTask(Task task) {
    if (!freeTaskSlots_.empty()) {
        const std::uint32_t slot = freeTaskSlots_.back();
        freeTaskSlots_.pop_back();
        taskSlots_[slot] = std::move(task);
        return slot;
    }
    taskSlots_.push_back(std::move(task));
    return static_cast<std::uint32_t>(taskSlots_.size() - 1);
}

void EventQueue::pushEvent(const Event& event) {
    heap_.push_back(event);
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

void EventQueue::pushNow(Micros now, Task task) {
    const Event event{now, nextSeq_++, storeTask(std::move(task)), 0, false};
    // The ring stays sorted as long as "now" never goes backwards.
    if (ring_.size() == ringHead_ || ring_.back().time <= now) {
        if (ringHead_ > 0 && ringHead_ == ring_.size()) {
            ring_.clear();
            ringHead_ = 0;
        }
        ring_.push_back(event);
    } else {
        // The time is earlier than the ring's last entry: the heap takes events in any order, and
        // peek() merges the two.
        pushEvent(event);
    }
}

void EventQueue::pushAt(Micros time, Task task) {
    pushEvent(Event{time, nextSeq_++, storeTask(std::move(task)), 0, false});
}

Scheduler::TimerId EventQueue::createTimer(Task onTick) {
    std::uint32_t index;
    if (!freeTimers_.empty()) {
        index = freeTimers_.back();
        freeTimers_.pop_back();
    } else {
        timers_.emplace_back();
        index = static_cast<std::uint32_t>(timers_.size() - 1);
    }
    TimerSlot& slot = timers_[index];
    slot.onTick = std::move(onTick);
    slot.interval = 0;
    slot.active = false;
    slot.alive = true;
    slot.queued = false;
    // The index may have belonged to a destroyed timer; a new generation keeps that timer's
    // leftover ticks from firing this one.
    ++slot.generation;
    return index;
}

void EventQueue::queueTick(std::uint32_t index, Micros time) {
    TimerSlot& slot = timers_[index];
    pushEvent(Event{time, nextSeq_++, index, slot.generation, true});
    slot.queued = true;
    slot.queuedTime = time;
}

void EventQueue::startTimer(TimerId id, Millis interval, Micros now) {
    if (id >= timers_.size() || !timers_[id].alive) return;
    TimerSlot& slot = timers_[id];
    // Clamped so that no due time ever leaves the clock's range (a million seconds is
    // far beyond any time-out of the program).
    slot.interval = std::clamp<Millis>(interval, 1, Millis{1'000'000'000});
    slot.active = true;
    slot.due = now + slot.interval * 1000;
    // A 2000 ms timer started at 0 has its tick at 2,000,000 µs; a restart at 500,000 sets due to
    // 2,500,000 and leaves the tick where it is. Only a due time before the queued tick needs a
    // new one, and the new generation then makes the old tick stale.
    if (slot.queued && slot.queuedTime <= slot.due) return; // the queued tick moves on
    ++slot.generation;
    queueTick(static_cast<std::uint32_t>(id), slot.due);
}

void EventQueue::stopTimer(TimerId id) {
    if (id >= timers_.size() || !timers_[id].active) return;
    TimerSlot& slot = timers_[id];
    slot.active = false;
    // Its queued tick is void: a loop need not wake for it.
    slot.queued = false;
    ++slot.generation;
}

bool EventQueue::timerActive(TimerId id) const {
    return id < timers_.size() && timers_[id].alive && timers_[id].active;
}

void EventQueue::destroyTimer(TimerId id) {
    // A second call finds alive already false, so an index cannot enter the free list twice.
    if (id >= timers_.size() || !timers_[id].alive) return;
    TimerSlot& slot = timers_[id];
    slot.active = false;
    slot.alive = false;
    slot.queued = false;
    ++slot.generation;
    // Its tick function may be running right now: release it after the event.
    destroyedTimers_.push_back(static_cast<std::uint32_t>(id));
}

void EventQueue::collectDestroyedTimers() {
    for (std::uint32_t index : destroyedTimers_) {
        timers_[index].onTick = nullptr;
        freeTimers_.push_back(index);
    }
    destroyedTimers_.clear();
}

bool EventQueue::eventLive(const Event& event) const {
    return !event.isTimer || timers_[event.slot].generation == event.generation;
}

void EventQueue::dropStale() {
    while (!heap_.empty() && !eventLive(heap_.front())) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        heap_.pop_back();
    }
}

const EventQueue::Event* EventQueue::peek() const {
    const Event* ring = ringHead_ < ring_.size() ? &ring_[ringHead_] : nullptr;
    const Event* heap = heap_.empty() ? nullptr : &heap_.front();
    if (!ring) return heap;
    if (!heap) return ring;
    // Equal times are decided by seq, so a heap task queued before a ring task still runs first.
    return Later{}(*ring, *heap) ? heap : ring;
}

void EventQueue::popFront() {
    const Event* front = peek();
    if (ringHead_ < ring_.size() && front == &ring_[ringHead_]) {
        ++ringHead_;
        if (ringHead_ == ring_.size()) {
            ring_.clear();
            ringHead_ = 0;
        } else if (ringHead_ >= 1024 && ringHead_ * 2 >= ring_.size()) {
            // A ring that never runs dry: drop the consumed front now and then.
            ring_.erase(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(ringHead_));
            ringHead_ = 0;
        }
    } else {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        heap_.pop_back();
    }
}

bool EventQueue::hasLiveEvents() const {
    // Ring entries are always tasks, so one is enough; the heap may hold nothing but ticks of
    // stopped or destroyed timers, which do not count.
    if (ringHead_ < ring_.size()) return true;
    for (const Event& event : heap_) {
        if (!event.isTimer) return true;
        const TimerSlot& slot = timers_[event.slot];
        if (slot.generation == event.generation && slot.alive && slot.active) return true;
    }
    return false;
}

std::optional<Micros> EventQueue::nextTime() {
    dropStale();
    const Event* front = peek();
    if (!front) return std::nullopt;
    return front->time;
}

std::optional<EventQueue::Due> EventQueue::popDue(Micros limit) {
    for (;;) {
        dropStale();
        const Event* front = peek();
        if (!front || front->time > limit) return std::nullopt;
        const Event event = *front;
        popFront();
        if (!eventLive(event)) continue;
        Due due;
        due.time = event.time;
        if (event.isTimer) {
            TimerSlot& slot = timers_[event.slot];
            slot.queued = false;
            if (!slot.alive || !slot.active) continue;
            if (event.time < slot.due) { // restarted since this tick was queued
                queueTick(event.slot, slot.due);
                continue;
            }
            // Counted from the planned time, not from when the loop got here, so lateness does not
            // add up: a 100 ms tick due at 300,000 is followed by one at 400,000 even when handled
            // at 350,000. Missed ticks are caught up one by one.
            slot.due = event.time + slot.interval * 1000;
            queueTick(event.slot, slot.due);
            due.timer = event.slot;
        } else {
            due.task = std::move(taskSlots_[event.slot]);
            taskSlots_[event.slot] = nullptr;
            freeTaskSlots_.push_back(event.slot);
        }
        return due;
    }
}

void EventQueue::runTimerTick(TimerId id) {
    if (id >= timers_.size() || !timers_[id].alive || !timers_[id].onTick) return;
    // Moved out for the call: the tick may create timers (growing the table) or
    // destroy this one.
    Task tick = std::move(timers_[id].onTick);
    timers_[id].onTick = nullptr;
    tick();
    // A timer destroyed by its own tick gets the function back too; collectDestroyedTimers()
    // clears it and frees the slot, so it must come after the tick.
    if (!timers_[id].onTick) timers_[id].onTick = std::move(tick);
}

} // namespace ctl::detail
