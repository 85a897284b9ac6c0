// Read job of the QZ1 family (device types 25, 27, 28, 32): the whole memory, 2048
// pages of 528 bytes.
#include "core/copy/ReadJobFamilies.h"

namespace ctl {
namespace {

constexpr std::array kAllData = {read_table::file(0x000000, 1081344)};
constexpr std::array kJobs = {ReadJobDefinition{"OsszesAdatFaljba", 1081344, kAllData}};

constexpr ReadFamily kFamily{ControllerFamily::Qz1, OpFlag::opQz1AdatOlv, ReadTitleStyle::OperationName,
                             3, ~std::uint32_t{0x1FF}, kJobs};

} // namespace

const ReadFamily& qz1ReadFamily() { return kFamily; }

} // namespace ctl
