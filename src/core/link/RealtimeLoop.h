// A small real-time event loop for the command-line tool: tasks, delayed tasks and
// millisecond timers on the steady clock, run one at a time on the thread that calls
// run(). post(), postDelayed(), postAt() and quit() are safe from any thread (the
// ports' reader threads deliver their events with post()); timers belong to the
// loop's thread.
//
// Waiting: the loop sleeps in its LoopWaiter (an eventfd and ppoll on Linux, an event
// object on Windows), woken by post() and the like only while the loop sleeps. On
// Linux it also waits on the descriptors given to watchReadable(), whose tasks run on
// the loop as soon as they are readable: a socket served this way costs no thread hop. With nothing queued the loop blocks until something is posted. Before a
// due event it sleeps until shortly before the due time and spins only the last
// stretch, so that events run on time without burning a core. The stretch follows
// the wake-up lateness measured on this machine (a sleep ends late by the kernel's
// timer slack and scheduling delay), capped to a share of the wait; the loop's thread
// asks for minimal timer slack.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/link/EventQueue.h"
#include "core/link/LoopWaiter.h"
#include "core/link/Scheduler.h"
#include "core/link/WakeLateness.h"

namespace ctl {

class RealtimeLoop final : public Scheduler {
public:
    RealtimeLoop();
    ~RealtimeLoop() override;
    RealtimeLoop(const RealtimeLoop&) = delete;
    RealtimeLoop& operator=(const RealtimeLoop&) = delete;

    void post(Task task) override;
    void postDelayed(Micros delay, Task task) override;
    void postAt(Micros time, Task task) override;
    TimerId createTimer(Task onTick) override;
    void startTimer(TimerId id, Millis interval) override;
    void stopTimer(TimerId id) override;
    bool timerActive(TimerId id) const override;
    void destroyTimer(TimerId id) override;
    Micros now() const override;
    bool prefersFewerWakeUps() const override { return true; }
    bool watchReadable(int fd, Task onReadable) override;
    void unwatch(int fd) override;

    // Runs until quit() is called.
    void run();
    // Runs until quit() or until `duration` has passed. True when quit() ended it.
    bool runFor(std::chrono::microseconds duration);
    // Runs until `done` returns true (checked after every event), quit(), or the
    // deadline. Returns done().
    bool runUntil(const std::function<bool()>& done, std::chrono::microseconds timeout);
    // Ends the current run (or the next one, if none is running).
    void quit();

    // How often the loop's thread came back from waiting (a sleep or a spin), and how
    // long it spins before a due event now: for tests and benchmarks.
    std::uint64_t wakeUps() const { return wakeUps_.load(std::memory_order_relaxed); }
    Micros spinMargin() const;
    // Mean time from an event's due time (a posted task's: when it was posted) to its
    // run, over the events run so far.
    double meanLateness() const;

private:
    // Runs events until one of the stop conditions; true when quit() ended it.
    bool runLoop(std::optional<Micros> deadline, const std::function<bool()>* done);
    // Waits (lock held on entry and exit) until `wakeAt`, something is posted or quit.
    void waitUntil(std::unique_lock<std::mutex>& lock, Micros wakeAt);
    // Sleeps in the waiter (lock held on entry and exit, released meanwhile) until `until`
    // (none: no limit), a post, or a watched descriptor, whose tasks it runs. True
    // when something other than the time ended it.
    bool sleep(std::unique_lock<std::mutex>& lock, std::optional<Micros> until);
    void runReadyWatches();
    // Marks that the queue changed, so a waiting loop looks again (lock held); true
    // when the loop sleeps and must be woken (wakeSleeper(), after the lock).
    bool notePosted();
    void wakeSleeper();

    // Waits shorter than this are spun: a sleep costs more than it saves.
    static constexpr Micros kShortestSleep = 10;
    // Spinning takes at most 1/kSpinShareOfWait of a wait: where sleeps end late anyway
    // (a virtual machine) a longer spin buys little punctuality for much CPU.
    static constexpr Micros kSpinShareOfWait = 32;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point epoch_;
    mutable std::mutex mutex_;
    detail::LoopWaiter waiter_;
    bool sleeping_ = false; // under the lock: the loop is in the waiter or about to be
    detail::EventQueue queue_;
    struct Watch {
        int fd;
        Task onReadable;
        bool removed = false;
    };
    std::vector<std::unique_ptr<Watch>> watches_; // loop's thread only
    std::vector<int> watchedFds_;                 // the last sleep's, in the order of watches_
    std::vector<char> readyFds_;                  // and which of them it found ready
    bool quitRequested_ = false;
    std::atomic<bool> posted_{false}; // written under the lock, read while spinning
    std::atomic<std::uint64_t> wakeUps_{0};
    WakeLateness lateness_;
    Micros totalLateness_ = 0; // both under the lock
    std::uint64_t eventsRun_ = 0;
};

} // namespace ctl
