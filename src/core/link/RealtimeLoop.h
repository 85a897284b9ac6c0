// A small real-time event loop for the command-line tool: tasks, delayed tasks and
// millisecond timers on the steady clock, run one at a time on the thread that calls
// run(). post(), postDelayed() and quit() are safe from any thread (the ports' reader
// threads deliver their events with post()); timers belong to the loop's thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "core/link/EventQueue.h"
#include "core/link/Scheduler.h"

namespace ctl {

class RealtimeLoop final : public Scheduler {
public:
    RealtimeLoop();

    void post(Task task) override;
    void postDelayed(Micros delay, Task task) override;
    TimerId createTimer(Task onTick) override;
    void startTimer(TimerId id, Millis interval) override;
    void stopTimer(TimerId id) override;
    bool timerActive(TimerId id) const override;
    void destroyTimer(TimerId id) override;
    Micros now() const override;

    // Runs until quit() is called.
    void run();
    // Runs until quit() or until `duration` has passed. True when quit() ended it.
    bool runFor(std::chrono::microseconds duration);
    // Runs until `done` returns true (checked after every event), quit(), or the
    // deadline. Returns done().
    bool runUntil(const std::function<bool()>& done, std::chrono::microseconds timeout);
    // Ends the current run (or the next one, if none is running).
    void quit();

private:
    // Runs events until one of the stop conditions; true when quit() ended it.
    bool runLoop(Micros deadline, const std::function<bool()>* done);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point epoch_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    detail::EventQueue queue_;
    bool quitRequested_ = false;
};

} // namespace ctl
