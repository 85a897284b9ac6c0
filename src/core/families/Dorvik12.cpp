// The Dorvik 12 (device type 4; "Tobrin" when built for manufacturer 2): linear memory
// of 256 KiB. Programs 1..32 are 2304-byte blocks from 0, which end exactly where the
// three per-program tables begin (12000, 12020, 12040); records 1..12 as on the
// Halcyra 8. Firmware: one phase.
#include <array>

#include "core/families/FamilyDefinitions.h"
#include "core/families/LinearRecords.h"

namespace ctl {
namespace {

using memory_map::bytes;

constexpr std::array kAllData = {bytes(0, 0x40000)};
constexpr std::array kAllPrograms = {bytes(0, 32 * 2304 + 96)};

constexpr std::array kAreas = {AreaPayload{DataKind::AllData, kAllData},
                               AreaPayload{DataKind::AllPrograms, kAllPrograms},
                               AreaPayload{DataKind::AllRecords, linear_records::kAllPayload}};
constexpr std::array kItems = {ItemKind{DataKind::OneProgram, 32}, ItemKind{DataKind::OneRecord, linear_records::kCount}};

std::vector<PayloadPart> itemPayload(DataKind kind, int item) {
    const auto i = static_cast<std::uint32_t>(item - 1);
    switch (kind) {
    case DataKind::OneProgram:
        return {bytes(2304 * i, 2304), bytes(0x12000 + i, 1), bytes(0x12020 + i, 1), bytes(0x12040 + i, 1)};
    case DataKind::OneRecord:
        return linear_records::onePayload(item);
    default:
        return {};
    }
}

using enum SaveGroup;
constexpr std::array kGroups = {GroupOffer{AllData, ItemListSource::None}, GroupOffer{Programs, ItemListSource::Numbered},
                                GroupOffer{Records, ItemListSource::Numbered}};

namespace jobs {
using namespace read_table;
constexpr std::array kAllData = {file(0x000000, 262144)};
constexpr std::array kAllPrograms = {file(0x000000, 73824)};
constexpr std::array kOneProgram = {file(0x000000, 2304, 2304), load(0x012000), file(0x012000, 1, 1),
                                    file(0x012020, 1, 1), file(0x012040, 1, 1)};

constexpr std::array kJobs = {
    ReadJobDefinition{"OsszesAdatFaljba", 262144, kAllData},
    ReadJobDefinition{"OsszesProgramFajlba", 73824, kAllPrograms},
    ReadJobDefinition{"EgyProgramFajlba", 2307, kOneProgram, 32},
    linear_records::kAllJob,
    linear_records::kOneJob,
};
} // namespace jobs

Result<TransferPlan> dataPlan(std::uint8_t kind, const CopyTarget& target, std::span<const std::uint8_t>) {
    const int p = target.place;
    switch (kind) {
    case kindCode(DataKind::AllData):
        return StepBuilder(262144).write(0x000000, 262144, 320).take();
    case kindCode(DataKind::AllPrograms): {
        StepBuilder s(74256);
        s.write(0x000000, 73728, 320);
        s.read(0x012000).patchFromFile(0, 96).writeBuffer(0x012000);
        return s.take();
    }
    case kindCode(DataKind::OneProgram): {
        if (p < 1 || p > 32) return placeOutOfRange("program place", p, 32);
        const auto up = static_cast<std::uint32_t>(p);
        StepBuilder s(2832);
        s.write(2304 * (up - 1), 2304, 320);
        programTables(s, up);
        return s.take();
    }
    case kindCode(DataKind::AllRecords):
    case kindCode(DataKind::OneRecord):
        return linear_records::copyPlan(kind, p);
    default:
        return noStepsForKind(kind, "Dorvik 12");
    }
}

constexpr std::array<std::uint8_t, 1> kTypes = {4};
constexpr std::array kPhaseFlags = {OpFlag::opUpgrDorv12Ph1};
constexpr std::array kFirmware = {FirmwareRoute{0, {}, FirmwarePath::OnePhase}};
constexpr std::array kPlaces = {PlaceRule{16, PlaceList::Numbered}, PlaceRule{22, PlaceList::Numbered}};

constexpr std::array kWindows = {CopyWindow{"TfrmUpgrLetoltDorv12", kTypes, OpFlag::opUpgrDorv12Data, kPhaseFlags, 0,
                                            TitleStyle::DisplayName, kFirmware, kPlaces, std::nullopt, &dataPlan}};

constexpr Family kFamily{
    ControllerFamily::Dorvik12,
    "Dorvik 12",
    kTypes,
    MemoryLayout{{false, 0, 0}, kAreas, kItems, &itemPayload},
    kGroups,
    ReadWindow{OpFlag::opDorv12AdatOlv, TitleStyle::DisplayName, 3, kLinearLoadMask, jobs::kJobs},
    std::nullopt,
    nullptr,
    kWindows,
    UnitProfileFormat::None,
    {},
    {},
    RestartRule{kLinearRestartUnit},
};

} // namespace

const Family& dorvik12Family() { return kFamily; }

} // namespace ctl
