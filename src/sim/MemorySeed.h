// Memory contents a simulated controller can start with, so that reads return bytes a
// test or a demonstration can tell apart: "erased" (every byte 0xFF, the default) or
// "pattern" (bytes drawn from the run's seed, with a few named projector units and,
// on the 32U family, a few named shapes, sequences, presets and records in place, so
// that the item lists show something).
#pragma once

#include <cstdint>

#include "sim/ControllerModels.h"
#include "sim/MemoryImage.h"

namespace ctl::sim {

void seedMemoryPattern(MemoryImage& memory, Family family, std::uint64_t seed);

} // namespace ctl::sim
