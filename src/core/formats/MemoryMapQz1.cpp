// QZ1 family (device types 25, 27, 28, 32): paged memory, 528-byte pages at an address
// step of 512; only the whole memory (000000-0FFFFF) is saved. The outdoor controller's
// show file is such an all-data file.
#include "core/formats/MemoryMapFamilies.h"

#include <array>

namespace ctl {
namespace {

constexpr MemoryGeometry kGeometry{true, 528, 512};

constexpr std::array kAllData = {memory_map::pages(kGeometry, 0x000, 0x7FF)};
constexpr std::array kAreas = {AreaPayload{DataKind::AllData, kAllData}};
constexpr std::array<std::uint8_t, 4> kDeviceTypes = {25, 27, 28, 32};

std::vector<PayloadPart> noItems(DataKind, int) { return {}; }

constexpr FamilyLayout kLayout{ControllerFamily::Qz1, "QZ1", kDeviceTypes, kGeometry,
                               kAreas, {}, &noItems};

} // namespace

const FamilyLayout& qz1Layout() { return kLayout; }

} // namespace ctl
