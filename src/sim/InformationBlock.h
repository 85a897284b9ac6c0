// The 254-byte information block a KV controller returns for command 09: the command
// byte (mark parity) gets no answer, each 09 clock byte (space) after it the next byte
// of the block. The block is the first 254 bytes of the controller's EEPROM, so what an
// EEPROM write stores is what the next read returns. The EEPROM starts with the
// simulator's own content: device type, software version and serial number first, then
// a fixed pattern, so that a test can tell every byte.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "sim/ControllerCommands.h"
#include "sim/ControllerModels.h"

namespace ctl::sim {

inline constexpr std::size_t kInformationBlockBytes = 254;
inline constexpr std::uint8_t kCmdInformation = 0x09;

using InformationBlock = std::array<std::uint8_t, kInformationBlockBytes>;

InformationBlock buildInformationBlock(const ControllerOptions& options);

// The session of command 09.
SessionFactory informationRead();

} // namespace ctl::sim
