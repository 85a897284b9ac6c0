/*
 * Keeps the limits of the three editor models in one constant table and finds a row by model or by
 * id. References handed out point into that table and stay valid for the whole run.
 */
#include "core/projector/ProfileModel.h"

#include <array>

namespace ctl {
namespace {

// Values are matched to the ModelLimits fields by position, so a field added or moved there needs
// the same change in each row.
constexpr std::array<ModelLimits, 3> kModels = {{
    {ProfileModel::Channels16, "16ch", ProfileLayout::Digi32U,
     16, 0, true, 200, 16, 8, 32, 96, 8, 16, true, true, false, false, "DIMMER"},
    {ProfileModel::Channels20, "20ch", ProfileLayout::Genius,
     10, 12, true, 200, 20, 9, 32, 0, 9, 18, false, false, false, false, "DIMMER"},
    {ProfileModel::Channels32, "32ch", ProfileLayout::Digi64U,
     16, 16, false, 0, 32, 8, 128, 128, 8, 32, true, true, true, true, "MASTER"},
}};

} // namespace

const ModelLimits& limitsOf(ProfileModel model) {
    for (const auto& m : kModels)
        if (m.model == model) return m;
    return kModels[0];
}

std::optional<ProfileModel> profileModelFromId(std::string_view id) {
    for (const auto& m : kModels)
        if (m.id == id) return m.model;
    return std::nullopt;
}

} // namespace ctl
