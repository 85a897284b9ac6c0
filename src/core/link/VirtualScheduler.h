// A scheduler on virtual time, for tests and benchmarks. Nothing runs until the owner
// drives it; time then jumps from one event to the next, so a 400000 ms time-out or a
// long transfer takes milliseconds of real time and every run is the same.
//
// Due events run in time order, events of the same time in the order they were
// queued. Single-threaded: every call, post() included, comes from the driving thread.
#pragma once

#include <functional>

#include "core/link/EventQueue.h"
#include "core/link/Scheduler.h"

namespace ctl {

class VirtualScheduler final : public Scheduler {
public:
    // Virtual time used by runUntilIdle() when no limit is given: one hour.
    static constexpr Micros kDefaultIdleLimit = Micros{3600} * 1000 * 1000;

    explicit VirtualScheduler(Micros start = 0) : now_(start) {}

    void post(Task task) override;
    void postDelayed(Micros delay, Task task) override;
    void postAt(Micros time, Task task) override;
    TimerId createTimer(Task onTick) override;
    void startTimer(TimerId id, Millis interval) override;
    void stopTimer(TimerId id) override;
    bool timerActive(TimerId id) const override;
    void destroyTimer(TimerId id) override;
    Micros now() const override { return now_; }

    // Runs the next pending event, moving time to it. False when nothing is pending.
    bool runOne();
    // Runs events until none is pending or the next one lies more than `limit` past
    // the start. True when the queue ran empty (a running repeating timer never lets
    // it: then the limit ends the run and false is returned).
    bool runUntilIdle(Micros limit = kDefaultIdleLimit);
    // Runs every event due within `delta` from now, then sets the time to now + delta.
    void advanceBy(Micros delta);
    // Runs events until `done` returns true (checked before each event) or the next
    // event lies more than `limit` past the start; the time then stands at the start
    // plus the limit. Returns done().
    bool runUntil(const std::function<bool()>& done, Micros limit);

    // Number of events run so far (tasks and timer ticks).
    std::uint64_t eventsRun() const { return eventsRun_; }

private:
    bool runNextUpTo(Micros limit);

    detail::EventQueue queue_;
    Micros now_;
    std::uint64_t eventsRun_ = 0;
};

} // namespace ctl
