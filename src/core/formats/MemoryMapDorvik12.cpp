// Dorvik 12 (device type 4): linear memory of 256 KiB. Programs 1..32 are 2304-byte
// blocks from 0, which end exactly where the three per-program tables begin (12000,
// 12020, 12040); records 1..12 as on the Halcyra 8.
#include "core/formats/MemoryMapFamilies.h"

namespace ctl {
namespace {

using memory_map::bytes;

constexpr MemoryGeometry kGeometry{false, 0, 0};

constexpr std::array kAllData = {bytes(0, 0x40000)};
constexpr std::array kAllPrograms = {bytes(0, 32 * 2304 + 96)};

constexpr std::array kAreas = {AreaPayload{DataKind::AllData, kAllData},
                               AreaPayload{DataKind::AllPrograms, kAllPrograms},
                               AreaPayload{DataKind::AllRecords, linear_records::kAll}};
constexpr std::array kItems = {ItemKind{DataKind::OneProgram, 32},
                               ItemKind{DataKind::OneRecord, linear_records::kCount}};
constexpr std::array<std::uint8_t, 1> kDeviceTypes = {4};

std::vector<PayloadPart> itemPayload(DataKind kind, int item) {
    const auto i = static_cast<std::uint32_t>(item - 1);
    switch (kind) {
    case DataKind::OneProgram:
        return {bytes(2304 * i, 2304), bytes(0x12000 + i, 1), bytes(0x12020 + i, 1), bytes(0x12040 + i, 1)};
    case DataKind::OneRecord:
        return linear_records::one(item);
    default:
        return {};
    }
}

constexpr FamilyLayout kLayout{ControllerFamily::Dorvik12, "Dorvik 12", kDeviceTypes, kGeometry,
                               kAreas, kItems, &itemPayload};

} // namespace

const FamilyLayout& dorvik12Layout() { return kLayout; }

} // namespace ctl
