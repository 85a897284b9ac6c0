// A small real-time event loop for the command-line tool: tasks, delayed tasks and
// millisecond timers on the steady clock, run one at a time on the thread that calls
// run(). post(), postDelayed(), postAt() and quit() are safe from any thread (the
// ports' reader threads deliver their events with post()); everything else belongs to
// the loop's thread: the one that runs it, or before the first run the one that made it.
//
// The loop's own thread touches the queue without any lock: a handler that posts the
// next event of a handshake, or restarts a watchdog, costs no atomic operation. Other
// threads hand their tasks over through a small inbox under a lock, which the loop
// empties each time round.
//
// Waiting: the loop sleeps in its LoopWaiter (an eventfd and ppoll on Linux, an event
// object on Windows), woken by another thread's post only while it sleeps. On Linux it
// also waits on the descriptors given to watchReadable(), whose tasks run on the loop
// as soon as they are readable: a socket served this way costs no thread hop. With
// nothing queued the loop blocks until something is posted. Before a due event it
// sleeps until shortly before the due time and spins the last stretch (DueWait), so
// that events run on time; the stretch follows the wake-up lateness measured on this
// machine. The loop's thread asks for minimal timer slack.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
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
    Micros spinMargin() const { return spinMargin_.load(std::memory_order_relaxed); }

private:
    bool onLoopThread() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    // From another thread: queues `task` for `time` (none: now) in the inbox.
    void handOver(std::optional<Micros> time, Task task);
    // Loop's thread: moves what other threads handed over into the queue.
    void takeInbox();
    bool interrupted() const {
        return inboxPending_.load(std::memory_order_acquire) || quitRequested_.load(std::memory_order_acquire);
    }
    // Runs events until one of the stop conditions; true when quit() ended it.
    bool runLoop(std::optional<Micros> deadline, const std::function<bool()>* done);
    // Waits until `wakeAt`, a hand-over, a ready descriptor or quit.
    void waitUntil(Micros wakeAt);
    // Sleeps in the waiter until `until` (none: no limit), a hand-over, or a watched
    // descriptor, whose tasks it runs. True when something other than the time ended it.
    bool sleep(std::optional<Micros> until);
    void runReadyWatches();

    // While spinning, how often the loop looks at its watched descriptors.
    static constexpr Micros kLookInterval = 200;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point epoch_;
    std::atomic<std::thread::id> owner_;
    detail::EventQueue queue_; // the loop's thread only
    detail::LoopWaiter waiter_;

    struct HandedOver {
        std::optional<Micros> time;
        Task task;
    };
    std::mutex inboxMutex_;
    std::vector<HandedOver> inbox_;   // under inboxMutex_
    std::vector<HandedOver> taken_;   // the loop's: swapped with inbox_, keeps its storage
    std::atomic<bool> inboxPending_{false};
    std::atomic<bool> sleeping_{false}; // the loop is in the waiter, or about to be
    std::atomic<bool> quitRequested_{false};

    struct Watch {
        int fd;
        Task onReadable;
        bool removed = false;
    };
    std::vector<std::unique_ptr<Watch>> watches_; // loop's thread only
    std::vector<int> watchedFds_;                 // the last sleep's, in the order of watches_
    std::vector<char> readyFds_;                  // and which of them it found ready
    std::atomic<std::uint64_t> wakeUps_{0};
    WakeLateness lateness_;
    std::atomic<Micros> spinMargin_{0};
};

} // namespace ctl
