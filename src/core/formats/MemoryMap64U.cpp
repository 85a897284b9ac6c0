// 64U family (device types 18..24, 29, 30): paged memory, 528-byte pages at an address
// step of 512. Unit slots 1..256; the header page of unit n is at 150000 + 512 (n - 1)
// (name at 0-15, status at 0x91, bit 0 set = free slot).
#include "core/formats/MemoryMapFamilies.h"

#include <array>

namespace ctl {
namespace {

using memory_map::bytes;

constexpr MemoryGeometry kGeometry{true, 528, 512};

constexpr std::array kAllData = {memory_map::pages(kGeometry, 0x000, 0xDFF)};  // 000000-1BFFFF
constexpr std::array kAllUnits = {memory_map::pages(kGeometry, 0xA80, 0xDFF)}; // 150000-1BFFFF

constexpr std::array kAreas = {AreaPayload{DataKind::AllData, kAllData},
                               AreaPayload{DataKind::AllUnits, kAllUnits}};
constexpr std::array kItems = {ItemKind{DataKind::OneUnit, 256}};
constexpr std::array<std::uint8_t, 9> kDeviceTypes = {18, 19, 20, 21, 22, 23, 24, 29, 30};

std::vector<PayloadPart> itemPayload(DataKind kind, int item) {
    if (kind != DataKind::OneUnit) return {};
    const auto n = static_cast<std::uint32_t>(item) - 1;
    return {bytes(0x150000 + 512 * n, 528), bytes(0x170000 + 256 * n, 264), bytes(0x180000 + 1024 * n, 1056)};
}

constexpr FamilyLayout kLayout{ControllerFamily::Digi64U, "64U", kDeviceTypes, kGeometry,
                               kAreas, kItems, &itemPayload};

} // namespace

const FamilyLayout& digi64ULayout() { return kLayout; }

} // namespace ctl
