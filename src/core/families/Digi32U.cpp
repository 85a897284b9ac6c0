// The 32U family (Tamrode digi 32U, RX-256/32, Corvana digi 32U, Selvin: device types 5,
// 6, 8, 12): paged memory of 264-byte pages at an address step of 256 (address = page x
// 256 + offset).
//
//   000-3E6 program step pages       3E7-406 program header pages (program n: 3E6 + n)
//   407 status page: bytes 0-31 shapes, 32-63 programs, 64-95 sequences, 96-127
//       presets, 128-159 records; 128 or more = the item exists, status - 127 = steps
//   408 entry page: 2 bytes per item: 0-63 shapes, 64-127 programs, 128-191
//       sequences, 192-255 presets
//   409-428 shapes (n: 408 + n)      429-42C sequence records, 32 bytes each
//   430-433 preset records, 32 bytes each
//   446-44F name pages, 16 names of 16 bytes per page: shapes 446, programs 448,
//       sequences 44A, presets 44C, records 44E (name n at base + 16 (n - 1))
//   480-5A8 unit data part 3 (unit n: 47D + 3n .. 47F + 3n)
//   5A9-5C8 preset pages (n: 5A8 + n)   5C9-5E8 record pages (n: 5C8 + n)
//   5F1-653 unit header pages (unit n: 5F0 + n; name 0-15, status at 0x91, bit 0 = free)
//   654-7DF unit data part 2 (unit n: 650 + 4n .. 653 + 4n)
//
// Programs are always saved together: there is no one-program kind in this family.
// Firmware: four phases, section 3 in three sector writes, 4000 ms per byte.
#include <array>

#include "core/families/DigiItems.h"
#include "core/families/FamilyDefinitions.h"
#include "core/families/StepBuilder.h"

namespace ctl {
namespace {

using memory_map::bytes;

// ---- Memory and data files ----

constexpr MemoryGeometry kGeometry{true, 264, 256, 264, 256};

constexpr PayloadPart pages(std::uint32_t first, std::uint32_t last) {
    return memory_map::pages(kGeometry, first, last);
}
constexpr PayloadPart page(std::uint32_t p) { return pages(p, p); }
constexpr std::uint32_t at(std::uint32_t p, std::uint32_t offset) { return p * 256 + offset; }

constexpr std::uint32_t kStatusPage = 0x407;
constexpr std::uint32_t kEntryPage = 0x408;
// Offsets of each item list in the status and entry pages.
constexpr std::uint32_t kShapeStatus = 0, kSequenceStatus = 64, kPresetStatus = 96, kRecordStatus = 128;
constexpr std::uint32_t kShapeEntries = 0, kSequenceEntries = 128, kPresetEntries = 192;
constexpr std::uint32_t kSequenceRecords = at(0x429, 0), kPresetRecords = at(0x430, 0);
constexpr std::uint32_t kShapeNames = 0x446, kProgramNames = 0x448, kSequenceNames = 0x44A,
                        kPresetNames = 0x44C, kRecordNames = 0x44E;

constexpr PayloadPart statusBytes(std::uint32_t offset) { return bytes(at(kStatusPage, offset), 32); }
constexpr PayloadPart entryBytes(std::uint32_t offset) { return bytes(at(kEntryPage, offset), 64); }
constexpr PayloadPart namePages(std::uint32_t first) { return pages(first, first + 1); }

constexpr std::array kAllData = {pages(0x000, 0x42C), pages(0x430, 0x44F), pages(0x480, 0x7DF)};
constexpr std::array kAllUnits = {pages(0x5F1, 0x653), pages(0x654, 0x7DF), pages(0x480, 0x5A8)};
constexpr std::array kAllShapes = {statusBytes(kShapeStatus), entryBytes(kShapeEntries),
                                   pages(0x409, 0x428), namePages(kShapeNames)};
constexpr std::array kAllPrograms = {pages(0x000, 0x408), namePages(kProgramNames)};
constexpr std::array kAllSequences = {statusBytes(kSequenceStatus), entryBytes(kSequenceEntries),
                                      pages(0x429, 0x42C), namePages(kSequenceNames)};
constexpr std::array kAllPresets = {statusBytes(kPresetStatus), entryBytes(kPresetEntries),
                                    pages(0x430, 0x433), pages(0x5A9, 0x5C8), namePages(kPresetNames)};
constexpr std::array kAllRecords = {statusBytes(kRecordStatus), pages(0x5C9, 0x5E8), namePages(kRecordNames)};

constexpr std::array kAreas = {
    AreaPayload{DataKind::AllData, kAllData},           AreaPayload{DataKind::AllUnits, kAllUnits},
    AreaPayload{DataKind::AllShapes, kAllShapes},       AreaPayload{DataKind::AllPrograms, kAllPrograms},
    AreaPayload{DataKind::AllSequences, kAllSequences}, AreaPayload{DataKind::AllPresets, kAllPresets},
    AreaPayload{DataKind::AllRecords, kAllRecords},
};

constexpr int kUnitSlots = 99;

constexpr std::array kItems = {
    ItemKind{DataKind::OneUnit, kUnitSlots}, ItemKind{DataKind::OneShape, 32}, ItemKind{DataKind::OneSequence, 32},
    ItemKind{DataKind::OnePreset, 32},       ItemKind{DataKind::OneRecord, 32},
};

PayloadPart name(std::uint32_t firstNamePage, std::uint32_t n) { return bytes(at(firstNamePage, 16 * (n - 1)), 16); }
PayloadPart entry(std::uint32_t listOffset, std::uint32_t n) { return bytes(at(kEntryPage, listOffset + 2 * (n - 1)), 2); }
PayloadPart stepCount(std::uint32_t listOffset, std::uint32_t n) {
    return {PayloadSource::StepCountByte, at(kStatusPage, listOffset + (n - 1)), 1};
}

std::vector<PayloadPart> itemPayload(DataKind kind, int item) {
    const auto n = static_cast<std::uint32_t>(item);
    switch (kind) {
    case DataKind::OneUnit:
        return {page(0x5F0 + n), pages(0x650 + 4 * n, 0x653 + 4 * n), pages(0x47D + 3 * n, 0x47F + 3 * n)};
    case DataKind::OneShape:
        return {entry(kShapeEntries, n), page(0x408 + n), name(kShapeNames, n)};
    case DataKind::OneSequence:
        return {stepCount(kSequenceStatus, n), entry(kSequenceEntries, n),
                bytes(kSequenceRecords + 32 * (n - 1), 32), name(kSequenceNames, n)};
    case DataKind::OnePreset:
        return {entry(kPresetEntries, n), bytes(kPresetRecords + 32 * (n - 1), 32), page(0x5A8 + n),
                name(kPresetNames, n)};
    case DataKind::OneRecord:
        return {stepCount(kRecordStatus, n), page(0x5C8 + n), name(kRecordNames, n)};
    default:
        return {};
    }
}

// ---- Saving: groups and read jobs ----

using enum SaveGroup;
constexpr std::array kGroups = {
    GroupOffer{AllData, ItemListSource::None},      GroupOffer{Units, ItemListSource::UnitList},
    GroupOffer{Shapes, ItemListSource::ItemList},   GroupOffer{Programs, ItemListSource::ItemList, false},
    GroupOffer{Sequences, ItemListSource::ItemList}, GroupOffer{Presets, ItemListSource::ItemList},
    GroupOffer{Records, ItemListSource::ItemList},
};

namespace jobs {
using namespace read_table;

// A load reads offset 0 of a page before a read that starts inside a page not read
// just before.
// Item list of a group: 160 status bytes, then the group's two name pages (n = group).
constexpr std::array kItemList = {buffer(0x040700, 160, 1), buffer(0x044600, 520, 257, 0, 0, 0x200)};
// For k = 0..98: the 16-byte name of unit k + 1, then its status byte at 0x91.
constexpr std::array kUnitList = {buffer(0x05F100, 16, 1, 256, 17), buffer(0x05F191, 1, 17, 256, 17)};

constexpr std::array kAllData = {file(0x000000, 282216), file(0x043000, 8448), file(0x048000, 228096)};
constexpr std::array kAllUnits = {file(0x05F100, 26136), file(0x065400, 104544), file(0x048000, 78408)};
// Unit n: 05F100 + 256 (n - 1), 065000 + 1024 n, 047D00 + 768 n.
constexpr std::array kOneUnit = {file(0x05F100, 264, 256), file(0x065400, 1056, 1024), file(0x048000, 792, 768)};
constexpr std::array kAllShapes = {file(0x040700, 32), file(0x040800, 64), file(0x040900, 8448), file(0x044600, 528)};
constexpr std::array kOneShape = {load(0x040800), file(0x040800, 2, 2), file(0x040900, 264, 256),
                                  load(0x044600, 16), file(0x044600, 16, 16)};
constexpr std::array kAllPrograms = {file(0x000000, 272712), file(0x044800, 528)};
constexpr std::array kAllSequences = {load(0x040700), file(0x040740, 32), load(0x040800), file(0x040880, 64),
                                      file(0x042900, 1056), file(0x044A00, 528)};
constexpr std::array kOneSequence = {load(0x040800), file(0x040880, 2, 2), load(0x042900, 32),
                                     file(0x042900, 32, 32), load(0x044A00, 16), file(0x044A00, 16, 16)};
constexpr std::array kAllPresets = {load(0x040700), file(0x040760, 32), load(0x040800), file(0x0408C0, 64),
                                    file(0x043000, 1056), file(0x05A900, 8448), file(0x044C00, 528)};
constexpr std::array kOnePreset = {load(0x040800), file(0x0408C0, 2, 2), load(0x043000, 32),
                                   file(0x043000, 32, 32), file(0x05A900, 264, 256), load(0x044C00, 16),
                                   file(0x044C00, 16, 16)};
constexpr std::array kAllRecords = {load(0x040700), file(0x040780, 32), file(0x05C900, 8448), file(0x044E00, 528)};
constexpr std::array kOneRecord = {file(0x05C900, 264, 256), load(0x044E00, 16), file(0x044E00, 16, 16)};

constexpr std::array kJobs = {
    ReadJobDefinition{kItemListJob, 688, kItemList, 5, 1, false, true},
    ReadJobDefinition{kUnitListJob, 2475, kUnitList, 0, kUnitSlots, false, true},
    ReadJobDefinition{"OsszesAdatFaljba", 518760, kAllData},
    ReadJobDefinition{"OszesEgysegFajlba", 209088, kAllUnits},
    ReadJobDefinition{"EgyEgysegFajlba", 2112, kOneUnit, kUnitSlots},
    ReadJobDefinition{"OsszesShapeFajlba", 9072, kAllShapes},
    ReadJobDefinition{"EgyShapeFaljba", 284, kOneShape, 32},
    ReadJobDefinition{"OsszesProgramFajlba", 273240, kAllPrograms},
    ReadJobDefinition{"OsszesSequenceFajlba", 1682, kAllSequences},
    ReadJobDefinition{"EgySequenceFajlba", 71, kOneSequence, 32, 1, true},
    ReadJobDefinition{"OsszesPresetFajlba", 10191, kAllPresets},
    ReadJobDefinition{"EgyPresetFajlba", 338, kOnePreset, 32},
    ReadJobDefinition{"OsszesRecordFajlba", 9021, kAllRecords},
    ReadJobDefinition{"EgyRecordFajlba", 290, kOneRecord, 32, 1, true},
};
} // namespace jobs

// ---- Copying to the controller ----

// The copy's read of the unit list: per unit, its 16 name bytes and its status byte
// (17 bytes of B a unit, the name first).
TransferPlan unitNamesPlan() {
    TransferPlan plan;
    plan.jobName = kUnitListJob;
    plan.total = 2673;
    for (std::uint32_t u = 0; u < kUnitSlots; ++u) {
        plan.steps.push_back(byteRead(0x05F100 + 256 * u, 16, 17 * u));
        plan.steps.push_back(byteRead(0x05F191 + 256 * u, 1, 17 * u + 16));
    }
    return plan;
}

Result<TransferPlan> dataPlan(std::uint8_t kind, const CopyTarget& target, std::span<const std::uint8_t>) {
    switch (kind) {
    case kindCode(DataKind::AllData):
        return StepBuilder(518760).write(0x000000, 282216, 320).write(0x043000, 8448).write(0x048000, 228096).take();
    case kindCode(DataKind::AllUnits):
        return StepBuilder(209088).write(0x05F100, 26136, 320).write(0x065400, 104544).write(0x048000, 78408).take();
    case kindCode(DataKind::OneUnit): {
        const int p = target.place;
        if (p < 1 || p > kUnitSlots) return placeOutOfRange("unit slot", p, kUnitSlots);
        const auto up = static_cast<std::uint32_t>(p - 1);
        return StepBuilder(2112)
            .write(0x05F100 + 256 * up, 264, 320)
            .write(0x065400 + 1024 * up, 1056)
            .write(0x048000 + 768 * up, 792)
            .sort()
            .take();
    }
    default:
        return digiItemPlan(kind, target.element);
    }
}

constexpr std::array<std::uint8_t, 4> kTypes = {5, 6, 8, 12};
constexpr std::array kPhaseFlags = {OpFlag::opUpgrTamDigiPh1, OpFlag::opUpgrTamDigiPh2, OpFlag::opUpgrTamDigiPh3,
                                    OpFlag::opUpgrTamDigiPh4};
// Phase 4 writes section 3 to pages 0x450..0x47F, 0x42D..0x42F and 0x435..0x445.
constexpr std::array kSection3 = {SectorPiece{0x045000, 12672}, SectorPiece{0x042D00, 792},
                                  SectorPiece{0x043500, 4488}};
constexpr std::array kFirmware = {FirmwareRoute{39, {}, FirmwarePath::FourPhases, kSection3}};
// The item lists of every group (the copy has no steps for one program, but `list`
// shows the programs too).
constexpr std::array kPlaces = {PlaceRule{12, PlaceList::Units}, PlaceRule{14, PlaceList::Items},
                                PlaceRule{16, PlaceList::Items}, PlaceRule{18, PlaceList::Items},
                                PlaceRule{20, PlaceList::Items}, PlaceRule{22, PlaceList::Items}};

constexpr std::array kWindows = {CopyWindow{"TfrmUpgrLetoltTamDigi", kTypes, OpFlag::opUpgrTamDigiData, kPhaseFlags,
                                            kDigi32UPhaseTimeoutMs, TitleStyle::DisplayName, kFirmware, kPlaces,
                                            std::nullopt, &dataPlan}};

// A resumed read re-reads the status and entry pages it kept (the item lists).
constexpr std::array kIndexPages = {IndexArea{ReadPhaseKind::Memory, at(kStatusPage, 0), 264},
                                    IndexArea{ReadPhaseKind::Memory, at(kEntryPage, 0), 264}};

constexpr Family kFamily{
    ControllerFamily::Digi32U,
    "32U",
    kTypes,
    MemoryLayout{kGeometry, kAreas, kItems, &itemPayload},
    kGroups,
    ReadWindow{OpFlag::opTamDig32uAdatOlv, TitleStyle::OperationName, 3, ~std::uint32_t{0xFF}, jobs::kJobs},
    UnitSlots{kUnitSlots, 2, &unitNamesPlan, false},
    &digiItemNamesPlan,
    kWindows,
    UnitProfileFormat::Digi32U,
    kTypes,
    {},
    RestartRule{0, kIndexPages},
};

} // namespace

const Family& digi32UFamily() { return kFamily; }

} // namespace ctl
