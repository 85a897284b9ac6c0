#include "core/link/WakeLateness.h"

#include <algorithm>
#include <cstdlib>

namespace ctl {

void WakeLateness::record(Micros lateness) {
    // One very late wake-up (the machine was busy) must not leave the loop spinning
    // for long stretches: cap the sample.
    const std::int64_t sample16 = std::clamp<Micros>(lateness, 0, kMaxMargin) * 16;
    const std::int64_t error16 = sample16 - mean16_;
    mean16_ += error16 / 8;
    deviation16_ += (std::llabs(error16) - deviation16_) / 4;
    margin_ = std::clamp<Micros>((mean16_ + 2 * deviation16_) / 16 + 1, kMinMargin, kMaxMargin);
}

} // namespace ctl
