#include "core/copy/TransferProgress.h"

#include <algorithm>
#include <cmath>

namespace ctl {

void TransferProgress::restart(std::uint64_t expectedTotal, EstimateRounding rounding, std::uint64_t sentBefore) {
    state_ = TransferProgressState{expectedTotal, sentBefore, std::nullopt};
    elapsed_ = 0;
    rounding_ = rounding;
    sentBefore_ = sentBefore;
}

void TransferProgress::tick() {
    if (state_.sent <= sentBefore_) return;
    ++elapsed_;
    // The counts include command and address bytes, so `sent` may pass the total near
    // the end: the estimate then stays at 0 instead of going negative.
    const double elapsed = static_cast<double>(elapsed_);
    const double share = static_cast<double>(state_.sent - sentBefore_) /
                         static_cast<double>(std::max<std::uint64_t>(1, state_.expectedTotal - std::min(state_.expectedTotal, sentBefore_)));
    const double remaining = elapsed / share - elapsed;
    // std::nearbyint rounds half to even in the default rounding mode.
    const double rounded = rounding_ == EstimateRounding::HalfToEven ? std::nearbyint(remaining) : std::round(remaining);
    state_.remainingSeconds = std::max<std::int64_t>(0, static_cast<std::int64_t>(rounded));
}

std::string progressText(const TransferProgressState& state) {
    return std::to_string(state.expectedTotal) + " / " + std::to_string(state.sent);
}

std::string remainingTimeText(const TransferProgressState& state) {
    if (!state.remainingSeconds) return "--:--:--";
    const std::int64_t total = std::min(*state.remainingSeconds, kMaxEstimateHours * 3600 + 3599);
    return std::to_string(total / 3600) + ":" + std::to_string(total / 60 % 60) + ":" + std::to_string(total % 60);
}

} // namespace ctl
