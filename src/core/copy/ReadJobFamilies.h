// The read families, one source file each (ReadJobs<Family>.cpp); reached through
// readFamily() and readFamilyOfDeviceType().
#pragma once

#include <array>

#include "core/copy/ReadJob.h"

namespace ctl {

const ReadFamily& digi32UReadFamily();
const ReadFamily& digi64UReadFamily();
const ReadFamily& qz1ReadFamily();
const ReadFamily& halcyra8ReadFamily();
const ReadFamily& dorvik12ReadFamily();
const ReadFamily& kvReadFamily();

// The record jobs the linear 256 KiB families (Halcyra 8, Dorvik 12) share: 12 record
// blocks of 8192 bytes and the 20 bytes after them from 20000, and 2 bytes per record
// at 3A000.
namespace linear_record_jobs {
inline constexpr std::array kAll = {read_table::file(0x020000, 98324), read_table::file(0x03A000, 24)};
inline constexpr std::array kOne = {read_table::file(0x020000, 8192, 8192), read_table::load(0x03A000),
                                    read_table::file(0x03A000, 2, 2)};
inline constexpr ReadJobDefinition kAllJob{"OsszesRecordFajlba", 98348, kAll};
inline constexpr ReadJobDefinition kOneJob{"EgyRecordFajlba", 8193, kOne, 12};
} // namespace linear_record_jobs

// Linear memories: a load reads the address itself.
inline constexpr std::uint32_t kLinearLoadMask = ~std::uint32_t{0};

} // namespace ctl
