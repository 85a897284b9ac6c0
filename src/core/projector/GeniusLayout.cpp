// The genius layout: the 320-byte header, a fixed part up to offset 778, then the
// preset lists of all 20 channels, each up to and including its ending entry. Its
// texts are in the comment code of the header, not the display character set.
#include "core/projector/LayoutFields.h"
#include "core/projector/ProfileLayouts.h"

namespace ctl {
namespace {

constexpr int kLayoutChannels = 20;
constexpr std::size_t kChannelCountOffset = 529;
constexpr std::size_t kFlagsOffset = 530;
constexpr std::size_t kBlackoutOpenOffset = 538;
constexpr std::size_t kBlackoutClosedOffset = 539;
constexpr std::size_t kLampOnOffset = 540;
constexpr std::size_t kLampOffOffset = 541;
constexpr std::size_t kResetActiveOffset = 542;
constexpr std::size_t kSlidersOffset = 545;
constexpr std::size_t kLayoutSliders = 18;
constexpr std::size_t kNameOffset = 576;
constexpr std::size_t kNameWidth = 10;
constexpr std::size_t kManufacturerOffset = 586;
constexpr std::size_t kManufacturerWidth = 12;
constexpr std::size_t kChannelNamesOffset = 598;
constexpr std::size_t kTextWidth = 9;  // channel and preset names
// An entry is one range byte followed by five names of 9 bytes, 1 + 5 * 9 = 46 bytes in all.
constexpr std::size_t kNameSlotsPerEntry = 5;
constexpr std::size_t kMaxEntries = 32;
constexpr std::uint8_t kNoChannel = 255;
constexpr std::uint8_t kSliderMask = 0x1F;
constexpr auto kCoding = ProfileTextCoding::Comment;

// Channel fields in file order: the channel byte (channel - 1, 255 when none) and its
// flag bit in byte 530.
enum class GeniusChannel { Pan, Tilt, PanFine, TiltFine, Blackout, Lamp, Reset, Dimmer };
struct ChannelField {
    GeniusChannel which;
    std::size_t offset;
    std::uint8_t flag;
};
// The writer and the reader both walk this table, so a changed offset or flag applies to both. The
// dimmer byte stands apart from the other seven, behind the values of blackout, lamp and reset.
constexpr ChannelField kChannelFields[] = {
    {GeniusChannel::Pan, 531, 0x01},      {GeniusChannel::Tilt, 532, 0x02},
    {GeniusChannel::PanFine, 533, 0x04},  {GeniusChannel::TiltFine, 534, 0x08},
    {GeniusChannel::Blackout, 535, 0x10}, {GeniusChannel::Lamp, 536, 0x20},
    {GeniusChannel::Reset, 537, 0x40},    {GeniusChannel::Dimmer, 544, 0x80},
};

// The doubled parentheses make the return type a reference that follows the constness of the
// profile: the writer reads through a const reference, and the reader assigns through a mutable
// one.
template <typename Profile>
auto channelOf(Profile& p, GeniusChannel which) -> decltype((p.panChannel)) {
    switch (which) {
    case GeniusChannel::Pan: return p.panChannel;
    case GeniusChannel::Tilt: return p.tiltChannel;
    case GeniusChannel::PanFine: return p.panFineChannel;
    case GeniusChannel::TiltFine: return p.tiltFineChannel;
    case GeniusChannel::Blackout: return p.blackoutChannel;
    case GeniusChannel::Lamp: return p.lampChannel;
    case GeniusChannel::Reset: return p.resetChannel;
    case GeniusChannel::Dimmer: return p.dimmerChannel;
    }
    return p.panChannel;
}

// Separates the functions that replaceRoles handles from lamp and reset, which have no role here
// and are stored straight into their profile fields.
std::optional<SpecialRole> roleOf(GeniusChannel which) {
    switch (which) {
    case GeniusChannel::Pan: return SpecialRole::Pan;
    case GeniusChannel::Tilt: return SpecialRole::Tilt;
    case GeniusChannel::PanFine: return SpecialRole::PanFine;
    case GeniusChannel::TiltFine: return SpecialRole::TiltFine;
    case GeniusChannel::Blackout: return SpecialRole::Blackout;
    case GeniusChannel::Dimmer: return SpecialRole::Dimmer;
    default: return std::nullopt;
    }
}

// Slot 1 for Hungarian, slot 3 for German, slot 2 for every other language.
std::size_t nameSlotFor(Language language) {
    // The results are zero-based: German, the third slot, gives 2.
    switch (language) {
    case Language::Hungarian: return 0;
    case Language::German: return 2;
    default: return 1;
    }
}

} // namespace

// The file has no fixed size, so the lengths of the lists are summed first and the buffer is made
// to fit. Unlike the digi layouts, the lists of channels past the channel count are written as
// well.
Result<ProfileFileBytes> writeGeniusLayout(const ProjectorProfile& p, FileDate date) {
    if (p.model != ProfileModel::Channels20)
        return makeError("the genius layout is written from a 20-channel profile");

    // This sum must cover the same channels and lengths as the list loop at the end, or the
    // entries would not match the buffer.
    std::size_t listBytes = 0;
    for (int ch = 1; ch <= kLayoutChannels; ++ch) listBytes += presetListLength(p, ch) * kGeniusEntrySize;
    const auto header = encodeDataFileHeader(kKindClassicProjector, kGeniusDeviceType, p.comment, date);
    LayoutFieldWriter out(kGeniusListsOffset + listBytes);
    out.putBytes(0, header.bytes);
    out.put(kChannelCountOffset, static_cast<std::uint8_t>(p.channelCount - 1));

    std::uint8_t flags = 0;
    for (const auto& field : kChannelFields) {
        const int channel = channelOf(p, field.which);
        if (channel != 0) flags |= field.flag;
        // With no channel the byte is 255 and the flag stays clear; the reader goes by the flag
        // alone.
        out.put(field.offset, channel != 0 ? static_cast<std::uint8_t>(channel - 1) : kNoChannel);
    }
    out.put(kFlagsOffset, flags);
    out.put(kBlackoutOpenOffset, p.blackoutOpen);
    out.put(kBlackoutClosedOffset, p.blackoutClosed);
    out.put(kLampOnOffset, p.lampOn);
    out.put(kLampOffOffset, p.lampOff);
    out.put(kResetActiveOffset, p.resetActive);
    // Sliders have no bit in the flag byte, so their bytes carry the mark that a channel is set.
    for (std::size_t s = 0; s < kLayoutSliders; ++s)
        out.put(kSlidersOffset + s, markedChannelByte(p.sliderChannels[s]));
    out.putText(kNameOffset, kNameWidth, p.name, kCoding);
    out.putText(kManufacturerOffset, kManufacturerWidth, p.manufacturer, kCoding);
    for (int ch = 1; ch <= kLayoutChannels; ++ch)
        out.putText(kChannelNamesOffset + (ch - 1) * kTextWidth, kTextWidth, p.channelNames[ch - 1], kCoding);

    // The offset runs on from one channel to the next without padding or a table of starts: if
    // channel 1 has 2 entries, channel 2 begins two entry sizes after the start of the lists.
    std::size_t at = kGeniusListsOffset;
    for (int ch = 1; ch <= kLayoutChannels; ++ch) {
        const std::size_t length = presetListLength(p, ch);
        for (std::size_t e = 0; e < length; ++e) {
            const PresetEntry& entry = p.presets[ch - 1][e];
            out.put(at, entry.rangeTo);
            // The same name in all five language slots.
            for (std::size_t slot = 0; slot < kNameSlotsPerEntry; ++slot)
                out.putText(at + 1 + slot * kTextWidth, kTextWidth, entry.name, kCoding);
            at += kGeniusEntrySize;
        }
    }
    return ProfileFileBytes{std::move(out.bytes()), header.commentCut};
}

// Reads the fixed part first and then walks the lists, cutting texts and channels down to the
// model's limits. Fields are stored as they are read, so after an error the profile may be partly
// filled.
Result<void> readGeniusLayout(std::span<const std::uint8_t> bytes, ProjectorProfile& p,
                              ProfileReadContext& context) {
    LayoutFieldReader in(bytes, context.fileName, "genius");
    // Only the fixed part can be demanded up front, since the length of the lists is known only by
    // walking them.
    if (auto size = in.requireSize(kGeniusListsOffset); !size) return size;
    const ModelLimits& lim = p.limits();

    auto comment = parseComment(bytes, context.fileName);
    if (!comment) return comment.error();
    p.comment = std::move(*comment);
    p.name = firstCharacters(in.text(kNameOffset, kNameWidth, kCoding), lim.nameLength);
    // The whole byte counts, without a mask, so a byte of 19 gives 20 channels and larger values
    // are cut to the model's limit with a note.
    const int fileChannels = in.byte(kChannelCountOffset) + 1;
    p.channelCount = std::min(fileChannels, lim.maxChannels);
    if (fileChannels > lim.maxChannels)
        context.notes.push_back("the file has " + std::to_string(fileChannels) + " channels; the " +
                                std::string(lim.id) + " model reads the first " + std::to_string(lim.maxChannels));
    if (lim.manufacturerLength > 0)
        p.manufacturer = firstCharacters(in.text(kManufacturerOffset, kManufacturerWidth, kCoding),
                                         lim.manufacturerLength);
    for (int ch = 1; ch <= p.channelCount; ++ch)
        p.channelNames[ch - 1] = firstCharacters(
            in.text(kChannelNamesOffset + (ch - 1) * kTextWidth, kTextWidth, kCoding), lim.channelNameLength);

    // Channel bytes hold channel - 1 as a whole byte: past the layout's 20 channels the
    // file is broken; past the reading model's channels the function is dropped.
    const std::uint8_t flags = in.byte(kFlagsOffset);
    std::vector<RoleAssignment> roles;
    for (const auto& field : kChannelFields) {
        int channel = 0;
        if (flags & field.flag) {
            // A byte of 255 under a set flag becomes 256 and is refused below as outside the
            // layout.
            channel = in.byte(field.offset) + 1;
            if (channel > kLayoutChannels)
                return in.errorAt(field.offset, "channel byte " + std::to_string(channel - 1) +
                                                    " is outside the genius layout's 20 channels");
            // Channel 18 is valid in this layout but is dropped for a model of 16 channels, with a
            // note, and the rest of the file is still read.
            if (channel > lim.maxChannels) {
                context.notes.push_back("the channel " + std::to_string(channel) + " at offset " +
                                        std::to_string(field.offset) + " is beyond the " +
                                        std::string(lim.id) + " model; dropped");
                channel = 0;
            }
        }
        // Roles are collected even with channel 0, so that replaceRoles receives an entry for each
        // of the six; lamp and reset are assigned at once.
        if (const auto role = roleOf(field.which)) roles.push_back({*role, channel});
        else channelOf(p, field.which) = channel;
    }
    replaceRoles(p, roles);
    // The blackout channel is known only after replaceRoles, while lamp and reset were set in the
    // loop. Each value is kept only together with its channel.
    const bool blackoutSet = p.blackoutChannel != 0;
    p.blackoutOpen = blackoutSet ? in.byte(kBlackoutOpenOffset) : 0;
    p.blackoutClosed = blackoutSet ? in.byte(kBlackoutClosedOffset) : 0;
    p.lampOn = p.lampChannel ? in.byte(kLampOnOffset) : 0;
    p.lampOff = p.lampChannel ? in.byte(kLampOffOffset) : 0;
    p.resetActive = p.resetChannel ? in.byte(kResetActiveOffset) : 0;

    for (std::size_t s = 0; s < std::min(kLayoutSliders, lim.sliderCount); ++s) {
        const int channel = channelFromMarkedByte(in.byte(kSlidersOffset + s), kSliderMask);
        // Five mask bits can name channels the model lacks; such a slider is left unassigned, and
        // no note is added.
        p.sliderChannels[s] = channel <= lim.maxChannels ? channel : 0;
    }

    const std::size_t slot = nameSlotFor(context.language);
    std::size_t at = kGeniusListsOffset;
    // Each list starts where the one before it ended, so the channels must be read in order from
    // 1. Lists of channels past the count come last and are left unread.
    for (int ch = 1; ch <= p.channelCount; ++ch) {
        auto& list = p.presets[ch - 1];
        // Only 255 ends a list here; a value that does not rise does not, unlike in the digi
        // readers. After 32 entries without a 255 the next channel is taken to begin.
        for (std::size_t e = 0; e < kMaxEntries; ++e) {
            // The value is dropped: reading the entry's last byte makes the reader fail if the
            // file stops inside the entry, even when the chosen name slot would still fit.
            in.byte(at + kGeniusEntrySize - 1);  // the whole entry must be there
            list[e].rangeTo = in.byte(at);
            list[e].name = firstCharacters(in.text(at + 1 + slot * kTextWidth, kTextWidth, kCoding),
                                           lim.presetNameLength);
            at += kGeniusEntrySize;
            // Checked for each entry, so that a cut file is reported before its range value can be
            // taken for the end of a list.
            if (in.failed()) return in.truncatedError();
            // The entries behind the end are not touched and keep what the profile held.
            if (list[e].rangeTo == 255) break;
        }
    }
    if (in.failed()) return in.truncatedError();
    return {};
}

} // namespace ctl
