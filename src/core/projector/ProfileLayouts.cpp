/*
 * Connects a layout to the function that reads it and to the editor model that writes it, so
 * callers can pick both from the layout value alone.
 */
#include "core/projector/ProfileLayouts.h"

namespace ctl {

Result<void> readProfileLayout(ProfileLayout layout, std::span<const std::uint8_t> bytes,
                               ProjectorProfile& profile, ProfileReadContext& context) {
    switch (layout) {
    case ProfileLayout::Digi32U: return readDigi32ULayout(bytes, profile, context);
    case ProfileLayout::Genius: return readGeniusLayout(bytes, profile, context);
    case ProfileLayout::Digi64U: return readDigi64ULayout(bytes, profile, context);
    }
    // Reached just by a value outside the three enumerators; modelWritingLayout has no error to
    // return and answers Channels16 in that case.
    return makeError("unknown profile layout");
}

ProfileModel modelWritingLayout(ProfileLayout layout) {
    switch (layout) {
    case ProfileLayout::Digi32U: return ProfileModel::Channels16;
    case ProfileLayout::Genius: return ProfileModel::Channels20;
    case ProfileLayout::Digi64U: return ProfileModel::Channels32;
    }
    return ProfileModel::Channels16;
}

} // namespace ctl
