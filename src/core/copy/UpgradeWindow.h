// The "Data copy to device" windows, one per controller family. They share one
// engine and differ in data only: their operation flags, the per-byte time-out of
// their upgrade phases, how their firmware is sent, and their step tables (one file
// per family, Steps<Family>.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/common/Result.h"
#include "core/link/OpFlags.h"
#include "core/link/Scheduler.h"
#include "core/formats/MemoryMap.h"
#include "core/copy/TransferPlan.h"

namespace ctl {

enum class FirmwarePath : std::uint8_t {
    FourPhases,       // loader stream, baud switch, section 2, three sector writes (32U)
    FourPhasesSingle, // the same with one sector write at 0x1F0000 as phase 4
    WholeFile,        // the whole file as one sector write at 0x100000
    OnePhase,         // one guarded stream of the section, sent twice
};

// Where the data a copy needs sits: the file's place (units, numbered places) or item
// number (shapes, programs, ... of the 32U and 64U families).
struct CopyTarget {
    int place = 0;
    int element = 0;
};

struct UpgradeWindow {
    std::string_view name;            // "TfrmUpgrLetoltTamDigi"
    ControllerFamily family;          // memory map of the data kinds
    OpFlag dataFlag;
    std::array<OpFlag, 4> phaseFlags; // one-phase windows use the first only
    Millis phaseTimeoutMs;            // per-byte time-out of the upgrade phases 1 to 3
    FirmwarePath firmware;
    int addressBytes;                 // 3, or 2 for the KV family
    // The data copy of `kind`, or an error when the window has no steps for it or the
    // target is out of range.
    Result<TransferPlan> (*dataPlan)(std::uint8_t kind, const CopyTarget& target);
};

inline constexpr Millis kDigi32UPhaseTimeoutMs = 4000;
inline constexpr Millis kSlowFlashPhaseTimeoutMs = 400000;
inline constexpr Millis kReentryTimeoutMs = 400;

// The window a file of `fileDeviceType` runs in; nothing for the unit-library types
// (0, 1, 2, 7) and unknown types.
const UpgradeWindow* windowForFileType(int fileDeviceType);
// The window of a family's data copies (the 64U window for types 24's kinds 11, 12).
const UpgradeWindow& digi32uWindow();
const UpgradeWindow& digi64uWindow();
const UpgradeWindow& vnt768Window();
const UpgradeWindow& qz1Window();
const UpgradeWindow& halcyra8Window();
const UpgradeWindow& dorvik12Window();
const UpgradeWindow& kvWindow();

} // namespace ctl
