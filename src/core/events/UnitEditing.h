// Editing rules of the unit and channel settings dialog, on the working model's unit.
#pragma once

#include "core/events/ShowModel.h"

#include <array>
#include <string>
#include <vector>

namespace ctl {

enum class UnitRole { Dimmer, Speed, Lamp, Cyan, Magenta, Yellow };

int& roleChannel(ShowUnit& unit, UnitRole role);
int roleChannel(const ShowUnit& unit, UnitRole role);

// The role channel as the editor uses it: a channel above the channel count is treated
// as none (0), while the model keeps the stored value until the user picks another.
int effectiveRoleChannel(const ShowUnit& unit, UnitRole role);

// Items of every role list: "-" (index 0), then " 1 - <name>" .. "32 - <name>" for the
// channels 1 to the channel count. The selected index of a role list is its channel.
std::vector<std::string> roleListItems(const ShowUnit& unit);

// Leaving the channel count: the count (kept within 1..32) is taken, and the dimmer,
// speed and lamp channels above it become none. The colour channels stay as they are.
void setChannelCount(ShowUnit& unit, int count);

// Leaving a name edit: all 32 edit texts, each cut to 8 characters, become the names.
void setChannelNames(ShowUnit& unit, const std::array<std::string, kShowMaxChannels>& texts);

} // namespace ctl
