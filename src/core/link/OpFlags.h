// The operation flags of the link: one per exchange step. The dispatchers of
// SerialLink test them in fixed orders to route each received byte and each CTS change
// to the step in progress. All flags are declared here, whoever owns them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ctl {

enum class OpFlag : std::uint8_t {
    // Contact and identification.
    opContact,
    opIdentRead,
    opBootInfoRead,
    // Link-level commands of SerialLink itself.
    opBaudSwitch,
    opBootEnter,
    // Disconnect.
    opDisconnect,
    // The download window of the unit-library controllers.
    opLetoltes1,
    opLetoltes2,
    opLetoltes3,
    opLetoltes4,
    opLetoltes5,
    opLetoltes6,
    opLetoltes7,
    opLetoltes8,
    opLetoltes9,
    opLetoltes10,
    opLetoltes11,
    opLetoltes12,
    opLetoltes13,
    // The device-read windows.
    opKv8AdatOlv,
    opDorv12AdatOlv,
    opTamDig32uAdatOlv,
    opHalc8AdatOlv,
    opTamDig64uAdatOlv,
    opQz1AdatOlv,
    // The upgrade windows.
    opUpgrKv8Ph1,
    opUpgrKv8Data,
    opUpgrDorv12Ph1,
    opUpgrDorv12Data,
    opUpgrHalc8Ph1,
    opUpgrHalc8Data,
    opUpgrTamDigiPh1,
    opUpgrTamDigiPh2,
    opUpgrTamDigiPh3,
    opUpgrTamDigiPh4,
    opUpgrTamDigiData,
    opUpgrTamDigi64Ph1,
    opUpgrTamDigi64Ph2,
    opUpgrTamDigi64Ph3,
    opUpgrTamDigi64Ph4,
    opUpgrTamDigi64Data,
    opUpgrVnt768Ph1,
    opUpgrVnt768Ph2,
    opUpgrVnt768Ph3,
    opUpgrVnt768Ph4,
    opUpgrVnt768Data,
    opUpgrQz1Ph1,
    opUpgrQz1Ph2,
    opUpgrQz1Ph3,
    opUpgrQz1Ph4,
    opUpgrQz1Data,
};

inline constexpr std::size_t kOpFlagCount = static_cast<std::size_t>(OpFlag::opUpgrQz1Data) + 1;

constexpr std::size_t index(OpFlag flag) { return static_cast<std::size_t>(flag); }

// The flag's name as written in code, for messages and test output.
const char* opFlagName(OpFlag flag);

} // namespace ctl
