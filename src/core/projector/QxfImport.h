// Fixture definitions in the widely used open XML fixture format (.qxf: manufacturer,
// model, channels with their group and capabilities, modes listing their channels),
// turned into a projector profile of one editor model. What the model cannot hold is
// fitted and listed as notes, never dropped silently.
#pragma once

#include "core/common/Result.h"
#include "core/projector/ProjectorProfile.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

// Largest fixture definition read (real ones are a few tens of kilobytes).
inline constexpr std::size_t kLargestFixtureFile = 4u << 20;

struct QxfFixtureInfo {
    std::string manufacturer;
    std::string model;
    std::vector<std::string> modes;
};

Result<QxfFixtureInfo> readQxfInfo(std::span<const std::uint8_t> bytes, std::string_view fileName);

struct QxfImportOutcome {
    std::string mode;                // the mode imported
    std::vector<std::string> notes;  // what was fitted to the model, one line each
};

// Replaces `profile` by the fixture's mode `mode` in the profile's model (from a new
// profile). An empty mode picks the fixture's only mode. The channels of the mode become
// the channels in order; each capability becomes a preset ending at its upper bound; the
// intensity, pan, pan fine, tilt, tilt fine and shutter channels get the dimmer, pan,
// pan fine, tilt, tilt fine and blackout roles. What a capability means (by its preset,
// else by the words of its name) gives the blackout's open and closed values, the strobe,
// and the lamp and reset functions of a control channel, each the lowest value of its
// range. Names cut to the model's lengths, values that lie in no capability and
// functions the model lacks are noted. An error (not XML, no such mode) leaves
// `profile` as it was.
Result<QxfImportOutcome> importQxf(ProjectorProfile& profile, std::span<const std::uint8_t> bytes,
                                   std::string_view mode, std::string_view fileName);
Result<QxfImportOutcome> importQxfFile(ProjectorProfile& profile, const std::string& path, std::string_view mode);
Result<QxfFixtureInfo> readQxfInfoFile(const std::string& path);

} // namespace ctl
