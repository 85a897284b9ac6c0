// The KV family (KV-8/32, KV-6/32: device types 3, 9): linear memory with 16-bit
// addresses. Programs 1..32 are 1024-byte blocks from 0. Every payload begins with the
// 254-byte information block the controller answers to command 09; its read jobs begin
// with that information phase, and a phase's byte count there includes its command and
// address bytes, so the progress total counts them too. A copy first puts the file's
// information block bytes into the controller's EEPROM and then writes the program
// memory, always from file offset 574, where the payload's memory bytes begin after the
// whole information block; a single program p goes to its own block at 1024 x (p - 1).
// Firmware: one phase.
#include <array>

#include "core/families/FamilyDefinitions.h"
#include "core/families/StepBuilder.h"

namespace ctl {
namespace {

using memory_map::bytes;

constexpr PayloadPart kInformationPart{PayloadSource::InformationBlock, 0, kInformationBlockSize};
constexpr std::array kAllData = {kInformationPart, bytes(0, 32768)};

// All data and all programs are the same bytes.
constexpr std::array kAreas = {AreaPayload{DataKind::AllData, kAllData}, AreaPayload{DataKind::AllPrograms, kAllData}};
constexpr std::array kItems = {ItemKind{DataKind::OneProgram, 32}};

std::vector<PayloadPart> itemPayload(DataKind kind, int item) {
    if (kind != DataKind::OneProgram) return {};
    return {kInformationPart, bytes(1024 * static_cast<std::uint32_t>(item - 1), 1024)};
}

constexpr std::array kGroups = {GroupOffer{SaveGroup::AllData, ItemListSource::None},
                                GroupOffer{SaveGroup::Programs, ItemListSource::Numbered}};

namespace jobs {
using namespace read_table;
constexpr std::array kAllData = {kInformation, file(0x0000, 32768)};
constexpr std::array kOneProgram = {kInformation, file(0x0000, 1024, 1024)};

constexpr std::array kJobs = {
    ReadJobDefinition{"OsszesAdatFaljba", 33026, kAllData},
    ReadJobDefinition{"OsszesProgramFajlba", 33026, kAllData},
    ReadJobDefinition{"EgyProgramFajlba", 1282, kOneProgram, 32},
};
} // namespace jobs

constexpr std::uint32_t kProgramMemoryInFile = kPayloadOffset + kInformationBlockSize;
constexpr int kAddressBytes = 2;

Result<TransferPlan> dataPlan(std::uint8_t kind, const CopyTarget& target, std::span<const std::uint8_t>) {
    switch (kind) {
    case kindCode(DataKind::AllData):
        return StepBuilder(33062, kAddressBytes).eeprom(0, 254, 320).write(0x0000, 32768, kProgramMemoryInFile).take();
    case kindCode(DataKind::AllPrograms):
        return StepBuilder(32936, kAddressBytes).eeprom(112, 128, 432).write(0x0000, 32768, kProgramMemoryInFile).take();
    case kindCode(DataKind::OneProgram): {
        const int p = target.place;
        if (p < 1 || p > 32) return placeOutOfRange("program place", p, 32);
        const auto up = static_cast<std::uint32_t>(p);
        return StepBuilder(1107, kAddressBytes)
            .eeprom(static_cast<std::uint8_t>(up + 111), 1, up + 431)
            .eeprom(static_cast<std::uint8_t>(up + 143), 1, up + 463)
            .eeprom(static_cast<std::uint8_t>(up + 175), 1, up + 495)
            .write(1024 * (up - 1), 1024, kProgramMemoryInFile)
            .take();
    }
    default:
        return noStepsForKind(kind, "KV");
    }
}

constexpr std::array<std::uint8_t, 2> kTypes = {3, 9};
constexpr std::array kPhaseFlags = {OpFlag::opUpgrKv8Ph1};
constexpr std::array kFirmware = {FirmwareRoute{0, {}, FirmwarePath::OnePhase}};
constexpr std::array kPlaces = {PlaceRule{16, PlaceList::Numbered}};

constexpr std::array kWindows = {CopyWindow{"TfrmUpgrLetoltKv8", kTypes, OpFlag::opUpgrKv8Data, kPhaseFlags, 0,
                                            TitleStyle::DisplayName, kFirmware, kPlaces, std::nullopt, &dataPlan}};

// A resumed read re-reads the information block it kept.
constexpr std::array kIndexBlocks = {IndexArea{ReadPhaseKind::Information, 0, kInformationBlockSize}};

constexpr Family kFamily{
    ControllerFamily::Kv,
    "KV",
    kTypes,
    MemoryLayout{{false, 0, 0}, kAreas, kItems, &itemPayload},
    kGroups,
    ReadWindow{OpFlag::opKv8AdatOlv, TitleStyle::OperationName, kAddressBytes, kLinearLoadMask, jobs::kJobs},
    std::nullopt,
    nullptr,
    kWindows,
    UnitProfileFormat::None,
    {},
    {},
    RestartRule{kLinearRestartUnit, kIndexBlocks},
};

} // namespace

const Family& kvFamily() { return kFamily; }

} // namespace ctl
