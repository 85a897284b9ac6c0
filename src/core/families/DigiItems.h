// What the 32U and 64U families share: the shapes, programs, sequences, presets and
// records, which both keep at the same addresses (the status page 0x040700, the entry
// page 0x040800, the name pages from 0x044600): the copy steps of kinds 13 to 22 but
// 16, and the copy's information read of one group's items ("EsemenyLetezesNevek": the
// status bytes of every group into B[0..159], the group's 32 names from B[256]).
#pragma once

#include <cstdint>

#include "core/common/Result.h"
#include "core/families/TransferPlan.h"

namespace ctl {

inline constexpr int kDigiItemCount = 32;

// The copy of an item kind, element 1..32 for the one-item kinds; an error for the
// kinds this table has no row for and for an element out of range.
Result<TransferPlan> digiItemPlan(std::uint8_t kind, int element);
// The information read for the place page of a one-item kind (14, 16, 18, 20, 22).
TransferPlan digiItemNamesPlan(std::uint8_t oneItemKind);

} // namespace ctl
