// What one run of the handshake engine sends, in either direction: its steps in order,
// the total its progress text shows, and for the information reads whose next step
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

// A copy into the controller ("Data copy to device") or out of it ("Data copy from
// device"): the window's first line, and how its remaining time rounds.
enum class TransferDirection : std::uint8_t { ToDevice, FromDevice };

struct TransferPlan {
    TransferDirection direction = TransferDirection::ToDevice;
    std::int64_t total = 0;
    std::vector<TransferStep> steps;
    // Set for plans whose steps depend on earlier answers: called once per step with
    // the transfer buffer as the steps before left it; nothing when the job is done.
    std::function<std::optional<TransferStep>(std::span<const std::uint8_t> buffer)> next;
    // The job's name: a read job ("OsszesAdatFaljba", ...) or an information read
    // ("EsemenyLetezesNevek", ...); empty for a copy into the controller.
    std::string jobName;
    // Written to the file before the first answer (a one-item read's step count).
    std::vector<std::uint8_t> leadingFileBytes;
    // The window offers Cancel: the file reads and the data copies into a controller;
    // never the list reads, the information reads and the firmware upgrades. A read
    // stops at once, a copy at the end of the handshake cycle that runs.
    bool cancellable = false;
    // A transfer that goes on from an earlier one: what that one sent (the progress
    // starts there), and the transfer buffer as it left it (empty: zeros).
    std::uint64_t sentBefore = 0;
    std::vector<std::uint8_t> startBuffer;
    // Where Cancel is not offered, why, for the window to say (in the current language).
    std::string whyNoCancel;
};

} // namespace ctl
