// How late a timed sleep of this machine ends, learnt from the sleeps a loop makes,
// and from it the stretch before a due time that the loop spends spinning instead of
// sleeping: long enough that nearly every sleep ends before the due time, short enough
// that waiting costs little CPU.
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

private:
    // Smoothed mean and mean deviation in 1/16 µs (the estimator of TCP's round-trip
    // time): the margin is the mean plus two deviations, so that most wake-ups come
    // before the due time and an occasional long one widens it quickly.
    std::int64_t mean16_ = 30 * 16;
    std::int64_t deviation16_ = 10 * 16;
    Micros margin_ = 70;
};

} // namespace ctl
