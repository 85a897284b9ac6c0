// The unit-library controllers (device types 1, 2, 7) and their download window, which
// also takes the classic-layout projector profiles (files of device type 0). Its jobs
// run under the flags opLetoltes1 to opLetoltes13. The firmware job:
//
// Image header: 32 the check byte; four section lengths s1..s4 (24-bit, low byte
// first) at 33, 42, 51 and 60; the sections follow one another from offset 64.
//   opLetoltes1  05, 16 guards, section 1
//   opLetoltes2  04, answered by the controller's check of section 1; a different
//                answer than the image's check byte ends the job as lost contact
//   opLetoltes3  06, 16 guards, 00
//   opLetoltes4  0E, 16 guards, section 2 twice
//   opLetoltes5  section 3 twice
//   opLetoltes6  section 4 twice
// Exactly one of the flags is set at a time. The steps keep the window's 4000 ms
// time-out, but for step 3, which has none of its own and runs under the silence limit.
//
// The free-place and name check ("EgysegSzabadHelyLetezes", opLetoltes7 and 8) and the
// classic profile download (opLetoltes9 to 13) run under the silence limit; every byte
// of them is answered. Profile texts go with the comment code's mask removed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/common/Result.h"
#include "core/families/TransferPlan.h"

namespace ctl {

struct UnitFirmwareImage {
    std::uint8_t checkByte = 0;
    std::array<std::uint32_t, 4> sections{};
};

// Reads the sizes and checks that the sections end inside the file; the error names
// the field.
Result<UnitFirmwareImage> readUnitFirmwareImage(std::span<const std::uint8_t> file);
TransferPlan unitFirmwarePlan(const UnitFirmwareImage& image);

inline constexpr const char* kJobFreePlaceCheck = "EgysegSzabadHelyLetezes";

// What the free-place and name check found.
struct FreePlaceAnswer {
    std::uint8_t freeBits = 0; // bit 0: a free effect name, bit 1: a free place
    int nameSlot = 0;          // 0..4: which of the five preset name slots the controller shows
    bool nameExists = false;   // a profile of the same name is stored
    // "NincsSzabadHely", "NincsSzabadEffekt", "MarLetezikIlyenNevu", or the job name.
    std::string jobName;
};

// The check for the profile `file` (its name at offsets 576..585).
TransferPlan freePlaceCheckPlan();
FreePlaceAnswer decodeFreePlaceAnswer(std::span<const std::uint8_t> buffer);
// The profile download (the file was checked by checkClassicProfile), showing the
// presets' names of `nameSlot`; the window's data copy of kind 1.
TransferPlan profileDownloadPlan(std::span<const std::uint8_t> file, int nameSlot);

} // namespace ctl
