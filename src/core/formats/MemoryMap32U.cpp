// 32U family (device types 5, 6, 8, 12): paged memory, 264-byte pages at an address
// step of 256 (address = page x 256 + offset).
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
#include "core/formats/MemoryMapFamilies.h"

#include <array>

namespace ctl {
namespace {

using memory_map::bytes;

constexpr MemoryGeometry kGeometry{true, 264, 256};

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

// Programs are always saved together: there is no one-program kind in this family.
constexpr std::array kItems = {
    ItemKind{DataKind::OneUnit, 99},     ItemKind{DataKind::OneShape, 32},  ItemKind{DataKind::OneSequence, 32},
    ItemKind{DataKind::OnePreset, 32},   ItemKind{DataKind::OneRecord, 32},
};

constexpr std::array<std::uint8_t, 4> kDeviceTypes = {5, 6, 8, 12};

PayloadPart name(std::uint32_t firstNamePage, std::uint32_t n) {
    return bytes(at(firstNamePage, 16 * (n - 1)), 16);
}
PayloadPart entry(std::uint32_t listOffset, std::uint32_t n) {
    return bytes(at(kEntryPage, listOffset + 2 * (n - 1)), 2);
}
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

constexpr FamilyLayout kLayout{ControllerFamily::Digi32U, "32U", kDeviceTypes, kGeometry,
                               kAreas, kItems, &itemPayload};

} // namespace

const FamilyLayout& digi32ULayout() { return kLayout; }

} // namespace ctl
