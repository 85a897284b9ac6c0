// The progress of a transfer and its remaining-time estimate, ticked once a second:
// remaining = elapsed x expected / sent - elapsed, rounded to whole seconds, shown as
// hours:minutes:seconds without leading zeros ("0:3:7"). No estimate is made before
// the first byte is sent.
#pragma once

#include <cstdint>
#include <string>

#include "core/copy/TransferView.h"

namespace ctl {

inline constexpr std::int64_t kMaxEstimateHours = 255;

// How the estimate is rounded to whole seconds: the read windows round halves away
// from zero, the copy-to-device windows round them to even.
enum class EstimateRounding : std::uint8_t { HalfAwayFromZero, HalfToEven };

class TransferProgress {
public:
    // A new transfer: nothing sent, no estimate. One that goes on from an earlier run
    // starts at `sentBefore`, and its estimate counts only what this run sends.
    void restart(std::uint64_t expectedTotal, EstimateRounding rounding = EstimateRounding::HalfAwayFromZero,
                 std::uint64_t sentBefore = 0);
    void addSent(std::uint64_t bytes = 1) { state_.sent += bytes; }
    // One second passed: the estimate is renewed once something has been sent.
    void tick();
    const TransferProgressState& state() const { return state_; }
    std::int64_t elapsedSeconds() const { return elapsed_; }

private:
    TransferProgressState state_;
    std::int64_t elapsed_ = 0;
    std::uint64_t sentBefore_ = 0;
    EstimateRounding rounding_ = EstimateRounding::HalfAwayFromZero;
};

// "518760 / 1200": the expected total, " / " and the bytes sent.
std::string progressText(const TransferProgressState& state);
// "0:3:7", or "--:--:--" before the first estimate. Hours are capped at 255.
std::string remainingTimeText(const TransferProgressState& state);

} // namespace ctl
