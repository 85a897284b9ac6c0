// How late the events a simulated controller sends the host (CTS edges, answer bytes)
// reach it: the time the host got each one, against the time the wire model made it
// due. A histogram of whole microseconds in fixed storage, so that keeping it costs
// nothing per event but an increment.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/link/Scheduler.h"

namespace ctl::sim {

class DeliveryLateness {
public:
    // Lateness beyond this many microseconds shares the last bin (the maximum stays exact).
    static constexpr Micros kBins = 4096;

    void record(Micros lateness) {
        lateness = std::max<Micros>(lateness, 0);
        ++bins_[static_cast<std::size_t>(std::min(lateness, kBins - 1))];
        ++count_;
        total_ += lateness;
        max_ = std::max(max_, lateness);
    }
    void clear() { *this = DeliveryLateness{}; }

    std::uint64_t count() const { return count_; }
    Micros max() const { return max_; }
    double mean() const { return count_ ? static_cast<double>(total_) / static_cast<double>(count_) : 0.0; }
    // The lateness that `share` (0..1) of the events were no later than.
    Micros quantile(double share) const {
        if (count_ == 0) return 0;
        const auto wanted = static_cast<std::uint64_t>(share * static_cast<double>(count_ - 1)) + 1;
        std::uint64_t seen = 0;
        for (std::size_t bin = 0; bin < bins_.size(); ++bin) {
            seen += bins_[bin];
            if (seen >= wanted) return bin == bins_.size() - 1 ? max_ : static_cast<Micros>(bin);
        }
        return max_;
    }

private:
    std::array<std::uint64_t, kBins> bins_{};
    std::uint64_t count_ = 0;
    Micros total_ = 0;
    Micros max_ = 0;
};

} // namespace ctl::sim
