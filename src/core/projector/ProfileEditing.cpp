/*
 * Applies the editor's changes to a profile and turns stored values into what the window shows.
 * Channels count from 1 and table places from 0; a channel field of 0 means none. Names and
 * functions can be set up to the model's limit, so references above the channel count may stay
 * stored: shownChannel() and shownRole() hide them, and profileAsExported() clears them in a copy.
 * Preset ranges are normalized before rows are built or the end of a list is reported.
 */
#include "core/projector/ProfileEditing.h"

#include "core/projector/ProfileTextCoding.h"

#include <algorithm>
#include <charconv>

namespace ctl {
namespace {

bool inModel(const ProjectorProfile& p, int channel) {
    // Tests against the model's maximum, not the count in use, so channels above the count still
    // pass.
    return channel >= 1 && channel <= p.limits().maxChannels;
}

// Every field that names a channel for a role or function, for Move and the export.
std::vector<int*> channelFields(ProjectorProfile& p) {
    // The pointers lead into `p` and are valid only while it lives. Slider channels are not among
    // them; pasteChannel() moves those itself.
    return {&p.blackoutChannel, &p.dimmerChannel, &p.panChannel, &p.panFineChannel, &p.tiltChannel,
            &p.tiltFineChannel, &p.lampChannel,   &p.resetChannel, &p.strobeChannel};
}

std::string rightAligned(int value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::uint8_t rangeFromText(std::string_view text) {
    text = trimmed(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text that is not wholly a number gives 255, the value that ends a list: "", "12a" and a
    // number too large for int all do. Readable numbers are clamped, so "-5" gives 0 and "300"
    // gives 255.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return 255;
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Entries of one channel that the model's layout stores.
std::size_t storedLength(const ProjectorProfile& p, int channel) {
    // Lists above the channel count take no room, nor does a percent channel in the 64U layout.
    if (channel > p.channelCount) return 0;
    if (p.limits().layout == ProfileLayout::Digi64U && p.percentDisplay[channel - 1]) return 0;
    return presetListLength(p, channel);
}

// True when the last row offered must end the list: the profile's table has no room
// beyond it, or the layout needs every list to end.
bool lastRowEndsList(const ProjectorProfile& p, int channel) {
    return presetRowCount(p, channel) < p.limits().presetsPerChannel ||
           p.limits().layout == ProfileLayout::Digi64U;
}

} // namespace

bool channelRowEnabled(const ProjectorProfile& p, int channel) {
    // Channel 1 stays enabled whatever the count is.
    return channel == 1 || (channel >= 1 && channel <= p.channelCount);
}

bool specialListEnabled(const ProjectorProfile& p, int channel) {
    return editorTraitsOf(p.model).specialListsBeyondCount ? inModel(p, channel) : channelRowEnabled(p, channel);
}

int shownChannel(const ProjectorProfile& p, int stored) {
    // Tested before the range check, so that blackout on all channels passes whatever the channel
    // count is.
    if (stored == kBlackoutAllChannels && p.limits().hasBlackoutOnAllChannels) return stored;
    return stored >= 1 && stored <= p.channelCount ? stored : 0;
}

SpecialRole shownRole(const ProjectorProfile& p, int channel) {
    // A role left above the count (the 32-channel lists stay usable there) is kept but
    // shown as the export writes it: none.
    if (!channelRowEnabled(p, channel)) return SpecialRole::None;
    return roleOfChannel(p, channel);
}

ProjectorProfile profileAsExported(const ProjectorProfile& profile) {
    ProjectorProfile p = profile;
    // Must come before the value resets below, which look for 0. With 8 channels in use, a lamp on
    // channel 12 becomes 0 here, and then its on and off values are cleared too.
    for (int* field : channelFields(p)) *field = shownChannel(p, *field);
    for (int ch = p.channelCount + 1; ch <= p.limits().maxChannels; ++ch) p.softChannels[ch - 1] = false;
    // A function without its channel carries no values (as the readers give them).
    if (p.blackoutChannel == 0) p.blackoutOpen = p.blackoutClosed = 0;
    if (p.lampChannel == 0) p.lampOn = p.lampOff = 0;
    if (p.resetChannel == 0) p.resetActive = 0;
    if (p.strobeChannel == 0) p.strobeActive = 0;
    return p;
}

void setChannelName(ProjectorProfile& p, int channel, std::string_view text) {
    if (!inModel(p, channel)) return;
    p.channelNames[channel - 1] = firstCharacters(text, p.limits().channelNameLength);
}

std::string channelItemText(const ProjectorProfile& p, int channel) {
    // Channel 7 named "Pan" gives " 7 - Pan" here and "7-Pan" in sliderItemText(). Neither checks
    // the channel, which must lie within the model.
    return rightAligned(channel, 2) + " - " + p.channelNames[channel - 1];
}

std::string sliderItemText(const ProjectorProfile& p, int channel) {
    return std::to_string(channel) + "-" + p.channelNames[channel - 1];
}

std::size_t presetRowCount(const ProjectorProfile& p, int channel) {
    const ModelLimits& lim = p.limits();
    // A shared limit of 0 means that the channels do not compete for room.
    if (lim.presetsInProfile == 0) return lim.presetsPerChannel;
    // The room left is the shared limit less what the other channels store. With a limit of 128
    // and 100 entries stored, 10 of them here, the others hold 90 and 38 rows are free, capped by
    // the channel's own table. The inner min keeps the unsigned subtraction from wrapping below
    // zero.
    const std::size_t others = storedPresetCount(p) - std::min(storedPresetCount(p), storedLength(p, channel));
    const std::size_t free = lim.presetsInProfile > others ? lim.presetsInProfile - others : 1;
    return std::clamp<std::size_t>(free, 1, lim.presetsPerChannel);
}

std::vector<PresetRow> showPresetList(ProjectorProfile& p, int channel) {
    // Changes the profile itself, not just the rows, so the lengths and starts below come from the
    // normalized list.
    normalizePresetList(p, channel);
    const auto& list = p.presets[channel - 1];
    const bool grid = editorTraitsOf(p.model).presetGrid;
    std::vector<PresetRow> rows(presetRowCount(p, channel));
    const std::size_t length = std::min(presetListLength(p, channel), rows.size());
    // Row 0 exists even when the shared table is full, because presetRowCount() returns at least
    // 1.
    rows[0].start = " 0";
    // The grid shows a percent channel, or a list that ends with its first entry, as one default
    // row, whatever name is stored.
    if (grid && (list[0].rangeTo == 255 || p.percentDisplay[channel - 1])) {
        rows[0].rangeTo = " 255";
        rows[0].name = "-";
        return rows;
    }
    rows[0].rangeTo = (grid ? " " : "") + std::to_string(list[0].rangeTo);
    rows[0].name = list[0].name;
    for (std::size_t i = 1; i < length; ++i) {
        // A row starts one past the end of the row before: ends of 9 and 19 make row 1 start at
        // 10. Rows past the list's length keep their initial contents.
        rows[i].start = " " + std::to_string(list[i - 1].rangeTo + 1);
        rows[i].rangeTo = std::to_string(list[i].rangeTo);
        rows[i].name = list[i].name;
    }
    return rows;
}

bool setPresetRange(ProjectorProfile& p, int channel, std::size_t row, std::string_view text) {
    auto& list = p.presets[channel - 1];
    if (row >= list.size()) return false;
    list[row].rangeTo = rangeFromText(text);
    // The last row offered is forced to 255 where the list could not go on, whatever was typed.
    // This comes before normalizing, so that the list is normalized with its end in place.
    if (row + 1 >= presetRowCount(p, channel) && lastRowEndsList(p, channel)) list[row].rangeTo = 255;
    normalizePresetList(p, channel);
    // Read back after normalizing, so the answer matches the stored list: true when this row now
    // ends it.
    return list[row].rangeTo == 255;
}

void setPresetName(ProjectorProfile& p, int channel, std::size_t row, std::string_view text) {
    auto& list = p.presets[channel - 1];
    if (row < list.size()) list[row].name = firstCharacters(text, p.limits().presetNameLength);
}

void setFunctionChannel(ProjectorProfile& p, ChannelFunction function, int channel) {
    // 0 takes the function away together with its values; moving it to another channel keeps them.
    if (channel != 0 && !inModel(p, channel)) return;
    switch (function) {
    case ChannelFunction::Lamp:
        p.lampChannel = channel;
        if (channel == 0) p.lampOn = p.lampOff = 0;
        break;
    case ChannelFunction::Reset:
        p.resetChannel = channel;
        if (channel == 0) p.resetActive = 0;
        break;
    case ChannelFunction::Strobe:
        if (!p.limits().hasStrobe) return;
        p.strobeChannel = channel;
        if (channel == 0) p.strobeActive = 0;
        break;
    }
}

int functionChannel(const ProjectorProfile& p, ChannelFunction function) {
    switch (function) {
    case ChannelFunction::Lamp: return p.lampChannel;
    case ChannelFunction::Reset: return p.resetChannel;
    case ChannelFunction::Strobe: return p.strobeChannel;
    }
    return 0;
}

void setBlackoutOnAllChannels(ProjectorProfile& p, bool on) {
    if (!p.limits().hasBlackoutOnAllChannels) return;
    // Switching off clears the blackout channel even when it names a single channel.
    if (on) setChannelRole(p, kBlackoutAllChannels, SpecialRole::Blackout);
    else p.blackoutChannel = 0;
}

bool channelHasSlider(const ProjectorProfile& p, int channel) {
    // Channel 0 would match a slider that has no channel.
    return std::find(p.sliderChannels.begin(), p.sliderChannels.end(), channel) != p.sliderChannels.end();
}

void setSliderChannel(ProjectorProfile& p, std::size_t slider, int channel) {
    // Unlike names and functions, sliders accept no channel above the count in use.
    if (slider < p.sliderChannels.size() && channel >= 0 && channel <= p.channelCount)
        p.sliderChannels[slider] = channel;
}

void resetSliders(ProjectorProfile& p) { std::fill(p.sliderChannels.begin(), p.sliderChannels.end(), 0); }

void pasteChannel(ProjectorProfile& p, int from, int to, PasteKind kind) {
    if (from == to || !inModel(p, from) || !inModel(p, to)) return;
    const std::size_t a = static_cast<std::size_t>(from - 1);
    const std::size_t b = static_cast<std::size_t>(to - 1);
    const bool move = kind == PasteKind::Move;

    p.channelNames[b] = p.channelNames[a];
    p.percentDisplay[b] = p.percentDisplay[a];
    p.presets[b] = p.presets[a];
    if (move) {
        p.channelNames[a].clear();
        p.percentDisplay[a] = false;
        // Keeps the table's size; the default entry (255, "-") in front leaves a list that ends at
        // once.
        p.presets[a].assign(p.presets[a].size(), PresetEntry{});
    }

    // Clear the sliders of `to` before those of `from` arrive, so that neither is lost.
    for (int& slider : p.sliderChannels)
        if (slider == to) slider = 0;
    // Sliders follow the channel for Copy as well as Move. With sliders on 3 and 5, pasting 3 to 5
    // gives first 3 and 0, then 5 and 0; in the other order both would end up 0.
    for (int& slider : p.sliderChannels)
        if (slider == from) slider = to;

    for (int* field : channelFields(p)) {
        // The target loses its old roles in both kinds. A field names one channel, so on Copy the
        // source keeps its roles, and only Move carries them over.
        if (*field == to) *field = 0;
        if (move && *field == from) *field = to;
    }
    // A copy leaves the target's soft flag off, even if it was set before.
    p.softChannels[b] = move && p.softChannels[a];
    if (move) p.softChannels[a] = false;
}

bool copyEnabled(const ProjectorProfile& p) { return p.channelCount > 1; }

} // namespace ctl
