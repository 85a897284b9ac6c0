/*
 * Turns the kind and device type bytes of a file into one of three layouts, leaving it to
 * unitProfileFormatOf() which device types go with which.
 */
#include "core/projector/ProfileLayout.h"

#include "core/families/Family.h"

namespace ctl {

std::string_view profileLayoutName(ProfileLayout layout) {
    switch (layout) {
    case ProfileLayout::Digi32U: return "digi 32U";
    case ProfileLayout::Genius: return "genius";
    case ProfileLayout::Digi64U: return "digi 64U";
    }
    return "";
}

bool isDigi32UDeviceType(std::uint8_t t) { return unitProfileFormatOf(t) == UnitProfileFormat::Digi32U; }
bool isDigi64UDeviceType(std::uint8_t t) { return unitProfileFormatOf(t) == UnitProfileFormat::Digi64U; }

// Kind 1 is genius for any device type; kind 12 with type 18 gives digi 64U, and with a type of
// neither group nothing.
std::optional<ProfileLayout> profileLayoutFor(std::uint8_t kind, std::uint8_t deviceType) {
    if (kind == kKindClassicProjector) return ProfileLayout::Genius;
    if (kind != kKindOneProjector) return std::nullopt;
    if (isDigi32UDeviceType(deviceType)) return ProfileLayout::Digi32U;
    if (isDigi64UDeviceType(deviceType)) return ProfileLayout::Digi64U;
    return std::nullopt;
}

} // namespace ctl
