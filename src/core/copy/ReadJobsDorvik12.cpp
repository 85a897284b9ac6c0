// Read jobs of the Dorvik 12 (device type 4): linear memory. Programs 1..32 (2304-byte
// blocks, then one byte each at 12000, 12020, 12040), records 1..12 as on the Halcyra 8.
#include "core/copy/ReadJobFamilies.h"

namespace ctl {
namespace {

using namespace read_table;

constexpr std::array kAllData = {file(0x000000, 262144)};
constexpr std::array kAllPrograms = {file(0x000000, 73824)};
constexpr std::array kOneProgram = {file(0x000000, 2304, 2304), load(0x012000), file(0x012000, 1, 1),
                                    file(0x012020, 1, 1), file(0x012040, 1, 1)};

constexpr std::array kJobs = {
    ReadJobDefinition{"OsszesAdatFaljba", 262144, kAllData},
    ReadJobDefinition{"OsszesProgramFajlba", 73824, kAllPrograms},
    ReadJobDefinition{"EgyProgramFajlba", 2307, kOneProgram, 32},
    linear_record_jobs::kAllJob,
    linear_record_jobs::kOneJob,
};

constexpr ReadFamily kFamily{ControllerFamily::Dorvik12, OpFlag::opDorv12AdatOlv, ReadTitleStyle::DisplayName,
                             3, kLinearLoadMask, kJobs};

} // namespace

const ReadFamily& dorvik12ReadFamily() { return kFamily; }

} // namespace ctl
