/*
 * Turns a projector profile into ordered JSON and back. Reading starts with the model, because its
 * limits decide which fields exist and how large the lists may be; the channels follow, then the
 * objects that refer to them, and a check of the whole profile comes last. A fault found on the
 * way is thrown as a FieldError, which profileFromJson turns into an error result, so a
 * half-filled profile does not reach the caller. Writing asks the same limits which fields to show
 * and puts what has no place in the JSON into the notes.
 */
#include "cli/ProfileJson.h"

#include "cli/JsonFields.h"
#include "core/common/Cp1250.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace ctl::cli {
namespace {

// Returns between 1 and presetsPerChannel entries, in the order of the list. Positions in error
// texts count from 1, hence the i + 1.
std::vector<PresetEntry> readPresets(const json& list, const std::string& field, const ModelLimits& lim) {
    if (!list.is_array()) fail(field, "expected a list");
    if (list.empty() || list.size() > lim.presetsPerChannel)
        fail(field, std::to_string(list.size()) + " entries; the " + std::string(lim.id) + " model holds 1.." +
                        std::to_string(lim.presetsPerChannel) + " per channel");
    std::vector<PresetEntry> entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string entryField = indexed(field, i + 1);
        ObjectFields entry(list[i], entryField);
        if (!entry.has("to")) fail(entry.field("to"), "missing");
        const int to = entry.integer("to", 0, 255);
        // 255 is the end mark, so it may stand only in the last entry. In a list of three whose
        // first entry has 255, i is 0 and the message reports 2 entries following.
        if (to == 255 && i + 1 < list.size())
            fail(entry.field("to"), "255 ends the list, but " + std::to_string(list.size() - i - 1) +
                                        " entries follow it");
        entries.push_back({static_cast<std::uint8_t>(to), entry.storedText("name", "-")});
        // Has to come after "to" and "name" are read, since a field not read by then counts as
        // unknown.
        entry.refuseUnread(std::string(lim.id), {});
    }
    // The list is known not to be empty here, so back() is valid. A full list may end below 255
    // because there is no room for another entry to close it.
    if (entries.back().rangeTo != 255 && entries.size() < lim.presetsPerChannel)
        fail(field, "the list must end with an entry whose \"to\" is 255 (or hold all " +
                        std::to_string(lim.presetsPerChannel) + " entries)");
    return entries;
}

// Fills a profile step by step and throws FieldError at the first fault. The order matters:
// channel roles are applied before the blackout object is read, and the two are compared
// afterwards.
ProjectorProfile parseProfile(const json& root) {
    ObjectFields top(root, "", "profile");
    const std::string modelId = top.text("model");
    const auto model = profileModelFromId(modelId);
    if (!model) fail("model", "\"" + modelId + "\" is not one of 16ch, 20ch, 32ch");
    ProjectorProfile p(*model);
    const ModelLimits& lim = p.limits();
    const int maxChannel = lim.maxChannels;

    // Names of fields this model does not have, collected along the way and handed to refuseUnread
    // at the end.
    std::set<std::string> lacking;
    p.name = top.storedText("name");
    if (lim.manufacturerLength > 0) p.manufacturer = top.storedText("manufacturer");
    else lacking.insert("manufacturer");
    if (lim.hasComment) {
        if (top.has("comment")) {
            const json& lines = top.array("comment");
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (!lines[i].is_string()) fail(indexed("comment", i + 1), "expected a text");
                // Stored first and checked in place; a failed check abandons the whole profile, so
                // the bad line goes with it.
                p.comment.push_back(lines[i].get<std::string>());
                checkStoredText(indexed("comment", i + 1), p.comment.back());
            }
        }
    } else {
        lacking.insert("comment");
    }

    if (!top.has("channels")) fail("channels", "missing");
    const json& channels = top.array("channels");
    if (channels.empty() || channels.size() > static_cast<std::size_t>(maxChannel))
        fail("channels", std::to_string(channels.size()) + " channels; the " + modelId + " model holds 1.." +
                             std::to_string(maxChannel));
    p.channelCount = static_cast<int>(channels.size());
    // Roles held by one channel at most, kept aside until all channels are read. As duplicates are
    // refused, blackoutRoleChannels ends up with no entry or one.
    std::vector<RoleAssignment> roles;
    std::vector<int> blackoutRoleChannels;
    for (int ch = 1; ch <= p.channelCount; ++ch) {
        const std::string field = indexed("channels", ch);
        ObjectFields channel(channels[ch - 1], field);
        p.channelNames[ch - 1] = channel.storedText("name");
        std::set<std::string> channelLacking;
        if (lim.hasPercentDisplay) p.percentDisplay[ch - 1] = channel.flag("percent");
        else channelLacking.insert("percent");
        const std::string roleText = channel.text("role", "-");
        const auto role = roleFromName(roleText);
        // Soft is a known role name on all models, so roleFromName alone does not refuse it where
        // the model lacks it.
        if (!role || (*role == SpecialRole::Soft && !lim.hasSoft))
            fail(channel.field("role"), "\"" + roleText + "\" is not a role of the " + modelId + " model");
        // Soft is a flag per channel and may be held by several channels, so it skips the
        // duplicate check below.
        if (*role == SpecialRole::Soft) {
            p.softChannels[ch - 1] = true;
        } else if (*role != SpecialRole::None) {
            for (const auto& earlier : roles)
                if (earlier.role == *role)
                    fail(channel.field("role"), roleText + " is already held by channel " +
                                                    std::to_string(earlier.channel));
            roles.push_back({*role, ch});
            if (*role == SpecialRole::Blackout) blackoutRoleChannels.push_back(ch);
        }
        if (!channel.has("presets")) fail(channel.field("presets"), "missing");
        const auto presets = readPresets(channel.at("presets"), channel.field("presets"), lim);
        // The list is no longer than presetsPerChannel, as readPresets checked. Entries after it
        // keep what the constructor gave them.
        std::copy(presets.begin(), presets.end(), p.presets[ch - 1].begin());
        channel.refuseUnread(modelId, channelLacking);
    }
    for (const auto& role : roles) setChannelRole(p, role.channel, role.role);

    const int blackoutMax = lim.hasBlackoutOnAllChannels ? kBlackoutAllChannels : maxChannel;
    if (top.has("blackout")) {
        ObjectFields blackout(top.at("blackout"), "blackout");
        // Replaces whatever the roles applied above left in blackoutChannel, which is why the
        // comparison below is needed.
        p.blackoutChannel = blackout.integer("channel", 0, blackoutMax);
        p.blackoutOpen = static_cast<std::uint8_t>(blackout.integer("open", 0, 255));
        p.blackoutClosed = static_cast<std::uint8_t>(blackout.integer("closed", 0, 255));
        blackout.refuseUnread(modelId, {});
    }
    // The blackout channel and the channels' B.OUT role say the same thing twice.
    for (int ch : blackoutRoleChannels)
        if (p.blackoutChannel != ch)
            fail(indexed("channels", ch) + ".role", "B.OUT, but blackout.channel is " +
                                                        std::to_string(p.blackoutChannel));
    // Holds only for channels that have an entry in "channels". With 8 channels, blackout.channel
    // 5 without a B.OUT role is refused, while 0, 10 or 33 pass here, as no entry could carry
    // their role.
    if (p.blackoutChannel >= 1 && p.blackoutChannel <= p.channelCount && blackoutRoleChannels.empty())
        fail("blackout.channel", "channel " + std::to_string(p.blackoutChannel) + " does not have the role B.OUT");
    setChannelRole(p, p.blackoutChannel, SpecialRole::Blackout);

    if (top.has("lamp")) {
        ObjectFields lamp(top.at("lamp"), "lamp");
        // The upper bound is the model's channel limit, not the channel count, so a lamp channel
        // beyond the listed channels passes this step. Reset and strobe are read the same way.
        p.lampChannel = lamp.integer("channel", 0, maxChannel);
        p.lampOn = static_cast<std::uint8_t>(lamp.integer("on", 0, 255));
        p.lampOff = static_cast<std::uint8_t>(lamp.integer("off", 0, 255));
        lamp.refuseUnread(modelId, {});
    }
    if (top.has("reset")) {
        ObjectFields reset(top.at("reset"), "reset");
        p.resetChannel = reset.integer("channel", 0, maxChannel);
        p.resetActive = static_cast<std::uint8_t>(reset.integer("active", 0, 255));
        reset.refuseUnread(modelId, {});
    }
    if (lim.hasStrobe) {
        if (top.has("strobe")) {
            ObjectFields strobe(top.at("strobe"), "strobe");
            p.strobeChannel = strobe.integer("channel", 0, maxChannel);
            p.strobeActive = static_cast<std::uint8_t>(strobe.integer("active", 0, 255));
            strobe.refuseUnread(modelId, {});
        }
    } else {
        lacking.insert("strobe");
    }

    if (top.has("sliders")) {
        const json& sliders = top.array("sliders");
        // Fewer sliders than the model has are accepted, and the rest keep their initial value.
        // Slider channels are bounded by the channel count: with 12 channels, 13 is refused.
        if (sliders.size() > lim.sliderCount)
            fail("sliders", std::to_string(sliders.size()) + " sliders; the " + modelId + " model has " +
                                std::to_string(lim.sliderCount));
        for (std::size_t s = 0; s < sliders.size(); ++s)
            p.sliderChannels[s] = ObjectFields::integerValue(sliders[s], indexed("sliders", s + 1), 0, p.channelCount);
    }
    // Must follow the last read of a top-level field, or a valid field would be taken for an
    // unknown one.
    top.refuseUnread(modelId, lacking);

    // Thrown as a FieldError so that rules spanning several fields fail by the same route as a
    // single bad field.
    if (auto valid = validateProfile(p); !valid) throw FieldError{valid.error().message};
    return p;
}

} // namespace

// Keys appear in the output in the order they are assigned here. Notes are appended, and those
// already in the vector stay.
json profileToJson(const ProjectorProfile& p, std::vector<std::string>& notes) {
    const ModelLimits& lim = p.limits();
    json j;
    j["model"] = std::string(lim.id);
    j["name"] = p.name;
    if (lim.manufacturerLength > 0) j["manufacturer"] = p.manufacturer;
    if (lim.hasComment) j["comment"] = p.comment;

    json channels = json::array();
    for (int ch = 1; ch <= p.channelCount; ++ch) {
        json channel;
        channel["name"] = p.channelNames[ch - 1];
        channel["role"] = std::string(roleName(roleOfChannel(p, ch), p.model));
        if (lim.hasPercentDisplay) channel["percent"] = static_cast<bool>(p.percentDisplay[ch - 1]);
        json presets = json::array();
        // The length includes the entry that ends the list, so the written list meets the end rule
        // of readPresets.
        const std::size_t length = presetListLength(p, ch);
        for (std::size_t e = 0; e < length; ++e)
            presets.push_back({{"to", p.presets[ch - 1][e].rangeTo}, {"name", p.presets[ch - 1][e].name}});
        channel["presets"] = std::move(presets);
        channels.push_back(std::move(channel));
    }
    j["channels"] = std::move(channels);
    // Channels beyond the count get no entry above, so their roles would vanish silently. With a
    // count of 8, a role on channel 10 gives a note. Blackout is left out because blackout.channel
    // still shows it.
    for (int ch = p.channelCount + 1; ch <= lim.maxChannels; ++ch) {
        const SpecialRole role = roleOfChannel(p, ch);
        if (role != SpecialRole::None && role != SpecialRole::Blackout)
            notes.push_back("the role " + std::string(roleName(role, p.model)) + " of channel " +
                            std::to_string(ch) + " lies beyond the channel count and is left out");
    }

    j["blackout"] = {{"channel", p.blackoutChannel}, {"open", p.blackoutOpen}, {"closed", p.blackoutClosed}};
    j["lamp"] = {{"channel", p.lampChannel}, {"on", p.lampOn}, {"off", p.lampOff}};
    j["reset"] = {{"channel", p.resetChannel}, {"active", p.resetActive}};
    if (lim.hasStrobe) j["strobe"] = {{"channel", p.strobeChannel}, {"active", p.strobeActive}};
    j["sliders"] = p.sliderChannels;
    return j;
}

// Catches FieldError alone; an exception of another type passes on to the caller.
Result<ProjectorProfile> profileFromJson(const json& root) {
    try {
        return parseProfile(root);
    } catch (const FieldError& e) {
        return makeError(e.message);
    }
}

} // namespace ctl::cli
