// Read jobs of the KV family (device types 3, 9): 16-bit addresses. Every job begins
// with the information phase (09, 254 answers); a phase's byte count here includes its
// command and address bytes, so the progress total counts them too.
#include "core/copy/ReadJobFamilies.h"

namespace ctl {
namespace {

using namespace read_table;

constexpr std::array kAllData = {kInformation, file(0x0000, 32768)};
constexpr std::array kOneProgram = {kInformation, file(0x0000, 1024, 1024)};

// All data and all programs are the same bytes.
constexpr std::array kJobs = {
    ReadJobDefinition{"OsszesAdatFaljba", 33026, kAllData},
    ReadJobDefinition{"OsszesProgramFajlba", 33026, kAllData},
    ReadJobDefinition{"EgyProgramFajlba", 1282, kOneProgram, 32},
};

constexpr ReadFamily kFamily{ControllerFamily::Kv, OpFlag::opKv8AdatOlv, ReadTitleStyle::OperationName,
                             2, kLinearLoadMask, kJobs};

} // namespace

const ReadFamily& kvReadFamily() { return kFamily; }

} // namespace ctl
