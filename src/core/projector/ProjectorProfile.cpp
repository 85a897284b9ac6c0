/*
 * Keeps a projector profile consistent with the limits of its editor model. The constructor sizes
 * the lists from those limits, the setters change roles, channel count and preset lists,
 * fitProfileToModel shortens or clears what is too large, and validateProfile reports the first
 * broken rule without changing anything. Channel numbers start at 1 and 0 means unassigned, so
 * lists are indexed with channel - 1. A preset list ends at its first entry reaching 255; entries
 * behind it stay in memory but do not count.
 */
#include "core/projector/ProjectorProfile.h"

#include "core/common/Cp1250.h"
#include "core/projector/ProfileTextCoding.h"

#include <algorithm>
#include <array>

namespace ctl {
namespace {

struct RoleName {
    SpecialRole role;
    std::string_view name;
};

constexpr std::array<RoleName, 8> kRoleNames = {{
    {SpecialRole::None, "-"},
    {SpecialRole::Blackout, "B.OUT"},
    {SpecialRole::Dimmer, "DIMMER"},
    {SpecialRole::Pan, "PAN"},
    {SpecialRole::PanFine, "PANFINE"},
    {SpecialRole::Tilt, "TILT"},
    {SpecialRole::TiltFine, "TILTFINE"},
    {SpecialRole::Soft, "SOFT"},
}};

// The field holding the channel of an exclusive role (nullptr for none and SOFT).
template <typename Profile>
auto roleField(Profile& p, SpecialRole role) -> decltype(&p.panChannel) {
    // The return type follows the profile: a const one yields a pointer to const int, so the
    // queries and the setters can share this switch.
    switch (role) {
    case SpecialRole::Blackout: return &p.blackoutChannel;
    case SpecialRole::Dimmer: return &p.dimmerChannel;
    case SpecialRole::Pan: return &p.panChannel;
    case SpecialRole::PanFine: return &p.panFineChannel;
    case SpecialRole::Tilt: return &p.tiltChannel;
    case SpecialRole::TiltFine: return &p.tiltFineChannel;
    default: return nullptr;
    }
}

// The loops over this array use the result of roleField without a null check, so None and Soft
// must stay out. Its order also decides which role roleOfChannel reports if a channel is held by
// more than one.
constexpr std::array<SpecialRole, 6> kExclusiveRoles = {
    SpecialRole::Blackout, SpecialRole::Dimmer, SpecialRole::Pan,
    SpecialRole::PanFine, SpecialRole::Tilt, SpecialRole::TiltFine};

bool validChannel(const ProjectorProfile& p, int channel) {
    return channel >= 1 && channel <= p.limits().maxChannels;
}

std::string channelField(int channel) { return "channels[" + std::to_string(channel) + "]"; }

Result<void> checkLength(std::string_view field, std::string_view text, std::size_t limit,
                         std::string_view modelId) {
    // Lengths are compared in characters, not bytes, so accented letters count once.
    const std::size_t length = utf8Length(text);
    if (length <= limit) return {};
    return makeError(std::string(field) + ": " + std::to_string(length) + " characters, the " +
                     std::string(modelId) + " model allows " + std::to_string(limit));
}

Result<void> checkChannelNumber(std::string_view field, int channel, int maxChannel,
                                std::string_view modelId) {
    // 0 passes because it means that no channel is assigned; a maximum of 0 therefore allows
    // nothing but "unassigned".
    if (channel >= 0 && channel <= maxChannel) return {};
    return makeError(std::string(field) + ": channel " + std::to_string(channel) +
                     " is outside 0.." + std::to_string(maxChannel) + " of the " +
                     std::string(modelId) + " model");
}

// Channels whose lists the model's layout stores, in storage order, with the number of
// entries each one has to keep at least. The digi 32U layout stores every channel up
// to channelCount and the first entry of each percent channel beyond it; the digi 64U
// layout stores the channels up to channelCount whose percentDisplay is off.
struct StoredList {
    int channel;
    std::size_t length;
};

// With digi 32U, 3 channels in use and channel 10 set to percent, this gives four lists: channels
// 1 to 3 at their own lengths and channel 10 with length 1. The order matters to
// fitProfileToModel, which hands out space from the front.
std::vector<StoredList> storedLists(const ProjectorProfile& p) {
    std::vector<StoredList> lists;
    const ModelLimits& lim = p.limits();
    for (int ch = 1; ch <= lim.maxChannels; ++ch) {
        const bool inUse = ch <= p.channelCount;
        const bool percent = p.percentDisplay[ch - 1];
        switch (lim.layout) {
        case ProfileLayout::Digi32U:
            if (inUse) lists.push_back({ch, presetListLength(p, ch)});
            else if (percent) lists.push_back({ch, 1});
            break;
        case ProfileLayout::Digi64U:
            if (inUse && !percent) lists.push_back({ch, presetListLength(p, ch)});
            break;
        case ProfileLayout::Genius:
            if (inUse) lists.push_back({ch, presetListLength(p, ch)});
            break;
        }
    }
    return lists;
}

} // namespace

ProjectorProfile::ProjectorProfile(ProfileModel m) : model(m) {
    // Lists are sized for the model's maximum and not for channelCount, so changing the count
    // needs no resizing and channel - 1 is a valid index for any channel up to maxChannels.
    const ModelLimits& lim = limits();
    channelNames.assign(lim.maxChannels, std::string());
    presets.assign(lim.maxChannels, std::vector<PresetEntry>(lim.presetsPerChannel));
    percentDisplay.assign(lim.maxChannels, false);
    softChannels.assign(lim.maxChannels, false);
    sliderChannels.assign(lim.sliderCount, 0);
}

void clearProfile(ProjectorProfile& profile) {
    ProjectorProfile fresh(profile.model);
    // Just the 20-channel model keeps its manufacturer; the 32-channel model has one as well but
    // starts again without it.
    if (profile.model == ProfileModel::Channels20) fresh.manufacturer = profile.manufacturer;
    profile = std::move(fresh);
}

void setChannelCount(ProjectorProfile& profile, int count) {
    // Out-of-range counts are pulled in, so 0 becomes 1. Sliders above the new count are cleared
    // because validateProfile refuses them: going from 16 to 10 clears a slider on 12 and keeps
    // one on 10. Names, presets and roles of the channels beyond the count are left as they are.
    profile.channelCount = std::clamp(count, 1, profile.limits().maxChannels);
    for (int& slider : profile.sliderChannels)
        if (slider > profile.channelCount) slider = 0;
}

std::string_view roleName(SpecialRole role, ProfileModel model) {
    // The dimmer's name depends on the model, so it has to be taken from the limits before the
    // table, which knows it as "DIMMER" alone.
    if (role == SpecialRole::Dimmer) return limitsOf(model).dimmerRoleName;
    for (const auto& r : kRoleNames)
        if (r.role == role) return r.name;
    return "-";
}

std::optional<SpecialRole> roleFromName(std::string_view name) {
    // Both names of the dimmer role are accepted whatever the model, "DIMMER" through the table
    // below.
    if (name == "MASTER") return SpecialRole::Dimmer;
    for (const auto& r : kRoleNames)
        if (r.name == name) return r.role;
    return std::nullopt;
}

SpecialRole roleOfChannel(const ProjectorProfile& profile, int channel) {
    // Unassigned roles hold 0, so without the test for channel 0 that number would seem to own the
    // first of them. Blackout on all channels is reported for channel 33 itself, not for channels
    // 1 to 32.
    for (SpecialRole role : kExclusiveRoles)
        if (*roleField(profile, role) == channel && channel != 0) return role;
    // The SOFT flag is looked at last, so an exclusive role on the same channel hides it;
    // validateProfile uses this to detect the conflict.
    if (validChannel(profile, channel) && profile.softChannels[channel - 1]) return SpecialRole::Soft;
    return SpecialRole::None;
}

int channelOfRole(const ProjectorProfile& profile, SpecialRole role) {
    const int* field = roleField(profile, role);
    // None and Soft have no single channel and give 0, the same answer as an unassigned role.
    return field ? *field : 0;
}

// Keeps two rules at once: a channel has at most one role, and an exclusive role has at most one
// channel. With PAN on 3 and TILT on 5, giving PAN to 5 clears TILT, moves PAN to 5 and leaves 3
// without a role. The role None just clears the channel.
void setChannelRole(ProjectorProfile& profile, int channel, SpecialRole role) {
    const bool allChannels = channel == kBlackoutAllChannels && role == SpecialRole::Blackout &&
                             profile.limits().hasBlackoutOnAllChannels;
    // Both refusals come before the first change, so a call that is not allowed leaves the old
    // roles in place.
    if (!validChannel(profile, channel) && !allChannels) return;
    if (role == SpecialRole::Soft && !profile.limits().hasSoft) return;
    // Take every role from this channel first.
    for (SpecialRole r : kExclusiveRoles) {
        int* field = roleField(profile, r);
        if (*field == channel) *field = 0;
    }
    // Channel 33 has no flag of its own; the index 32 would be past the end of the 32 flags.
    if (!allChannels) profile.softChannels[channel - 1] = false;

    if (role == SpecialRole::Soft) {
        profile.softChannels[channel - 1] = true;
    } else if (int* field = roleField(profile, role)) {
        *field = channel;  // taken from whichever channel held it
    }
}

void replaceRoles(ProjectorProfile& profile, std::span<const RoleAssignment> roles) {
    // Clearing first lets roles absent from the new set end up unassigned. Assignments are then
    // applied in order and later ones win: PAN on 3 followed by PAN on 5 leaves it on 5.
    for (SpecialRole r : kExclusiveRoles) *roleField(profile, r) = 0;
    for (const auto& assignment : roles)
        if (assignment.channel != 0) setChannelRole(profile, assignment.channel, assignment.role);
}

// Ends of 99, 255, 0, 0 give 2. Without a 255 the whole list counts, so the length alone can't
// tell a list ended by its last entry from one with no end; presetListHasEnd answers that.
std::size_t presetListLength(const ProjectorProfile& profile, int channel) {
    const auto& list = profile.presets[channel - 1];
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].rangeTo == 255) return i + 1;
    return list.size();
}

bool presetListHasEnd(const ProjectorProfile& profile, int channel) {
    const auto& list = profile.presets[channel - 1];
    return std::any_of(list.begin(), list.end(), [](const PresetEntry& e) { return e.rangeTo == 255; });
}

// Ends the list at the first entry that does not rise above the one before: 80, 120, 100 becomes
// 80, 120, 255. Entries after an existing 255 are not touched, and a list that rises all the way
// without reaching 255 stays as it is.
void normalizePresetList(ProjectorProfile& profile, int channel) {
    auto& list = profile.presets[channel - 1];
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i - 1].rangeTo == 255) return;
        if (list[i].rangeTo <= list[i - 1].rangeTo) {
            list[i].rangeTo = 255;
            return;
        }
    }
}

void endPresetListAt(ProjectorProfile& profile, int channel, std::size_t index) {
    auto& list = profile.presets[channel - 1];
    // An index past the list is ignored. Later entries keep their values, and an earlier 255 still
    // ends the list sooner.
    if (index < list.size()) list[index].rangeTo = 255;
}

std::size_t storedPresetCount(const ProjectorProfile& profile) {
    std::size_t total = 0;
    for (const auto& list : storedLists(profile)) total += list.length;
    return total;
}

// Changes the profile step by step and adds a note for what it had to change, in the order of the
// steps. Names are not shortened here, so a fitted profile can still fail validateProfile.
std::vector<std::string> fitProfileToModel(ProjectorProfile& p) {
    std::vector<std::string> notes;
    const ModelLimits& lim = p.limits();

    if (lim.hasComment) {
        // One allowance is shared by all lines: with 200 characters, lines of 150 and 80 become
        // 150 and 50, and any line after them becomes empty.
        std::size_t left = lim.commentLength;
        bool cut = false;
        for (auto& line : p.comment) {
            const std::size_t length = utf8Length(line);
            if (length > left) {
                line = firstCharacters(line, left);
                cut = true;
            }
            // Measured again after the cut, so the subtraction can't go below zero in this
            // unsigned value.
            left -= utf8Length(line);
        }
        if (cut)
            notes.push_back("comment cut to the " + std::to_string(lim.commentLength) +
                            " characters the " + std::string(lim.id) + " model holds");
    }

    if (lim.layout == ProfileLayout::Digi64U) {
        for (int ch = 1; ch <= p.channelCount; ++ch) {
            // Percent channels are skipped because this layout does not store their lists.
            if (p.percentDisplay[ch - 1] || presetListHasEnd(p, ch)) continue;
            endPresetListAt(p, ch, lim.presetsPerChannel - 1);
            notes.push_back(channelField(ch) + ": the list had no entry reaching 255; its last entry now ends it");
        }
    }

    if (lim.presetsInProfile > 0) {
        // The lengths are taken once, before any list is shortened; each pass below changes just
        // its own list, so the later ones stay correct.
        const std::vector<StoredList> lists = storedLists(p);
        const std::size_t before = storedPresetCount(p);
        if (before > lim.presetsInProfile) {
            std::size_t used = 0;
            for (std::size_t i = 0; i < lists.size(); ++i) {
                const std::size_t reserved = lists.size() - i - 1;  // one entry per later list
                // Keeping one entry back for each later list means that allowed is at least 1, as
                // neither limited model has more channels than entries; allowed - 1 is then a
                // valid index. For 16 full lists of 32 and a limit of 96, the first two keep 32,
                // the third gets 96 - 64 - 13 = 19, and the other 13 keep one each, 96 in all.
                const std::size_t allowed = lim.presetsInProfile - used - reserved;
                std::size_t length = lists[i].length;
                if (length > allowed) {
                    endPresetListAt(p, lists[i].channel, allowed - 1);
                    notes.push_back(channelField(lists[i].channel) + ": list ended at entry " +
                                    std::to_string(allowed) + " so that the profile's " +
                                    std::to_string(before) + " entries fit the " +
                                    std::to_string(lim.presetsInProfile) + " of the " +
                                    std::string(profileLayoutName(lim.layout)) + " layout");
                    length = allowed;
                }
                used += length;
            }
        }
    }

    for (std::size_t s = 0; s < p.sliderChannels.size(); ++s) {
        if (p.sliderChannels[s] > p.channelCount) {
            notes.push_back("sliders[" + std::to_string(s + 1) + "]: channel " +
                            std::to_string(p.sliderChannels[s]) + " is above the channel count; cleared");
            p.sliderChannels[s] = 0;
        }
    }
    return notes;
}

Result<void> validateProfile(const ProjectorProfile& p) {
    const ModelLimits& lim = p.limits();
    const std::string_view id = lim.id;
    // Must come first: the loop over the channels further down uses channelCount to index lists
    // that have maxChannels elements.
    if (p.channelCount < 1 || p.channelCount > lim.maxChannels)
        return makeError("channels: " + std::to_string(p.channelCount) + " channels, the " +
                         std::string(id) + " model holds 1.." + std::to_string(lim.maxChannels));
    if (auto r = checkLength("name", p.name, lim.nameLength, id); !r) return r;
    if (lim.manufacturerLength == 0 && !p.manufacturer.empty())
        return makeError("manufacturer: the " + std::string(id) + " model has no manufacturer");
    if (auto r = checkLength("manufacturer", p.manufacturer, lim.manufacturerLength, id); !r) return r;
    if (!lim.hasComment && !p.comment.empty())
        return makeError("comment: the " + std::string(id) + " model has no comment");
    std::size_t commentChars = 0;
    for (const auto& line : p.comment) commentChars += utf8Length(line);
    if (commentChars > lim.commentLength)
        return makeError("comment: " + std::to_string(commentChars) + " characters in all, the " +
                         std::string(id) + " model allows " + std::to_string(lim.commentLength));

    // Names and presets are checked just for channels in use, so leftovers beyond the count do not
    // make a profile invalid.
    for (int ch = 1; ch <= p.channelCount; ++ch) {
        const std::string field = channelField(ch);
        if (auto r = checkLength(field + ".name", p.channelNames[ch - 1], lim.channelNameLength, id); !r)
            return r;
        if (p.percentDisplay[ch - 1] && !lim.hasPercentDisplay)
            return makeError(field + ".percent: the " + std::string(id) + " model has no percent display");
        const auto& list = p.presets[ch - 1];
        // Entries behind the first 255 are not checked, since they are not part of the list.
        const std::size_t length = presetListLength(p, ch);
        for (std::size_t i = 0; i < length; ++i) {
            const std::string entry = field + ".presets[" + std::to_string(i + 1) + "]";
            if (auto r = checkLength(entry + ".name", list[i].name, lim.presetNameLength, id); !r) return r;
            // Equal ends are refused too, as the later entry would cover no value: after 99 the
            // next end has to be at least 100.
            if (i > 0 && list[i].rangeTo <= list[i - 1].rangeTo)
                return makeError(entry + ".to: " + std::to_string(list[i].rangeTo) +
                                 " does not rise above the entry before it (" +
                                 std::to_string(list[i - 1].rangeTo) + ")");
        }
    }
    // Unlike the names, the SOFT flags are checked up to the model's maximum, even above the
    // channel count.
    for (int ch = 1; ch <= lim.maxChannels; ++ch) {
        if (p.softChannels[ch - 1] && !lim.hasSoft)
            return makeError(channelField(ch) + ".role: the " + std::string(id) + " model has no SOFT role");
        if (p.softChannels[ch - 1] && roleOfChannel(p, ch) != SpecialRole::Soft)
            return makeError(channelField(ch) + ".role: a SOFT channel holds no other role");
    }

    // Where the model allows blackout on all channels, 33 is valid for this one field besides 0 to
    // 32.
    const int blackoutMax = lim.hasBlackoutOnAllChannels ? kBlackoutAllChannels : lim.maxChannels;
    struct Channel { const char* field; int value; int max; };
    const Channel channels[] = {
        {"blackout.channel", p.blackoutChannel, blackoutMax},
        {"lamp.channel", p.lampChannel, lim.maxChannels},
        {"reset.channel", p.resetChannel, lim.maxChannels},
        {"strobe.channel", p.strobeChannel, lim.hasStrobe ? lim.maxChannels : 0},
        {"dimmer channel", p.dimmerChannel, lim.maxChannels},
        {"pan channel", p.panChannel, lim.maxChannels},
        {"panfine channel", p.panFineChannel, lim.maxChannels},
        {"tilt channel", p.tiltChannel, lim.maxChannels},
        {"tiltfine channel", p.tiltFineChannel, lim.maxChannels},
    };
    for (const auto& c : channels)
        if (auto r = checkChannelNumber(c.field, c.value, c.max, id); !r) return r;
    if (!lim.hasStrobe && p.strobeActive != 0)
        return makeError("strobe: the " + std::string(id) + " model has no strobe");
    // Lamp, reset and strobe are left out, so they may share a channel with a role. Unassigned
    // roles are skipped below, or two zeros would count as a clash.
    const int roleChannels[] = {p.blackoutChannel, p.dimmerChannel, p.panChannel,
                                p.panFineChannel, p.tiltChannel, p.tiltFineChannel};
    for (std::size_t i = 0; i < std::size(roleChannels); ++i)
        for (std::size_t j = i + 1; j < std::size(roleChannels); ++j)
            if (roleChannels[i] != 0 && roleChannels[i] == roleChannels[j])
                return makeError(channelField(roleChannels[i]) +
                                 ".role: a channel holds at most one role");

    for (std::size_t s = 0; s < p.sliderChannels.size(); ++s) {
        const int slider = p.sliderChannels[s];
        // Sliders are held to the channels in use, a tighter bound than the model's maximum: with
        // 10 channels a slider on 12 fails even if the model has 16.
        if (slider < 0 || slider > p.channelCount)
            return makeError("sliders[" + std::to_string(s + 1) + "]: channel " + std::to_string(slider) +
                             " is outside 0.." + std::to_string(p.channelCount) + " (the channel count)");
    }
    return {};
}

} // namespace ctl
