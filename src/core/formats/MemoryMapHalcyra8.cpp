// Halcyra 8 (device type 17): linear memory of 256 KiB. Programs 1..32 (1024-byte
// blocks from 0, one byte each at 8000, 12000, 12020 and 12040), presets 1..32 (8 bytes
// each from 9000, one byte each at 8020), records 1..12.
#include "core/formats/MemoryMapFamilies.h"

namespace ctl {
namespace {

using memory_map::bytes;

constexpr MemoryGeometry kGeometry{false, 0, 0};

constexpr std::array kAllData = {bytes(0, 0x40000)};
// The 32 program blocks end at 0x8000, where the first of their one-byte tables starts, so one
// part covers both (0x0000-0x801F). The 96 bytes at 0x12000 are the other three tables, 32 bytes
// each, lying end to end.
constexpr std::array kAllPrograms = {bytes(0, 32 * 1024 + 32), bytes(0x12000, 96)};
// The table at 0x8020 directly follows the programs' one, so a longer first program part would
// take in preset bytes.
constexpr std::array kAllPresets = {bytes(0x9000, 256), bytes(0x8020, 32)};

constexpr std::array kAreas = {
    AreaPayload{DataKind::AllData, kAllData}, AreaPayload{DataKind::AllPrograms, kAllPrograms},
    AreaPayload{DataKind::AllPresets, kAllPresets}, AreaPayload{DataKind::AllRecords, linear_records::kAll}};
constexpr std::array kItems = {ItemKind{DataKind::OneProgram, 32}, ItemKind{DataKind::OnePreset, 32},
                               ItemKind{DataKind::OneRecord, linear_records::kCount}};
constexpr std::array<std::uint8_t, 1> kDeviceTypes = {17};

// Items count from 1 and have to stay within the limits in kItems, as the offsets are computed
// without a range check. Program 32 gives i = 31: the block at 0x7C00 and single bytes at 0x801F,
// 0x1201F, 0x1203F and 0x1205F.
std::vector<PayloadPart> itemPayload(DataKind kind, int item) {
    const auto i = static_cast<std::uint32_t>(item - 1);
    switch (kind) {
    case DataKind::OneProgram:
        return {bytes(1024 * i, 1024), bytes(0x8000 + i, 1), bytes(0x12000 + i, 1), bytes(0x12020 + i, 1),
                bytes(0x12040 + i, 1)};
    case DataKind::OnePreset:
        return {bytes(0x9000 + 8 * i, 8), bytes(0x8020 + i, 1)};
    case DataKind::OneRecord:
        return linear_records::one(item);
    default:
        return {};
    }
}

constexpr FamilyLayout kLayout{ControllerFamily::Halcyra8, "Halcyra 8", kDeviceTypes, kGeometry,
                               kAreas, kItems, &itemPayload};

} // namespace

const FamilyLayout& halcyra8Layout() { return kLayout; }

} // namespace ctl
