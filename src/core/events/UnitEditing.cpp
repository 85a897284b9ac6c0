/*
 * Reads and edits the channel assignments of one unit, where channels count from 1 and 0 means
 * none. The role lookup returns a reference into the unit, so the same function serves reading and
 * writing. Lowering the channel count clears some roles for good, while the effective lookup only
 * hides a channel that is out of range.
 */
#include "core/events/UnitEditing.h"

#include "core/events/EditingText.h"

#include <algorithm>

namespace ctl {

int& roleChannel(ShowUnit& unit, UnitRole role) {
    switch (role) {
    case UnitRole::Dimmer: return unit.dimmerChannel;
    case UnitRole::Speed: return unit.speedChannel;
    case UnitRole::Lamp: return unit.lampChannel;
    case UnitRole::Cyan: return unit.cyanChannel;
    case UnitRole::Magenta: return unit.magentaChannel;
    case UnitRole::Yellow: return unit.yellowChannel;
    }
    return unit.dimmerChannel;
}

// The cast only reuses the switch above; the value is returned as a copy and the unit is not
// written.
int roleChannel(const ShowUnit& unit, UnitRole role) { return roleChannel(const_cast<ShowUnit&>(unit), role); }

int effectiveRoleChannel(const ShowUnit& unit, UnitRole role) {
    const int channel = roleChannel(unit, role);
    return channel >= 1 && channel <= unit.channelCount ? channel : 0;
}

std::vector<std::string> roleListItems(const ShowUnit& unit) {
    std::vector<std::string> items{"-"};
    // Names are stored from 0, so channel 9 becomes " 9 - " plus channelNames[8].
    for (int k = 1; k <= unit.channelCount && k <= kShowMaxChannels; ++k) {
        items.push_back((k < 10 ? " " : "") + std::to_string(k) + " - " + unit.channelNames[k - 1]);
    }
    return items;
}

void setChannelCount(ShowUnit& unit, int count) {
    // Clamped first, because the roles are compared with the count actually stored: with 8
    // channels, a dimmer on 12 becomes 0.
    unit.channelCount = std::clamp(count, 1, kShowMaxChannels);
    for (UnitRole role : {UnitRole::Dimmer, UnitRole::Speed, UnitRole::Lamp}) {
        if (roleChannel(unit, role) > unit.channelCount) roleChannel(unit, role) = 0;
    }
}

void setChannelNames(ShowUnit& unit, const std::array<std::string, kShowMaxChannels>& texts) {
    for (int c = 0; c < kShowMaxChannels; ++c) unit.channelNames[c] = firstCharacters(texts[c], kChannelNameWidth);
}

} // namespace ctl
