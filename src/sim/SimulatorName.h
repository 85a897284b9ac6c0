// A simulated controller named by one string, as the port name "sim:<name>" carries it:
//
//   <model>[,<option>=<value>]...       e.g.  digi32u   5   kv8,baud=9600,firmware=missing
//
// <model> is an alias or a device-type code (ControllerModels.h). Options:
//   firmware=present|missing   layout=basic|extended   baud=2400|9600 (contact baud)
//   loader=N  manufacturer=N  serial=N  version=MAJOR.MINOR  boot=N (boot block byte 5)
//   produced=YY-MM-DD  released=YY-MM-DD  cts-delay=MICROSECONDS
//   memory=erased|pattern (memory at start, MemorySeed.h; the pattern follows seed=N)
//   name-slot=0..4  name-answer=N  (unit-library controllers: the preset name slot the
//   free-place answer names, and a fixed answer to the name check)
//   wire=modelled|fast   (fast: no wire timing, bytes as fast as the loop turns)
//   seed=N  silent-after=N  flood-after=N  flood-for=MS  drop-at=N  wrong-at=N
//   wrong-probability=P  corrupt-write=N
//   drop-for=MS (the line is away that long, the port stays open; absent: the port
//   fails and reopening restores the line)  drop-mode=reset|keep (the controller resets,
//   or keeps its command state and baud across the drop)
//   (FaultOptions)
// Numbers are decimal or 0x-prefixed hexadecimal.
#pragma once

#include <string>
#include <string_view>

#include "core/common/Result.h"
#include "sim/ControllerModels.h"

namespace ctl::sim {

Result<SimulatorSetup> parseSimulatorName(std::string_view name);
// Applies one option of the list above to `setup`.
Result<void> applySimulatorOption(SimulatorSetup& setup, std::string_view key, std::string_view value);
// The models as a short help text: "digi32u (5)" ...
std::string simulatorModelList();
// The controller settings NAME=VALUE as a short help text (fault options excluded).
std::string simulatorSettingsHelp();

} // namespace ctl::sim
