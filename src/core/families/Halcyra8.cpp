// The Halcyra 8 (device type 17): linear memory of 256 KiB. Programs 1..32 (1024-byte
// blocks from 0, one byte each at 8000, 12000, 12020 and 12040), presets 1..32 (8 bytes
// each from 9000, one byte each at 8020), records 1..12. Its windows' titles carry no
// device name. Firmware: one phase.
#include <array>

#include "core/families/FamilyDefinitions.h"
#include "core/families/LinearRecords.h"

namespace ctl {
namespace {

using memory_map::bytes;

constexpr std::array kAllData = {bytes(0, 0x40000)};
constexpr std::array kAllPrograms = {bytes(0, 32 * 1024 + 32), bytes(0x12000, 96)};
constexpr std::array kAllPresets = {bytes(0x9000, 256), bytes(0x8020, 32)};

constexpr std::array kAreas = {
    AreaPayload{DataKind::AllData, kAllData}, AreaPayload{DataKind::AllPrograms, kAllPrograms},
    AreaPayload{DataKind::AllPresets, kAllPresets}, AreaPayload{DataKind::AllRecords, linear_records::kAllPayload}};
constexpr std::array kItems = {ItemKind{DataKind::OneProgram, 32}, ItemKind{DataKind::OnePreset, 32},
                               ItemKind{DataKind::OneRecord, linear_records::kCount}};

std::vector<PayloadPart> itemPayload(DataKind kind, int item) {
    const auto i = static_cast<std::uint32_t>(item - 1);
    switch (kind) {
    case DataKind::OneProgram:
        return {bytes(1024 * i, 1024), bytes(0x8000 + i, 1), bytes(0x12000 + i, 1), bytes(0x12020 + i, 1),
                bytes(0x12040 + i, 1)};
    case DataKind::OnePreset:
        return {bytes(0x9000 + 8 * i, 8), bytes(0x8020 + i, 1)};
    case DataKind::OneRecord:
        return linear_records::onePayload(item);
    default:
        return {};
    }
}

using enum SaveGroup;
constexpr std::array kGroups = {GroupOffer{AllData, ItemListSource::None}, GroupOffer{Programs, ItemListSource::Numbered},
                                GroupOffer{Records, ItemListSource::Numbered},
                                GroupOffer{Presets, ItemListSource::Numbered}};

namespace jobs {
using namespace read_table;
constexpr std::array kAllData = {file(0x000000, 262144)};
constexpr std::array kAllPrograms = {file(0x000000, 32800), file(0x012000, 96)};
constexpr std::array kOneProgram = {file(0x000000, 1024, 1024), load(0x008000), file(0x008000, 1, 1),
                                    load(0x012000), file(0x012000, 1, 1), file(0x012020, 1, 1),
                                    file(0x012040, 1, 1)};
constexpr std::array kAllPresets = {file(0x009000, 256), load(0x008020), file(0x008020, 32)};
constexpr std::array kOnePreset = {file(0x009000, 8, 8), load(0x008020), file(0x008020, 1, 1)};

constexpr std::array kJobs = {
    ReadJobDefinition{"OsszesAdatFaljba", 262144, kAllData},
    ReadJobDefinition{"OsszesProgramFajlba", 32896, kAllPrograms},
    ReadJobDefinition{"EgyProgramFajlba", 1028, kOneProgram, 32},
    linear_records::kAllJob,
    linear_records::kOneJob,
    ReadJobDefinition{"OsszesPresetFajlba", 288, kAllPresets},
    ReadJobDefinition{"EgyPresetFajlba", 9, kOnePreset, 32},
};
} // namespace jobs

Result<TransferPlan> dataPlan(std::uint8_t kind, const CopyTarget& target, std::span<const std::uint8_t>) {
    const int p = target.place;
    switch (kind) {
    case kindCode(DataKind::AllData):
        return StepBuilder(262144).write(0x000000, 262144, 320).take();
    case kindCode(DataKind::AllPrograms): {
        StepBuilder s(33824);
        s.write(0x000000, 32768, 320);
        s.read(0x008000).patchFromFile(0, 32).writeBuffer(0x008000);
        s.read(0x012000).patchFromFile(0, 96).writeBuffer(0x012000);
        return s.take();
    }
    case kindCode(DataKind::OneProgram): {
        if (p < 1 || p > 32) return placeOutOfRange("program place", p, 32);
        const auto up = static_cast<std::uint32_t>(p);
        StepBuilder s(2080);
        s.write(1024 * (up - 1), 1024, 320);
        s.read(0x008000).patchFromFile(up - 1, 1).writeBuffer(0x008000);
        programTables(s, up);
        return s.take();
    }
    case kindCode(DataKind::AllPresets): {
        StepBuilder s(1140);
        s.write(0x009000, 256, 320);
        s.read(0x008000).patchFromFile(32, 32).writeBuffer(0x008000);
        return s.take();
    }
    case kindCode(DataKind::OnePreset): {
        if (p < 1 || p > 32) return placeOutOfRange("preset place", p, 32);
        const auto up = static_cast<std::uint32_t>(p);
        StepBuilder s(1056);
        s.read(0x009000).patchFromFile(8 * (up - 1), 8, 320).writeBuffer(0x009000);
        s.read(0x008000).patchFromFile(up + 31, 1).writeBuffer(0x008000);
        return s.take();
    }
    case kindCode(DataKind::AllRecords):
    case kindCode(DataKind::OneRecord):
        return linear_records::copyPlan(kind, p);
    default:
        return noStepsForKind(kind, "Halcyra 8");
    }
}

constexpr std::array<std::uint8_t, 1> kTypes = {17};
constexpr std::array kPhaseFlags = {OpFlag::opUpgrHalc8Ph1};
constexpr std::array kFirmware = {FirmwareRoute{0, {}, FirmwarePath::OnePhase}};
constexpr std::array kPlaces = {PlaceRule{16, PlaceList::Numbered}, PlaceRule{20, PlaceList::Numbered},
                                PlaceRule{22, PlaceList::Numbered}};

constexpr std::array kWindows = {CopyWindow{"TfrmUpgrLetoltHalc8", kTypes, OpFlag::opUpgrHalc8Data, kPhaseFlags, 0,
                                            TitleStyle::Plain, kFirmware, kPlaces, std::nullopt, &dataPlan}};

constexpr Family kFamily{
    ControllerFamily::Halcyra8,
    "Halcyra 8",
    kTypes,
    MemoryLayout{{false, 0, 0}, kAreas, kItems, &itemPayload},
    kGroups,
    ReadWindow{OpFlag::opHalc8AdatOlv, TitleStyle::Plain, 3, kLinearLoadMask, jobs::kJobs},
    std::nullopt,
    nullptr,
    kWindows,
    UnitProfileFormat::None,
    {},
    {},
    RestartRule{kLinearRestartUnit},
};

} // namespace

const Family& halcyra8Family() { return kFamily; }

} // namespace ctl
