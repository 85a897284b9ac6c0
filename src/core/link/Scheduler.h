// The event loop as the core sees it. Every timer of the program and every port event
// runs through a Scheduler, so that the same code runs under Qt's loop (GUI), a small
// real-time loop (command-line tool) and virtual time (tests, benchmarks).
//
// All tasks and timer ticks run one at a time on the loop's thread. post() may be
// called from any thread (port reader threads use it to deliver events); everything
// else belongs to the loop's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/link/InlineTask.h"

namespace ctl {

using Micros = std::int64_t; // time on the scheduler's clock
using Millis = std::int64_t; // timer intervals

class Scheduler {
public:
    using Task = InlineTask;
    using TimerId = std::uint64_t;

    virtual ~Scheduler() = default;

    // Run `task` on the loop as soon as possible, after what is already queued.
    virtual void post(Task task) = 0;
    // Run `task` once, `delay` microseconds from now.
    virtual void postDelayed(Micros delay, Task task) = 0;
    // Run `task` once at `time` on this scheduler's clock (see now()); at once when that
    // has passed. Chains of events that model a physical process (the simulated wire)
    // schedule from their due times, so that a late run does not shift every later one.
    virtual void postAt(Micros time, Task task) = 0;

    // Repeating timers with a millisecond interval. start() (re)starts the interval
    // from now; a stopped timer never ticks until started again.
    virtual TimerId createTimer(Task onTick) = 0;
    virtual void startTimer(TimerId id, Millis interval) = 0;
    virtual void stopTimer(TimerId id) = 0;
    virtual bool timerActive(TimerId id) const = 0;
    virtual void destroyTimer(TimerId id) = 0;

    // Current time in microseconds since an arbitrary epoch.
    virtual Micros now() const = 0;

    // True where each wake-up of the loop costs real CPU (the real-time loop): a model
    // then runs an event that nobody can observe at its due time (a byte reaching the
    // simulated controller) together with the next one it leads to, in one wake-up.
    // Virtual time and the GUI's loop keep every event at its own time.
    virtual bool prefersFewerWakeUps() const { return false; }

    // Loops that can wait on file descriptors (the real-time loop): `onReadable` runs
    // on the loop each time `fd` is readable, has hung up or failed, until unwatch(fd).
    // Loop's thread only. False where the loop cannot (virtual time, the GUI's loop):
    // the caller then keeps a thread of its own that posts what it reads.
    virtual bool watchReadable(int /*fd*/, Task /*onReadable*/) { return false; }
    virtual void unwatch(int /*fd*/) {}
};

// A repeating timer owned by one object; destroyed with it.
class Timer {
public:
    Timer(Scheduler& scheduler, Scheduler::Task onTick)
        : scheduler_(&scheduler), id_(scheduler.createTimer(std::move(onTick))) {}
    ~Timer() { scheduler_->destroyTimer(id_); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start(Millis interval) { scheduler_->startTimer(id_, interval); }
    void stop() { scheduler_->stopTimer(id_); }
    bool active() const { return scheduler_->timerActive(id_); }

private:
    Scheduler* scheduler_;
    Scheduler::TimerId id_;
};

} // namespace ctl
