// Projector profiles as JSON text, the same for `profile dump` and `profile build`:
//
//   {"model": "16ch", "name": "...", "manufacturer": "...", "comment": ["..."],
//    "channels": [{"name": "...", "role": "-", "percent": false,
//                  "presets": [{"to": 10, "name": "OFF"}, {"to": 255, "name": "ON"}]}],
//    "blackout": {"channel": 0, "open": 0, "closed": 0},
//    "lamp": {"channel": 0, "on": 0, "off": 0},
//    "reset": {"channel": 0, "active": 0},
//    "strobe": {"channel": 0, "active": 0},
//    "sliders": [0, ...]}
//
// `channels` holds channels 1..channelCount; each `presets` list runs to and including
// the entry that ends it. Channel 0 means none; blackout channel 33 means all
// channels. Fields a model does not have are left out, and refused when present.
#pragma once

#include "core/common/Result.h"
#include "core/projector/ProjectorProfile.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ctl::cli {

// `notes` receives what the JSON cannot show (roles held by channels beyond the count).
nlohmann::ordered_json profileToJson(const ProjectorProfile& profile, std::vector<std::string>& notes);

// The profile a JSON text describes; the error names the field at fault.
Result<ProjectorProfile> profileFromJson(const nlohmann::ordered_json& json);

} // namespace ctl::cli
