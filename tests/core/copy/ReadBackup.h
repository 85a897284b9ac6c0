// A backup made with the read side: a seeded simulated controller saved into a file by
// DeviceToFile, as the save wizard does, for the copy tests to copy back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/copy/SaveGroups.h"
#include "sim/MemoryImage.h"

namespace ctl::test {

struct ReadBackup {
    std::vector<std::uint8_t> file; // header and payload, as saved
    DataKind kind = DataKind::AllData;
    int deviceType = 0;
    std::optional<sim::MemoryImage> memory; // the controller's memory it was read from
    std::string failure;                     // empty when saved
};

// Saves `group` (one item when `item` > 0, its steps from the controller's list) of a
// simulated `model` with the seeded memory pattern, through a file in `folder`.
ReadBackup saveWithTheReadSide(const std::string& model, SaveGroup group, int item,
                               const std::filesystem::path& folder);

} // namespace ctl::test
