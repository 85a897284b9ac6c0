/*
 * Keeps one constant row of editor traits per profile model and looks the row up by model; the
 * rows point to the role arrays by span, so those arrays must live as long as the table.
 */
#include "core/projector/EditorModel.h"

#include <array>

namespace ctl {
namespace {

constexpr std::array<SpecialRole, 7> kDigiRoles = {
    SpecialRole::None, SpecialRole::Blackout, SpecialRole::Dimmer, SpecialRole::Pan,
    SpecialRole::PanFine, SpecialRole::Tilt, SpecialRole::TiltFine};
constexpr std::array<SpecialRole, 8> kDigi64Roles = {
    SpecialRole::None, SpecialRole::Blackout, SpecialRole::Dimmer, SpecialRole::Pan,
    SpecialRole::PanFine, SpecialRole::Tilt, SpecialRole::TiltFine, SpecialRole::Soft};

const std::array<EditorTraits, 3> kEditors = {{
    {ProfileModel::Channels16, 5, kDigiRoles, true, false, true, true, false, false, true, "navy"},
    {ProfileModel::Channels20, 1, kDigiRoles, false, true, false, true, false, false, false, "teal"},
    {ProfileModel::Channels32, 18, kDigi64Roles, true, false, false, false, true, true, true, "navy"},
}};

} // namespace

const EditorTraits& editorTraitsOf(ProfileModel model) {
    for (const auto& e : kEditors)
        if (e.model == model) return e;
    // A model without a row gets the 16-channel one, so the returned reference is always valid.
    return kEditors[0];
}

} // namespace ctl
