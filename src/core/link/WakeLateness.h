// How late a timed sleep of this machine ends, learnt from the sleeps a loop makes,
// and from it the stretch before a due time that the loop spends spinning instead of
// sleeping: long enough that nearly every sleep ends before the due time, so that the
// events of a handshake run on time (every microsecond late is a microsecond more per
// cycle on the line), and no longer.
#pragma once

#include <cstdint>

#include "core/link/Scheduler.h"

namespace ctl {

class WakeLateness {
public:
    static constexpr Micros kMinMargin = 5;
    static constexpr Micros kMaxMargin = 2000;

    // A sleep meant to end at some time ended `lateness` microseconds after it.
    void record(Micros lateness);
    // Time before a due event to stop sleeping and start spinning.
    Micros margin() const { return margin_; }
    // For a due event `wait` microseconds away: how long before it to stop sleeping and
    // spin. A wait no longer than the margin and a short sleep is spun whole (the
    // sleep would end late anyway); a longer one sleeps until the margin before it.
    Micros spinLead(Micros wait) const { return wait <= margin_ + kShortestSleep ? wait : margin_; }

    // Waits shorter than this are spun: a sleep costs more than it saves.
    static constexpr Micros kShortestSleep = 10;

private:
    // The margin follows the 90th percentile of the lateness (a frugal streaming
    // estimate in 1/16 us: up 9 steps for a later sample, down one for an earlier one),
    // so that nine sleeps in ten end before the due time, and the odd very late
    // wake-up of a busy machine moves it by a step only instead of widening it for long.
    static constexpr std::int64_t kStepUp16 = 18;
    static constexpr std::int64_t kStepDown16 = 2;
    std::int64_t quantile16_ = 30 * 16;
    Micros margin_ = 31;
};

} // namespace ctl
