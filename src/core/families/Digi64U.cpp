// The 64U family (Tamrode digi 64U and 128U, RX-256/64, Corvana digi 64U, Selvin 64,
// RX-512/64, VANTREL 768, Halcyra 24, Quarnel 24, and type 31 which takes the 64U
// copies): paged memory of 528-byte pages at an address step of 512. Unit slots
// 1..256; the header page of unit n is at 150000 + 512 (n - 1) (name at 0-15, status at
// 0x91, bit 0 set = free slot).
//
// Two copy windows: the 64U window, whose shapes to records are the 32U's steps at the
// 32U's addresses, and the VANTREL 768 window (file type 24), whose own table has only
// the all-data row; the unit files the acceptance test pairs with it (kinds 11 and 12
// of types 18 to 24) run the 64U rows. Both flash slowly: 400000 ms per firmware byte,
// and section 3 goes in one sector write at 0x1F0000.
#include <array>
#include <memory>

#include "core/families/DigiItems.h"
#include "core/families/FamilyDefinitions.h"
#include "core/families/StepBuilder.h"

namespace ctl {
namespace {

using memory_map::bytes;

// ---- Memory and data files ----

constexpr MemoryGeometry kGeometry{true, 528, 512, 264, 256};
constexpr int kUnitSlots = 256;

constexpr std::array kAllData = {memory_map::pages(kGeometry, 0x000, 0xDFF)};  // 000000-1BFFFF
constexpr std::array kAllUnits = {memory_map::pages(kGeometry, 0xA80, 0xDFF)}; // 150000-1BFFFF

constexpr std::array kAreas = {AreaPayload{DataKind::AllData, kAllData}, AreaPayload{DataKind::AllUnits, kAllUnits}};
constexpr std::array kItems = {ItemKind{DataKind::OneUnit, kUnitSlots}};

std::vector<PayloadPart> itemPayload(DataKind kind, int item) {
    if (kind != DataKind::OneUnit) return {};
    const auto n = static_cast<std::uint32_t>(item) - 1;
    return {bytes(0x150000 + 512 * n, 528), bytes(0x170000 + 256 * n, 264), bytes(0x180000 + 1024 * n, 1056)};
}

// ---- Saving: the save wizard offers only all data and the projector library ----

constexpr std::array kGroups = {GroupOffer{SaveGroup::AllData, ItemListSource::None},
                                GroupOffer{SaveGroup::Units, ItemListSource::UnitList}};

namespace jobs {
using namespace read_table;

// For k = 0..255: the 16-byte name of unit k + 1, then its status byte at 0x91.
constexpr std::array kUnitList = {buffer(0x150000, 16, 1, 512, 17), buffer(0x150091, 1, 17, 512, 17)};
constexpr std::array kAllData = {file(0x000000, 1892352)};
constexpr std::array kAllUnits = {file(0x150000, 473088)};
constexpr std::array kOneUnit = {file(0x150000, 528, 512), file(0x170000, 264, 256), file(0x180000, 1056, 1024)};

constexpr std::array kJobs = {
    ReadJobDefinition{kUnitListJob, 6400, kUnitList, 0, kUnitSlots, false, true},
    ReadJobDefinition{"OsszesAdatFaljba", 1892352, kAllData},
    ReadJobDefinition{"OszesEgysegFajlba", 473088, kAllUnits},
    ReadJobDefinition{"EgyEgysegFajlba", 1848, kOneUnit, kUnitSlots},
};
} // namespace jobs

// ---- Copying to the controller ----

// The copy's read of the unit list: per slot two name bytes, the status byte, and the
// other 14 name bytes only when the slot is in use (a free slot is skipped, 18 bytes
// counted as sent). 17 bytes of B a slot, the status byte first.
TransferPlan unitNamesPlan() {
    TransferPlan plan;
    plan.jobName = kUnitListJob;
    plan.total = 7424;
    auto k = std::make_shared<std::uint32_t>(0);
    plan.next = [k](std::span<const std::uint8_t> b) -> std::optional<TransferStep> {
        if (*k >= 3 * kUnitSlots) return std::nullopt;
        const std::uint32_t u = *k / 3;
        const std::uint32_t page = 0x150000 + 512 * u;
        std::optional<TransferStep> step;
        switch (*k % 3) {
        case 0: step = byteRead(page, 1, 17 * u + 1); break;
        case 1: step = byteRead(page + 0x91, 0, 17 * u); break;
        default:
            if ((b[17 * u] & 1) == 0) {
                step = byteRead(page + 2, 13, 17 * u + 3);
                break;
            }
            ++*k; // free slot: on to the next one, its 18 bytes counted as sent
            step = *k >= 3 * kUnitSlots ? TransferStep{} : byteRead(page + 512, 1, 17 * (u + 1) + 1);
            step->extraSent = 18;
            break;
        }
        ++*k;
        return step;
    };
    return plan;
}

// Kinds 10 to 12, which the VANTREL 768 window runs too.
Result<TransferPlan> unitsPlan(std::uint8_t kind, const CopyTarget& target, std::span<const std::uint8_t>) {
    switch (kind) {
    case kindCode(DataKind::AllData):
        return StepBuilder(1892352).write(0x000000, 1892352, 320).take();
    case kindCode(DataKind::AllUnits):
        return StepBuilder(473088).write(0x150000, 473088, 320).sort().take();
    case kindCode(DataKind::OneUnit): {
        const int p = target.place;
        if (p < 1 || p > kUnitSlots) return placeOutOfRange("unit slot", p, kUnitSlots);
        const auto up = static_cast<std::uint32_t>(p - 1);
        return StepBuilder(1932)
            .write(0x150000 + 512 * up, 528, 320)
            .write(0x170000 + 256 * up, 264)
            .write(0x180000 + 1024 * up, 1056)
            .sort()
            .take();
    }
    default:
        return noStepsForKind(kind, "VANTREL 768");
    }
}

Result<TransferPlan> dataPlan(std::uint8_t kind, const CopyTarget& target, std::span<const std::uint8_t> file) {
    if (kind >= kindCode(DataKind::AllData) && kind <= kindCode(DataKind::OneUnit)) return unitsPlan(kind, target, file);
    return digiItemPlan(kind, target.element);
}

constexpr std::array<std::uint8_t, 10> kControllers = {18, 19, 20, 21, 22, 23, 24, 29, 30, 31};
constexpr std::array<std::uint8_t, 9> kFileTypes = {18, 19, 20, 21, 22, 23, 29, 30, 31};
constexpr std::array<std::uint8_t, 1> kVantrel768 = {24};
// The projector installation maker's digi 64U layout serves the first seven.
constexpr std::array<std::uint8_t, 7> kProfileTypes = {18, 19, 20, 21, 22, 23, 24};

constexpr std::array kPhaseFlags = {OpFlag::opUpgrTamDigi64Ph1, OpFlag::opUpgrTamDigi64Ph2,
                                    OpFlag::opUpgrTamDigi64Ph3, OpFlag::opUpgrTamDigi64Ph4};
constexpr std::array kVantrelPhaseFlags = {OpFlag::opUpgrVnt768Ph1, OpFlag::opUpgrVnt768Ph2, OpFlag::opUpgrVnt768Ph3,
                                           OpFlag::opUpgrVnt768Ph4};
constexpr std::array kSection3 = {SectorPiece{0x1F0000, 0}};
constexpr std::array kFirmware = {FirmwareRoute{39, {}, FirmwarePath::FourPhases, kSection3}};
// The item lists of every group (the copy has no steps for one program, but `list`
// shows the programs too).
constexpr std::array kPlaces = {PlaceRule{12, PlaceList::Units}, PlaceRule{14, PlaceList::Items},
                                PlaceRule{16, PlaceList::Items}, PlaceRule{18, PlaceList::Items},
                                PlaceRule{20, PlaceList::Items}, PlaceRule{22, PlaceList::Items}};

constexpr std::array kWindows = {
    CopyWindow{"TfrmUpgrLetoltTamDigi64", kFileTypes, OpFlag::opUpgrTamDigi64Data, kPhaseFlags,
               kSlowFlashPhaseTimeoutMs, TitleStyle::DisplayName, kFirmware, kPlaces, ControllerFamily::Digi32U,
               &dataPlan},
    CopyWindow{"TfrmUpgrLetoltVnt768", kVantrel768, OpFlag::opUpgrVnt768Data, kVantrelPhaseFlags,
               kSlowFlashPhaseTimeoutMs, TitleStyle::DisplayName, kFirmware, kPlaces, std::nullopt,
               &unitsPlan},
};

constexpr Family kFamily{
    ControllerFamily::Digi64U,
    "64U",
    kControllers,
    MemoryLayout{kGeometry, kAreas, kItems, &itemPayload},
    kGroups,
    ReadWindow{OpFlag::opTamDig64uAdatOlv, TitleStyle::OperationName, 3, ~std::uint32_t{0x1FF}, jobs::kJobs},
    UnitSlots{kUnitSlots, 3, &unitNamesPlan, true},
    &digiItemNamesPlan,
    kWindows,
    UnitProfileFormat::Digi64U,
    kProfileTypes,
};

} // namespace

const Family& digi64UFamily() { return kFamily; }

} // namespace ctl
