// Read jobs of the Halcyra 8 (device type 17): linear memory. Programs 1..32, presets
// 1..32, records 1..12. Its window's title carries no device name.
#include "core/copy/ReadJobFamilies.h"

namespace ctl {
namespace {

using namespace read_table;

constexpr std::array kAllData = {file(0x000000, 262144)};
// 32 blocks of 1024 bytes plus the 32 single bytes at 0x008000 make 32800; three tables of 32
// bytes at 0x012000 make 96.
constexpr std::array kAllPrograms = {file(0x000000, 32800), file(0x012000, 96)};
// The last argument is the step per program: program 2 reads from 0x000400, 0x008001, 0x012001,
// 0x012021 and 0x012041, in all 1024 + 4 = 1028 bytes.
constexpr std::array kOneProgram = {file(0x000000, 1024, 1024), load(0x008000), file(0x008000, 1, 1),
                                    load(0x012000), file(0x012000, 1, 1), file(0x012020, 1, 1),
                                    file(0x012040, 1, 1)};
// 32 presets of 8 bytes, then one byte each: 256 + 32 = 288.
constexpr std::array kAllPresets = {file(0x009000, 256), load(0x008020), file(0x008020, 32)};
constexpr std::array kOnePreset = {file(0x009000, 8, 8), load(0x008020), file(0x008020, 1, 1)};

// For the jobs spelled out here the byte count is the sum of the file() reads; load() adds
// nothing, so one preset is 8 + 1 = 9.
constexpr std::array kJobs = {
    ReadJobDefinition{"OsszesAdatFaljba", 262144, kAllData},
    ReadJobDefinition{"OsszesProgramFajlba", 32896, kAllPrograms},
    ReadJobDefinition{"EgyProgramFajlba", 1028, kOneProgram, 32},
    linear_record_jobs::kAllJob,
    linear_record_jobs::kOneJob,
    ReadJobDefinition{"OsszesPresetFajlba", 288, kAllPresets},
    ReadJobDefinition{"EgyPresetFajlba", 9, kOnePreset, 32},
};

constexpr ReadFamily kFamily{ControllerFamily::Halcyra8, OpFlag::opHalc8AdatOlv, ReadTitleStyle::Plain,
                             3, kLinearLoadMask, kJobs};

} // namespace

const ReadFamily& halcyra8ReadFamily() { return kFamily; }

} // namespace ctl
