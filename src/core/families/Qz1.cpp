// The QZ1 family (QZ1 Colour Changer, Tamrode Outdoor 1, Quarnel Controller 1: device
// types 25, 27, 28; 32 reads as one too): paged memory of 528-byte pages at an address
// step of 512; only the whole memory (000000-0FFFFF, 2048 pages) is saved and copied.
// The outdoor controller's show file is such an all-data file. Its window also writes
// the firmware of the Blendara (file type 26, kind 39) and of the Quarnel-12 (file type
// 15, kind 0) as one sector write of the whole file at 0x100000.
#include <array>

#include "core/families/FamilyDefinitions.h"
#include "core/families/StepBuilder.h"

namespace ctl {
namespace {

constexpr MemoryGeometry kGeometry{true, 528, 512, 264, 256};

constexpr std::array kAllData = {memory_map::pages(kGeometry, 0x000, 0x7FF)};
constexpr std::array kAreas = {AreaPayload{DataKind::AllData, kAllData}};

std::vector<PayloadPart> noItems(DataKind, int) { return {}; }

constexpr std::array kGroups = {GroupOffer{SaveGroup::AllData, ItemListSource::None}};

constexpr std::array kReadAllData = {read_table::file(0x000000, 1081344)};
constexpr std::array kJobs = {ReadJobDefinition{"OsszesAdatFaljba", 1081344, kReadAllData}};

Result<TransferPlan> dataPlan(std::uint8_t kind, const CopyTarget&, std::span<const std::uint8_t>) {
    if (kind == kindCode(DataKind::AllData)) return StepBuilder(1081344).write(0x000000, 1081344, 320).take();
    return noStepsForKind(kind, "QZ1");
}

constexpr std::array<std::uint8_t, 4> kControllers = {25, 27, 28, 32};
constexpr std::array<std::uint8_t, 5> kFileTypes = {15, 25, 26, 27, 28};
// The QZ1 family proper: its own firmware images and show files.
constexpr std::array<std::uint8_t, 3> kOwnFirmware = {25, 27, 28};
constexpr std::array<std::uint8_t, 1> kBlendara = {26};
constexpr std::array<std::uint8_t, 1> kQuarnel12 = {15};
constexpr std::array kPhaseFlags = {OpFlag::opUpgrQz1Ph1, OpFlag::opUpgrQz1Ph2, OpFlag::opUpgrQz1Ph3,
                                    OpFlag::opUpgrQz1Ph4};
constexpr std::array kSection3 = {SectorPiece{0x1F0000, 0}};
constexpr std::array kFirmware = {FirmwareRoute{39, kOwnFirmware, FirmwarePath::FourPhases, kSection3},
                                  FirmwareRoute{39, kBlendara, FirmwarePath::WholeFile},
                                  FirmwareRoute{0, kQuarnel12, FirmwarePath::WholeFile}};

constexpr std::array kWindows = {CopyWindow{"TfrmUpgrLetoltQz1", kFileTypes, OpFlag::opUpgrQz1Data, kPhaseFlags,
                                            kSlowFlashPhaseTimeoutMs, TitleStyle::DisplayName, kFirmware, {},
                                            std::nullopt, &dataPlan}};

constexpr Family kFamily{
    ControllerFamily::Qz1,
    "QZ1",
    kControllers,
    MemoryLayout{kGeometry, kAreas, {}, &noItems},
    kGroups,
    ReadWindow{OpFlag::opQz1AdatOlv, TitleStyle::OperationName, 3, ~std::uint32_t{0x1FF}, kJobs},
    std::nullopt,
    nullptr,
    kWindows,
    UnitProfileFormat::None,
    {},
    kOwnFirmware, // the show files of the outdoor controller
};

} // namespace

const Family& qz1Family() { return kFamily; }

} // namespace ctl
