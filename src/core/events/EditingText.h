// Small text rules shared by the event editor's dialogs: blank names and the dashes an
// empty row shows.
#pragma once

#include "core/projector/ProfileTextCoding.h" // firstCharacters

#include <string>
#include <string_view>

namespace ctl {

// What an empty day-program slot, week or month row shows.
inline constexpr std::string_view kEmptyRowText = "----------------";
// What the special program shows when it names no day program.
inline constexpr std::string_view kEmptySpecialStepText = "---------------";

// True when the name holds nothing but spaces and NUL bytes.
bool isBlankName(std::string_view name);

} // namespace ctl
