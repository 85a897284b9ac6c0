// The steps the 32U and 64U windows share: the shapes, programs, sequences, presets and
// records (kinds 13 to 22 but 16), which both families keep at the same addresses.
#pragma once

#include <cstdint>

#include "core/common/Result.h"
#include "core/copy/TransferPlan.h"

namespace ctl {

inline constexpr int kDigiItemCount = 32;

// The plan of an item kind, element 1..32 for the one-item kinds; an error for the
// kinds this table has no row for and for an element out of range.
Result<TransferPlan> digiItemPlan(std::uint8_t kind, int element);
// "There are no steps for this kind" errors, shared by every family table.
Error noStepsForKind(std::uint8_t kind, std::string_view window);
Error placeOutOfRange(std::string_view what, int value, int last);

} // namespace ctl
