// The three projector editor models and their limits: one table, read by every part
// of the profile code instead of branching on the model.
#pragma once

#include "core/projector/ProfileLayout.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace ctl {

enum class ProfileModel {
    Channels16,  // digi 32U editor
    Channels20,  // genius editor
    Channels32,  // digi 64U / digi 128U editor
};

struct ModelLimits {
    ProfileModel model;
    std::string_view id;           // "16ch", "20ch", "32ch"
    ProfileLayout layout;          // the layout this model writes
    std::size_t nameLength;
    std::size_t manufacturerLength;  // 0: the model has no manufacturer
    bool hasComment;
    std::size_t commentLength;     // characters of all comment lines together
    int maxChannels;
    std::size_t channelNameLength;
    std::size_t presetsPerChannel;
    std::size_t presetsInProfile;  // 0: no limit of its own
    std::size_t presetNameLength;
    std::size_t sliderCount;
    bool hasStrobe;
    bool hasPercentDisplay;
    bool hasSoft;
    bool hasBlackoutOnAllChannels;
    std::string_view dimmerRoleName;  // "DIMMER" or "MASTER"
};

const ModelLimits& limitsOf(ProfileModel model);

// "16ch" -> Channels16 and so on.
std::optional<ProfileModel> profileModelFromId(std::string_view id);

// blackoutChannel value meaning "every channel" (32-channel model only).
inline constexpr int kBlackoutAllChannels = 33;

} // namespace ctl
