// The time-ordered queue behind the scheduler implementations: one-shot tasks and
// repeating millisecond timers, run in time order and, at equal times, in the order
// they were queued. It knows no clock and no threads; VirtualScheduler drives it with
// virtual time and RealtimeLoop with a steady clock, each from one thread.
//
// Tasks queued for "now" go to a FIFO ring, later ones to a binary heap; both hold
// small records and reuse their storage, so a steady stream of events allocates
// nothing once the queue has warmed up.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/link/Scheduler.h"

namespace ctl::detail {

class EventQueue {
public:
    using Task = Scheduler::Task;
    using TimerId = Scheduler::TimerId;

    // A task that runs as soon as the loop gets to it; `now` is the current time.
    void pushNow(Micros now, Task task);
    // A task that runs at `time`.
    void pushAt(Micros time, Task task);

    TimerId createTimer(Task onTick);
    void startTimer(TimerId id, Millis interval, Micros now);
    void stopTimer(TimerId id);
    bool timerActive(TimerId id) const;
    void destroyTimer(TimerId id);

    bool empty() const { return ring_.size() == ringHead_ && heap_.empty(); }
    // Whether anything would still run: a task, or a tick of a running timer.
    bool hasLiveEvents() const;
    // Time of the earliest pending event; nullopt when nothing is pending. Ticks of
    // stopped timers do not count.
    std::optional<Micros> nextTime();

    // One event taken from the queue, ready to run outside any lock.
    struct Due {
        Micros time = 0;
        Task task;                     // a one-shot task, or
        TimerId timer = kNoTimer;      // a timer tick (run it with runTimerTick)
    };
    static constexpr TimerId kNoTimer = std::numeric_limits<TimerId>::max();

    // Takes the earliest event due at or before `limit`. Ticks of stopped or
    // restarted timers are skipped. A timer tick reschedules the timer before it is
    // handed out, so a tick that stops its own timer stops it for good.
    std::optional<Due> popDue(Micros limit);
    // Calls the tick function of a timer handed out by popDue (unless it was
    // destroyed meanwhile).
    void runTimerTick(TimerId id);
    // Releases timers destroyed while their tick ran; call after each event.
    void collectDestroyedTimers();

private:
    struct Event {
        Micros time;
        std::uint64_t seq;
        std::uint32_t slot;       // task slot, or timer index for ticks
        std::uint32_t generation; // for ticks: the timer's start count when queued
        bool isTimer;
    };
    struct Later {
        bool operator()(const Event& a, const Event& b) const {
            return a.time != b.time ? a.time > b.time : a.seq > b.seq;
        }
    };
    // A restart only moves `due`; the one queued tick is pushed on to it when it
    // comes up early, so watchdogs restarted at every byte do not flood the heap.
    struct TimerSlot {
        Task onTick;
        Millis interval = 0;
        Micros due = 0;              // when the next tick is due
        std::uint32_t generation = 0; // queued ticks of other generations are stale
        bool queued = false;         // a tick of this generation is in the heap
        Micros queuedTime = 0;
        bool active = false;
        bool alive = false;
    };
    void queueTick(std::uint32_t index, Micros time);

    std::uint32_t storeTask(Task task);
    void pushEvent(const Event& event);
    bool eventLive(const Event& event) const;
    const Event* peek() const;
    void popFront();
    void dropStale();

    std::vector<Event> ring_;
    std::size_t ringHead_ = 0;
    std::vector<Event> heap_;
    std::vector<Task> taskSlots_;
    std::vector<std::uint32_t> freeTaskSlots_;
    std::vector<TimerSlot> timers_;
    std::vector<std::uint32_t> freeTimers_;
    std::vector<std::uint32_t> destroyedTimers_;
    std::uint64_t nextSeq_ = 0;
};

} // namespace ctl::detail
