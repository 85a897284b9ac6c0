// One projector (fixture) profile as an editor holds it: its channels, their preset
// lists, the channels of the special functions and the sliders. The limits come from
// the model table (ProfileModel.h); the functions below keep the invariants.
#pragma once

#include "core/common/Result.h"
#include "core/projector/ProfileModel.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

// One named value range. The list of a channel ends at its first entry whose rangeTo
// is 255; entry k covers rangeTo(k-1)+1 .. rangeTo(k).
struct PresetEntry {
    std::uint8_t rangeTo = 255;
    std::string name = "-";
    bool operator==(const PresetEntry&) const = default;
};

enum class SpecialRole { None, Blackout, Dimmer, Pan, PanFine, Tilt, TiltFine, Soft };

// Channel numbers are 1-based; 0 means none.
struct ProjectorProfile {
    explicit ProjectorProfile(ProfileModel model = ProfileModel::Channels16);

    const ModelLimits& limits() const { return limitsOf(model); }

    ProfileModel model;
    std::string name;
    std::string manufacturer;
    std::vector<std::string> comment;
    int channelCount = 1;
    // One element per channel the model can hold (index 0 is channel 1).
    std::vector<std::string> channelNames;
    std::vector<std::vector<PresetEntry>> presets;  // presetsPerChannel entries each
    std::vector<bool> percentDisplay;
    std::vector<bool> softChannels;

    int blackoutChannel = 0;  // kBlackoutAllChannels: every channel (32-channel model)
    std::uint8_t blackoutOpen = 0;
    std::uint8_t blackoutClosed = 0;
    int lampChannel = 0;
    std::uint8_t lampOn = 0;
    std::uint8_t lampOff = 0;
    int resetChannel = 0;
    std::uint8_t resetActive = 0;
    int strobeChannel = 0;
    std::uint8_t strobeActive = 0;
    int dimmerChannel = 0;
    int panChannel = 0;
    int panFineChannel = 0;
    int tiltChannel = 0;
    int tiltFineChannel = 0;
    std::vector<int> sliderChannels;  // one per slider

    bool operator==(const ProjectorProfile&) const = default;
};

// The defaults of "New". The 20-channel model keeps its manufacturer.
void clearProfile(ProjectorProfile& profile);

// Sets channelCount (clamped to 1..maxChannels) and clears every slider that points
// above the new count.
void setChannelCount(ProjectorProfile& profile, int count);

// --- Roles --------------------------------------------------------------------------

// "-", "B.OUT", "DIMMER" ("MASTER" in the 32-channel model), "PAN", ..., "SOFT".
std::string_view roleName(SpecialRole role, ProfileModel model);
// Accepts the model's own names; "DIMMER" and "MASTER" both name the dimmer role.
std::optional<SpecialRole> roleFromName(std::string_view name);

// The role a channel holds (SOFT for a soft channel).
SpecialRole roleOfChannel(const ProjectorProfile& profile, int channel);
// The channel holding a role other than SOFT, 0 when none.
int channelOfRole(const ProjectorProfile& profile, SpecialRole role);
// Gives `channel` the role, taking the role from any other channel (except SOFT) and
// any other role from this channel. SpecialRole::None clears the channel's role. The
// blackout may also be given to kBlackoutAllChannels in the 32-channel model.
void setChannelRole(ProjectorProfile& profile, int channel, SpecialRole role);

// Replaces every exclusive role by the (role, channel) pairs given, applied in order
// with setChannelRole (a later pair wins a channel from an earlier one; a channel of 0
// leaves the role unheld). Used by the file readers, which carry all roles at once.
struct RoleAssignment {
    SpecialRole role;
    int channel;
};
void replaceRoles(ProjectorProfile& profile, std::span<const RoleAssignment> roles);

// --- Preset lists -------------------------------------------------------------------

// Number of entries of the channel's list: up to and including the first entry whose
// rangeTo is 255, or every entry when none is 255.
std::size_t presetListLength(const ProjectorProfile& profile, int channel);
// True when the channel's list reaches an entry whose rangeTo is 255.
bool presetListHasEnd(const ProjectorProfile& profile, int channel);
// The rule applied whenever a list is shown: an entry whose rangeTo is not above the
// entry before it becomes 255, which ends the list there.
void normalizePresetList(ProjectorProfile& profile, int channel);
// Ends the channel's list at entry `index` (0-based) by setting its rangeTo to 255.
void endPresetListAt(ProjectorProfile& profile, int channel, std::size_t index);

// Entries the model's own layout stores for the profile: what its table limit
// (presetsInProfile) is measured against.
std::size_t storedPresetCount(const ProjectorProfile& profile);

// Brings a profile read from a file within the model's limits: cuts the comment to
// the model's length, ends lists that have no end where the model needs one, ends
// lists so that the whole profile fits the model's table, and clears sliders above
// channelCount. Returns a note for each change, empty when nothing was changed.
std::vector<std::string> fitProfileToModel(ProjectorProfile& profile);

// Checks every limit and invariant of the model; the error names the field in the
// form of the profile's JSON text ("channels[3].presets[2].to", "sliders[5]", ...).
Result<void> validateProfile(const ProjectorProfile& profile);

} // namespace ctl
