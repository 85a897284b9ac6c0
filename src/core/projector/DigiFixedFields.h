// The fixed fields the two digi layouts (32U and 64U) keep at the same offsets after the
// header: the role flags and role bytes (466-472), the blackout, strobe and lamp values
// (473-479) and the sliders from 480, followed by the reset bytes. The layouts differ
// only in how many sliders there are, and so where reset lies, in the width of their
// channel bytes, and in the 64U's flag for blackout on all channels.
#pragma once

#include "core/projector/LayoutFields.h"
#include "core/projector/ProjectorProfile.h"

#include <cstddef>
#include <cstdint>

namespace ctl {

struct DigiFixedFieldsShape {
    std::size_t sliderCount;      // 16 (32U) or 32 (64U)
    std::size_t resetOffset;      // the byte after the sliders; its active value follows
    std::uint8_t blackoutAllFlag; // role flag of blackout on all channels; 0: the layout has none
};

void writeDigiFixedFields(LayoutFieldWriter& out, const ProjectorProfile& p, const DigiFixedFieldsShape& shape,
                          std::uint8_t channelMask);

// Reads the roles (replacing the profile's), then the values and channels that follow
// them. `readStrobe` false leaves the profile's strobe as it is.
void readDigiFixedFields(LayoutFieldReader& in, ProjectorProfile& p, const DigiFixedFieldsShape& shape,
                         std::uint8_t channelMask, bool readStrobe);

} // namespace ctl
