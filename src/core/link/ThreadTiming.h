// Small helpers for threads that wait for due times: minimal timer slack, a polite
// spin, and time arithmetic that never leaves the clock's range.
#pragma once

#include <limits>

#include "core/link/Scheduler.h"

namespace ctl {

// The kernel lets a sleep end up to its timer slack (50 µs by default) late, to merge
// wake-ups; that alone is a sixth of a handshake cycle at 115200 baud. The slack
// belongs to a thread: each thread that waits for due times lowers its own (once).
void lowerTimerSlack();

// While at least one hold lives, the process's sleeps end on time to the millisecond.
// Windows ends a sleep on its timer tick, 15.6 ms by default, far too coarse for the
// handshake; a hold asks for the 1 ms tick (timeBeginPeriod) and gives it back when it
// ends (timeEndPeriod), since the finer tick costs the whole machine power. It is held
// while a line is open and while the real-time loop runs, not while a window is idle.
// Elsewhere there is nothing to ask for: each thread lowers its own slack.
class FineTimerHold {
public:
    FineTimerHold();
    ~FineTimerHold();
    FineTimerHold(const FineTimerHold&) = delete;
    FineTimerHold& operator=(const FineTimerHold&) = delete;

    // The holds alive now.
    static int active();
};

namespace detail {
// The system's part of FineTimerHold: the first hold begins the fine tick, the last ends it.
void beginFineTimer();
void endFineTimer();
} // namespace detail

// One turn of a busy wait (the CPU's pause hint, which leaves the core to its sibling).
inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

inline Micros saturatingAdd(Micros time, Micros delta) {
    if (delta > 0 && time > std::numeric_limits<Micros>::max() - delta) {
        return std::numeric_limits<Micros>::max();
    }
    if (delta < 0 && time < std::numeric_limits<Micros>::min() - delta) {
        return std::numeric_limits<Micros>::min();
    }
    return time + delta;
}

// The longest single sleep of a waiting thread: far-away due times are approached in
// steps, so that no time point ever leaves the clock's range.
constexpr Micros kLongestSleep = Micros{3600} * 1000 * 1000;

} // namespace ctl
