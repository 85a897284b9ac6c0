// Where the real-time loop's thread sleeps: until another thread wakes it, a timeout
// passes, or (where the system allows) one of a set of descriptors becomes readable.
// One file per operating system: an eventfd and ppoll on Linux, an event object on
// Windows (no descriptor watching there; callers fall back to a reader thread).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/link/Scheduler.h"

namespace ctl::detail {

class LoopWaiter {
public:
    LoopWaiter();
    ~LoopWaiter();
    LoopWaiter(const LoopWaiter&) = delete;
    LoopWaiter& operator=(const LoopWaiter&) = delete;

    // False when no waker could be made (no descriptors left): the loop then never
    // sleeps long, and looks for posts again every millisecond.
    bool canWake() const;
    // Whether wait() can watch descriptors.
    bool canWatch() const;
    // Any thread: ends the current or next wait().
    void wake();
    // Sleeps at most `timeout` (none: no limit). `ready` gets one flag per descriptor
    // of `watched`, set for those found readable (or hung up, or failed). True when
    // something other than the time ended the wait: a wake(), a ready descriptor or an
    // interruption.
    bool wait(std::span<const int> watched, std::vector<char>& ready, std::optional<Micros> timeout);

private:
    struct System;
    std::unique_ptr<System> system_;
};

} // namespace ctl::detail
