// Steps the Halcyra 8 and Dorvik 12 windows share: their records and the three
// one-byte-per-program tables at 0x012000.
#pragma once

#include <cstdint>

#include "core/common/Result.h"
#include "core/copy/StepBuilder.h"

namespace ctl {

// read 0x012000; B[p - 1], B[p + 31], B[p + 63] <- F; write 0x012000 <- B.
void programTables(StepBuilder& s, std::uint32_t p);
// Kinds 21 (all records) and 22 (record p, 1..12).
Result<TransferPlan> linearRecordPlan(std::uint8_t kind, int p);

} // namespace ctl
