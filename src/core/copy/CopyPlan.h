// Chooses what a copy runs for an accepted file on the connected controller: the
// window's data steps, or its firmware route (the four phases, from phase 3 when the
// controller's firmware is usable and its loader code matches the image; the re-entry
// path when it does not match; one phase; the whole file; the unit-library download).
#pragma once

#include <cstdint>
#include <span>

#include "core/common/Result.h"
#include "core/copy/FileAcceptance.h"
#include "core/families/TransferPlan.h"
#include "core/link/Identity.h"

namespace ctl {

struct CopyPlan {
    TransferPlan plan;
    bool reentry = false; // restart into the loader instead; nothing of the file is sent
};

Result<CopyPlan> planCopy(const AcceptedFile& file, std::span<const std::uint8_t> bytes, const Identity& identity,
                          const CopyTarget& target, int configuredBaud);

} // namespace ctl
