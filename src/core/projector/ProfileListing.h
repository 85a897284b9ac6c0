// The text listing of a profile: eight title lines, then one cell per channel number,
// channel name and preset range, laid out in pages of three columns by 60 rows.
// Windows-1250 text, lines ended by CR LF.
#pragma once

#include "core/common/Result.h"
#include "core/projector/ProjectorProfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ctl {

std::vector<std::uint8_t> exportListing(const ProjectorProfile& profile);

// Writes the listing at exactly `path`.
Result<void> exportListingFile(const ProjectorProfile& profile, const std::string& path);

} // namespace ctl
