// The remaining-time estimate of the transfer windows, computed once a second from
// the share already sent: remaining = 100 / percent x elapsed - elapsed, rounded half
// to even, shown as hours:minutes:seconds without leading zeros ("0:4:7").
#pragma once

#include <cstdint>
#include <string>

namespace ctl {

inline constexpr const char* kRemainingTimeUnknown = "--:--:--";

// Seconds left; `sent` and `total` must be positive.
std::int64_t remainingSeconds(std::int64_t sent, std::int64_t total, std::int64_t elapsedSeconds);
std::string remainingTimeText(std::int64_t seconds);

} // namespace ctl
