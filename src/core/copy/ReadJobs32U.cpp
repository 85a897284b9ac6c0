// Read jobs of the 32U family (device types 5, 6, 8, 12): paged memory, 264-byte pages
// at an address step of 256. A load reads offset 0 of a page before a read that starts
// inside a page not read just before.
#include "core/copy/ReadJobFamilies.h"

#include <array>

namespace ctl {
namespace {

using namespace read_table;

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
    ReadJobDefinition{kUnitListJob, 2475, kUnitList, 0, 99, false, true},
    ReadJobDefinition{"OsszesAdatFaljba", 518760, kAllData},
    ReadJobDefinition{"OszesEgysegFajlba", 209088, kAllUnits},
    ReadJobDefinition{"EgyEgysegFajlba", 2112, kOneUnit, 99},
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

constexpr ReadFamily kFamily{ControllerFamily::Digi32U, OpFlag::opTamDig32uAdatOlv, ReadTitleStyle::OperationName,
                             3, ~std::uint32_t{0xFF}, kJobs};

} // namespace

const ReadFamily& digi32UReadFamily() { return kFamily; }

} // namespace ctl
