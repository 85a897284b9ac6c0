// The payload a data file's header announces: the memory ranges its device type's
// family holds for its kind. Errors name the file and the offending header offset.
#pragma once

#include "core/common/Result.h"
#include "core/families/MemoryMap.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ctl {

// The parts for `kind` and `deviceType` (item `n` for one-item kinds, 1..count). A kind
// outside the kind table or that the family does not have gives an error at offset 16,
// a device type of no family one at offset 17, an item outside the family's range an
// error naming the range.
Result<std::vector<PayloadPart>> dataFilePayload(std::uint8_t kind, std::uint8_t deviceType, int n,
                                                 std::string_view fileName);

// The payload size in bytes; every item of a one-item kind has the same size.
Result<std::size_t> expectedPayloadSize(std::uint8_t kind, std::uint8_t deviceType, std::string_view fileName);

} // namespace ctl
