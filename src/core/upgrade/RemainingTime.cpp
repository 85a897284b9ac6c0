/*
 * Estimates the seconds left from the share sent and the time elapsed, and formats seconds as
 * text.
 */
#include "core/upgrade/RemainingTime.h"

#include <cfenv>
#include <cmath>

namespace ctl {

std::int64_t remainingSeconds(std::int64_t sent, std::int64_t total, std::int64_t elapsedSeconds) {
    const double percent = static_cast<double>(sent) / static_cast<double>(total) * 100.0;
    const double elapsed = static_cast<double>(elapsedSeconds);
    // With 25 of 100 sent after 10 seconds this is 100 / 25 x 10 - 10 = 30.
    const double remaining = 100.0 / percent * elapsed - elapsed;
    // std::nearbyint rounds half to even in the default rounding mode.
    const double rounded = std::nearbyint(remaining);
    // More sent than the total gives a negative time, which becomes 0.
    return rounded < 0 ? 0 : static_cast<std::int64_t>(rounded);
}

std::string remainingTimeText(std::int64_t seconds) {
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = (seconds - hours * 3600) / 60;
    const std::int64_t rest = seconds - hours * 3600 - minutes * 60;
    return std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(rest);
}

} // namespace ctl
