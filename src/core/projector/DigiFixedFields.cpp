/*
 * Converts the block of roles, special values, sliders and reset between a profile and the bytes
 * of a digi layout. The shape passed in carries what differs between the layouts, and one table of
 * roles drives both directions, so writer and reader agree on offsets and flag bits. Role bytes
 * depend on a shared flag byte to tell whether they count, while strobe, lamp, reset and slider
 * bytes carry their own mark. When reading, the roles must be in the profile before the blackout
 * values, which are kept only if a blackout channel is set.
 */
#include "core/projector/DigiFixedFields.h"

#include <algorithm>
#include <vector>

namespace ctl {
namespace {

constexpr std::size_t kRoleFlagsOffset = 466;
constexpr std::size_t kBlackoutOpenOffset = 473;
constexpr std::size_t kBlackoutClosedOffset = 474;
constexpr std::size_t kStrobeOffset = 475;
constexpr std::size_t kStrobeActiveOffset = 476;
constexpr std::size_t kLampOffset = 477;
constexpr std::size_t kLampOnOffset = 478;
constexpr std::size_t kLampOffOffset = 479;
constexpr std::size_t kSlidersOffset = 480;

// Role byte offsets and flag bits, in file order.
struct RoleField {
    SpecialRole role;
    std::size_t offset;
    std::uint8_t flag;
};
constexpr RoleField kRoleFields[] = {
    {SpecialRole::Pan, 467, 0x01},      {SpecialRole::Tilt, 468, 0x02},
    {SpecialRole::PanFine, 469, 0x04},  {SpecialRole::TiltFine, 470, 0x08},
    {SpecialRole::Dimmer, 471, 0x10},   {SpecialRole::Blackout, 472, 0x20},
};

} // namespace

void writeDigiFixedFields(LayoutFieldWriter& out, const ProjectorProfile& p, const DigiFixedFieldsShape& shape,
                          std::uint8_t channelMask) {
    std::uint8_t flags = 0;
    for (const auto& field : kRoleFields) {
        int channel = channelOfRole(p, field.role);
        if (shape.blackoutAllFlag != 0 && field.role == SpecialRole::Blackout && channel == kBlackoutAllChannels) {
            flags |= shape.blackoutAllFlag;
            // Clearing the channel also keeps the ordinary blackout bit from being set below, so
            // the file carries just one of the two flags.
            channel = 0;  // byte 472 holds 0 for all channels
        }
        if (channel != 0) flags |= field.flag;
        out.put(field.offset, roleChannelByte(channel, channelMask));
    }
    out.put(kRoleFlagsOffset, flags);
    out.put(kBlackoutOpenOffset, p.blackoutOpen);
    out.put(kBlackoutClosedOffset, p.blackoutClosed);
    out.put(kStrobeOffset, markedChannelByte(p.strobeChannel));
    out.put(kStrobeActiveOffset, p.strobeActive);
    out.put(kLampOffset, markedChannelByte(p.lampChannel));
    out.put(kLampOnOffset, p.lampOn);
    out.put(kLampOffOffset, p.lampOff);
    for (std::size_t s = 0; s < shape.sliderCount; ++s)
        out.put(kSlidersOffset + s, markedChannelByte(p.sliderChannels[s]));
    out.put(shape.resetOffset, markedChannelByte(p.resetChannel));
    out.put(shape.resetOffset + 1, p.resetActive);
}

void readDigiFixedFields(LayoutFieldReader& in, ProjectorProfile& p, const DigiFixedFieldsShape& shape,
                         std::uint8_t channelMask, bool readStrobe) {
    const ModelLimits& lim = p.limits();
    const std::uint8_t flags = in.byte(kRoleFlagsOffset);
    std::vector<RoleAssignment> roles;
    // The byte holds the channel less 1, so a 0 could mean channel 1 or none; the flag decides. A
    // set flag with byte 4 gives channel 5, a clear flag gives 0 whatever the byte holds.
    for (const auto& field : kRoleFields)
        roles.push_back({field.role, (flags & field.flag) ? (in.byte(field.offset) & channelMask) + 1 : 0});
    if (shape.blackoutAllFlag != 0 && (flags & shape.blackoutAllFlag) && lim.hasBlackoutOnAllChannels)
        roles.push_back({SpecialRole::Blackout, kBlackoutAllChannels});
    replaceRoles(p, roles);
    // Looked up after replaceRoles, which settles the blackout channel. Values without a channel
    // become 0 instead of keeping bytes that belong to nothing.
    const bool blackoutSet = p.blackoutChannel != 0;
    p.blackoutOpen = blackoutSet ? in.byte(kBlackoutOpenOffset) : 0;
    p.blackoutClosed = blackoutSet ? in.byte(kBlackoutClosedOffset) : 0;

    if (readStrobe) {
        p.strobeChannel = channelFromMarkedByte(in.byte(kStrobeOffset), channelMask);
        p.strobeActive = p.strobeChannel ? in.byte(kStrobeActiveOffset) : 0;
    }
    p.lampChannel = channelFromMarkedByte(in.byte(kLampOffset), channelMask);
    p.lampOn = p.lampChannel ? in.byte(kLampOnOffset) : 0;
    p.lampOff = p.lampChannel ? in.byte(kLampOffOffset) : 0;
    p.resetChannel = channelFromMarkedByte(in.byte(shape.resetOffset), channelMask);
    p.resetActive = p.resetChannel ? in.byte(shape.resetOffset + 1) : 0;
    // The smaller count bounds the loop: the layout may have fewer sliders than the model or more.
    // Model sliders the layout lacks keep their values.
    for (std::size_t s = 0; s < std::min(shape.sliderCount, lim.sliderCount); ++s)
        p.sliderChannels[s] = channelFromMarkedByte(in.byte(kSlidersOffset + s), channelMask);
}

} // namespace ctl
