// KV family (device types 3, 9): linear memory with 16-bit addresses. Programs 1..32
// are 1024-byte blocks from 0. Every payload begins with the 254-byte information block
// the controller answers to command 09.
#include "core/formats/MemoryMapFamilies.h"

namespace ctl {
namespace {

using memory_map::bytes;

constexpr MemoryGeometry kGeometry{false, 0, 0};
constexpr PayloadPart kInformation{PayloadSource::InformationBlock, 0, kInformationBlockSize};

constexpr std::array kAllData = {kInformation, bytes(0, 32768)};

// All data and all programs are the same bytes.
constexpr std::array kAreas = {AreaPayload{DataKind::AllData, kAllData},
                               AreaPayload{DataKind::AllPrograms, kAllData}};
constexpr std::array kItems = {ItemKind{DataKind::OneProgram, 32}};
constexpr std::array<std::uint8_t, 2> kDeviceTypes = {3, 9};

std::vector<PayloadPart> itemPayload(DataKind kind, int item) {
    if (kind != DataKind::OneProgram) return {};
    return {kInformation, bytes(1024 * static_cast<std::uint32_t>(item - 1), 1024)};
}

constexpr FamilyLayout kLayout{ControllerFamily::Kv, "KV", kDeviceTypes, kGeometry,
                               kAreas, kItems, &itemPayload};

} // namespace

const FamilyLayout& kvLayout() { return kLayout; }

} // namespace ctl
