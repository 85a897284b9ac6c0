/*
 * Nudges a fixed-point lateness estimate after every sleep and derives the spin margin from it.
 */
#include "core/link/WakeLateness.h"

#include <algorithm>

namespace ctl {

void WakeLateness::record(Micros lateness) {
    const std::int64_t sample16 = std::clamp<Micros>(lateness, 0, kMaxMargin) * 16;
    if (sample16 > quantile16_) quantile16_ += kStepUp16;
    else if (sample16 < quantile16_) quantile16_ -= kStepDown16;
    // One later sample lifts 480 to 498, and 498 / 16 + 1 gives 32.
    margin_ = std::clamp<Micros>(quantile16_ / 16 + 1, kMinMargin, kMaxMargin);
}

} // namespace ctl
