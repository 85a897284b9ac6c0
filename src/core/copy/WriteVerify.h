// Verify after write: the ranges a data copy wrote are read back with the read engine
// (one read phase per range) and compared with what was sent; the first difference is
// reported with its address.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/families/MemoryMap.h"
#include "core/families/ReadJobs.h"
#include "core/copy/TransferEngine.h"

namespace ctl {

// The read job that reads every range back, in order.
ReadJob verifyReadJob(const ReadWindow& window, std::span<const WrittenRange> ranges);

struct VerifyDifference {
    std::string where; // "address 0x040712" or "page 0x407, offset 258"
    std::uint8_t written = 0;
    std::uint8_t found = 0;
};

// Compares the job's file bytes with the ranges; nothing when all agree. A short read
// counts as a difference at the first byte missing.
std::optional<VerifyDifference> firstDifference(const MemoryGeometry& memory, std::span<const WrittenRange> ranges,
                                                std::span<const std::uint8_t> readBack);

} // namespace ctl
