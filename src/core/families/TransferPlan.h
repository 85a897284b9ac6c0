// What one opening of a "Data copy to device" window runs: its steps in order, the
// total its progress text shows, and for the information reads whose next step
// depends on an answer, a generator instead of a fixed list.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/families/Steps.h"

namespace ctl {

struct TransferPlan {
    std::int64_t total = 0;
    std::vector<TransferStep> steps;
    // Set for plans whose steps depend on earlier answers: called once per step with
    // the transfer buffer as the steps before left it; nothing when the job is done.
    std::function<std::optional<TransferStep>(std::span<const std::uint8_t> buffer)> next;
    // The information read's job name ("EsemenyLetezesNevek", ...); empty for a copy.
    std::string jobName;
};

} // namespace ctl
