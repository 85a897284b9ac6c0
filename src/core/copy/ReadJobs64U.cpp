// Read jobs of the 64U family (device types 18..24, 29, 30, and 31 which takes the 64U
// copies): 528-byte pages at an address step of 512. The save wizard offers only all
// data and the projector library here, so four jobs cover it.
#include "core/copy/ReadJobFamilies.h"

namespace ctl {
namespace {

using namespace read_table;

// For k = 0..255: the 16-byte name of unit k + 1, then its status byte at 0x91.
constexpr std::array kUnitList = {buffer(0x150000, 16, 1, 512, 17), buffer(0x150091, 1, 17, 512, 17)};
constexpr std::array kAllData = {file(0x000000, 1892352)};
constexpr std::array kAllUnits = {file(0x150000, 473088)};
constexpr std::array kOneUnit = {file(0x150000, 528, 512), file(0x170000, 264, 256), file(0x180000, 1056, 1024)};

constexpr std::array kJobs = {
    ReadJobDefinition{kUnitListJob, 6400, kUnitList, 0, 256, false, true},
    ReadJobDefinition{"OsszesAdatFaljba", 1892352, kAllData},
    ReadJobDefinition{"OszesEgysegFajlba", 473088, kAllUnits},
    ReadJobDefinition{"EgyEgysegFajlba", 1848, kOneUnit, 256},
};

constexpr ReadFamily kFamily{ControllerFamily::Digi64U, OpFlag::opTamDig64uAdatOlv, ReadTitleStyle::OperationName,
                             3, ~std::uint32_t{0x1FF}, kJobs};

} // namespace

const ReadFamily& digi64UReadFamily() { return kFamily; }

} // namespace ctl
