// The commands of the unit-library controllers (device types 1, 2, 7): the free-place
// and name check, the classic profile download and the firmware download.
//
//   05         alone: the free-place answer (bits 0 and 1: a free effect name and a free
//              place; upper four bits 3, 6, 9 or C: the preset name slot 1 to 4);
//              after its guards: firmware section 1, whose check the controller keeps
//   04         the check of section 1 once one arrived in this contact (else the boot
//              block)
//   06         the profile name, 10 bytes, each answered; the answer to the last says
//              whether a profile of the name is stored (above 98) or not (up to 98)
//   07 08 09   manufacturer, parameters, channel names: every byte answered
//   0C         the preset records
//   0E         after its guards: the rest of the firmware, which installs it
#pragma once

#include "sim/ControllerCommands.h"

namespace ctl::sim {

void addUnitLibraryCommands(CommandTable& table);

} // namespace ctl::sim
