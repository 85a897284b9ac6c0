// What the Halcyra 8 and Dorvik 12 share in their linear 256 KiB memories: the records
// (12 record blocks of 8192 bytes and the 20 bytes after them from 0x020000, 2 bytes
// per record at 0x03A000) in the data files, the read jobs and the copy steps, and the
// three one-byte-per-program tables at 0x012000, 0x012020 and 0x012040.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/common/Result.h"
#include "core/families/MemoryMap.h"
#include "core/families/ReadJobs.h"
#include "core/families/StepBuilder.h"

namespace ctl {

namespace linear_records {
inline constexpr int kCount = 12;
inline constexpr std::array kAllPayload = {memory_map::bytes(0x20000, 12 * 8192 + 20), memory_map::bytes(0x3A000, 24)};
std::vector<PayloadPart> onePayload(int n);

inline constexpr std::array kAllPhases = {read_table::file(0x020000, 98324), read_table::file(0x03A000, 24)};
inline constexpr std::array kOnePhases = {read_table::file(0x020000, 8192, 8192), read_table::load(0x03A000),
                                          read_table::file(0x03A000, 2, 2)};
inline constexpr ReadJobDefinition kAllJob{"OsszesRecordFajlba", 98348, kAllPhases};
inline constexpr ReadJobDefinition kOneJob{"EgyRecordFajlba", 8193, kOnePhases, kCount};

// Kinds 21 (all records) and 22 (record p, 1..12).
Result<TransferPlan> copyPlan(std::uint8_t kind, int p);
} // namespace linear_records

// read 0x012000; B[p - 1], B[p + 31], B[p + 63] <- F; write 0x012000 <- B.
void programTables(StepBuilder& s, std::uint32_t p);

} // namespace ctl
