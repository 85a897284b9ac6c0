// Former name of sim/SimulatorName.h, kept until its last users switch over.
#pragma once

#include "sim/SimulatorName.h"

namespace ctl::sim {

inline Result<SimulatorSetup> parseSimulatorSpec(std::string_view name) { return parseSimulatorName(name); }

} // namespace ctl::sim
