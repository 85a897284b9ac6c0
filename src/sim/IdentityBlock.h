// The 128-byte identity block and the 7-byte boot-information block a controller
// returns for commands 0x02 and 0x04, built from its options.
#pragma once

#include <array>
#include <cstdint>

#include "sim/ControllerModels.h"

namespace ctl::sim {

inline constexpr std::size_t kIdentityBlockSize = 128;
inline constexpr std::size_t kBootBlockSize = 7;
inline constexpr std::uint8_t kExtendedLayoutMarker = 39;
inline constexpr std::uint8_t kFirmwareUsableState = 90; // 'Z'

using IdentityBlock = std::array<std::uint8_t, kIdentityBlockSize>;
using BootBlock = std::array<std::uint8_t, kBootBlockSize>;

// `firmwarePresent` is the controller's current state (a restart into the loader
// clears it), which may differ from the options it was built with.
IdentityBlock buildIdentityBlock(const ControllerOptions& options, bool firmwarePresent);
BootBlock buildBootBlock(const ControllerOptions& options);

} // namespace ctl::sim
