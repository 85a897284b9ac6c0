// The digi 64U layout: the 320-byte header with an empty comment, then seven blocks of
// 256 data bytes and 8 zeros: the fixed fields, the first-entry table, the channel
// names, and the pair and name tables of the preset lists (128 places, shared by all
// channels).
#include "core/projector/DigiFixedFields.h"
#include "core/projector/LayoutFields.h"
#include "core/projector/ProfileLayouts.h"

namespace ctl {
namespace {

// Each table starts a new block of 264 bytes: the channel names at 320 + 264 = 584, the pairs at
// 848 and the preset names at 1112. The 32 names of 8 bytes and the 128 pairs of 2 bytes each fill
// the 256 data bytes of one block exactly, so neither needs a gap inside its table.
constexpr std::size_t kNameOffset = 320;
constexpr std::size_t kManufacturerOffset = 336;
constexpr std::size_t kTextWidth16 = 16;
constexpr std::size_t kChannelCountOffset = 464;
// One bit per channel in four bytes, 514 to 517, right after the two reset bytes at 512 and 513.
constexpr std::size_t kSoftFlagsOffset = 514;
constexpr std::size_t kFirstEntryOffset = 544;
constexpr std::size_t kChannelNamesOffset = 584;
constexpr std::size_t kChannelNameWidth = 8;
constexpr int kLayoutChannels = 32;
constexpr std::size_t kPairTableOffset = 848;
constexpr std::size_t kNameTableOffset = 1112;
constexpr std::size_t kPresetNameWidth = 8;
constexpr std::size_t kTablePlaces = 128;
// Any first-entry byte of 128 or more is read back as percent display. Places run from 0 to 127,
// so a real place cannot be mistaken for this mark.
constexpr std::uint8_t kNotStored = 0xFF;
constexpr std::uint8_t kChannelMask32 = 0x1F;
constexpr std::uint8_t kChannelMask16 = 0x0F;
constexpr DigiFixedFieldsShape kFixedFields{32, 512, 0x40};

std::size_t pairOffset(std::size_t index) { return kPairTableOffset + 2 * index; }
// Every 32 names the 8 zeros that close a block are skipped: slot 31 lies at 1112 + 248 = 1360,
// slot 32 at 1112 + 256 + 8 = 1376.
std::size_t nameSlotOffset(std::size_t slot) { return kNameTableOffset + 8 * slot + 8 * (slot / 32); }

} // namespace

Result<ProfileFileBytes> writeDigi64ULayout(const ProjectorProfile& p, FileDate date) {
    if (p.model != ProfileModel::Channels32)
        return makeError("the digi 64U layout is written from a 32-channel profile");
    // The reader follows a list until a value ends it, so a list without an end would run on into
    // the pairs of the next channel. Percent channels are exempt because their lists are not
    // written at all.
    for (int ch = 1; ch <= p.channelCount; ++ch)
        if (!p.percentDisplay[ch - 1] && !presetListHasEnd(p, ch))
            return makeError("channels[" + std::to_string(ch) + "]: its list of " +
                             std::to_string(p.presets[ch - 1].size()) +
                             " entries has no entry reaching 255; the digi 64U tables need a list's "
                             "last entry to end it");
    const std::size_t entries = storedPresetCount(p);
    if (entries > kTablePlaces)
        return makeError("the profile's preset lists hold " + std::to_string(entries) +
                         " entries; the digi 64U pair and name tables hold " + std::to_string(kTablePlaces));

    // The comment passed is empty whatever the profile holds, which is why the result at the end
    // reports no cut comment.
    const auto header = encodeDataFileHeader(kKindOneProjector, kDigi64UDeviceType, {}, date);
    LayoutFieldWriter out(kDigi64UFileSize);
    out.putBytes(0, header.bytes);
    out.putText(kNameOffset, kTextWidth16, p.name, ProfileTextCoding::Display);
    out.putText(kManufacturerOffset, kTextWidth16, p.manufacturer, ProfileTextCoding::Display);
    out.put(kChannelCountOffset, static_cast<std::uint8_t>(p.channelCount - 1));

    writeDigiFixedFields(out, p, kFixedFields, kChannelMask32);
    // Eight channels share a byte, so each bit is ORed into what is already there. Channel 10
    // gives 9 / 8 = 1 and 9 % 8 = 1: bit 1 of byte 515.
    for (int ch = 1; ch <= kLayoutChannels; ++ch)
        if (p.softChannels[ch - 1]) {
            const std::size_t at = kSoftFlagsOffset + (ch - 1) / 8;
            out.put(at, static_cast<std::uint8_t>(out.bytes()[at] | (1u << ((ch - 1) % 8))));
        }

    // One counter runs through the lists of all channels and is never reset, so the lists lie back
    // to back. With 3 entries in channel 1 and 2 in channel 2, the first-entry bytes are 0, 3 and,
    // for channel 3, 5.
    std::size_t index = 0;
    for (int ch = 1; ch <= kLayoutChannels; ++ch) {
        const bool stored = ch <= p.channelCount && !p.percentDisplay[ch - 1];
        // This must come before the entry loop, while the counter still stands at this channel's
        // first place.
        out.put(kFirstEntryOffset + ch - 1, stored ? static_cast<std::uint8_t>(index) : kNotStored);
        const std::size_t nameAt = kChannelNamesOffset + (ch - 1) * kChannelNameWidth;
        if (ch <= p.channelCount)
            out.putText(nameAt, kChannelNameWidth, p.channelNames[ch - 1], ProfileTextCoding::Display);
        else
            out.fill(nameAt, kChannelNameWidth, 0xFF);
        if (!stored) continue;
        const std::size_t length = presetListLength(p, ch);
        for (std::size_t e = 0; e < length; ++e, ++index) {
            const PresetEntry& entry = p.presets[ch - 1][e];
            // The first byte of a pair numbers its name slot, which here equals the place of the
            // pair. readDigi64ULayout does not look at this byte and takes the name from the slot
            // with the pair's own place, so the two tables must stay in step.
            out.put(pairOffset(index), static_cast<std::uint8_t>(index));
            out.put(pairOffset(index) + 1, entry.rangeTo);
            out.putText(nameSlotOffset(index), kPresetNameWidth, entry.name, ProfileTextCoding::Display);
        }
    }
    // The unused pairs repeat the last byte written before them: the 255 that ended the
    // last list, or the zeros before the table when no channel has a list.
    const std::uint8_t padding = index > 0 ? 0xFF : 0x00;
    for (std::size_t i = index; i < kTablePlaces; ++i) out.fill(pairOffset(i), 2, padding);
    return ProfileFileBytes{std::move(out.bytes()), false};
}

// Fills the profile within the limits of its own model, which need not be the 32-channel one. What
// does not fit is reported through the context's notes and the call still succeeds; only a wrong
// size or a failed read gives an error.
Result<void> readDigi64ULayout(std::span<const std::uint8_t> bytes, ProjectorProfile& p,
                               ProfileReadContext& context) {
    LayoutFieldReader in(bytes, context.fileName, "digi 64U");
    if (auto size = in.requireSize(kDigi64UFileSize); !size) return size;
    const ModelLimits& lim = p.limits();
    const bool wide = p.model == ProfileModel::Channels32;
    // The narrower mask folds the role, lamp, reset and strobe channels of a smaller model into 1
    // to 16.
    const std::uint8_t mask = wide ? kChannelMask32 : kChannelMask16;

    p.name = firstCharacters(in.text(kNameOffset, kTextWidth16, ProfileTextCoding::Display), lim.nameLength);
    // The count is read with the 32-channel mask for every model, so that a file too wide for the
    // model is noticed: a byte of 19 means 20 channels, where four bits would have given 4.
    const int fileChannels = (in.byte(kChannelCountOffset) & kChannelMask32) + 1;
    if (fileChannels > lim.maxChannels) {
        context.notes.push_back("the file has " + std::to_string(fileChannels) + " channels; the " +
                                std::string(lim.id) + " model took only its name");
        return {};
    }
    p.channelCount = fileChannels;
    if (lim.manufacturerLength > 0)
        p.manufacturer = in.text(kManufacturerOffset, kTextWidth16, ProfileTextCoding::Display);
    for (int ch = 1; ch <= p.channelCount; ++ch)
        p.channelNames[ch - 1] = in.text(kChannelNamesOffset + (ch - 1) * kChannelNameWidth,
                                         kChannelNameWidth, ProfileTextCoding::Display);

    // All 32 flags are read, including those of channels past the channel count.
    if (lim.hasSoft)
        for (int ch = 1; ch <= kLayoutChannels; ++ch)
            p.softChannels[ch - 1] = (in.byte(kSoftFlagsOffset + (ch - 1) / 8) >> ((ch - 1) % 8)) & 1;
    // Roles come after the SOFT flags: a channel given both keeps its other role.
    readDigiFixedFields(in, p, kFixedFields, mask, true);

    for (int ch = 1; ch <= p.channelCount; ++ch) {
        const std::uint8_t first = in.byte(kFirstEntryOffset + ch - 1);
        // A percent channel has no list in the file; its entries in the profile stay as they were.
        p.percentDisplay[ch - 1] = first >= 128;
        if (first >= 128) continue;
        auto& list = p.presets[ch - 1];
        // The list runs from its first place to an entry of 255, and never past the
        // table's last place: a list still open there ends at that place.
        const std::size_t places = kTablePlaces - first;
        std::size_t length = 0;
        bool ended = false;
        // Starts below every byte value, so that a first entry of 0 counts as rising.
        int previous = -1;
        while (length < places && !ended) {
            const std::size_t index = first + length;
            // The ending entry still belongs to the list: 100, 200, 150 stops at the third value
            // with a length of 3.
            const std::uint8_t rangeTo = in.byte(pairOffset(index) + 1);
            // A value that does not rise ends the list when it is shown.
            ended = rangeTo == 255 || rangeTo <= previous;
            previous = rangeTo;
            // Entries past the model's list are still counted, because the note below reports the
            // full length.
            if (length < list.size()) {
                list[length].rangeTo = rangeTo;
                list[length].name = in.text(nameSlotOffset(index), kPresetNameWidth, ProfileTextCoding::Display);
            }
            ++length;
        }
        if (length > list.size()) {
            context.notes.push_back("channels[" + std::to_string(ch) + "]: the file's list has " +
                                    std::to_string(length) + " entries; the " + std::string(lim.id) +
                                    " model holds " + std::to_string(list.size()) + ", so entry " +
                                    std::to_string(list.size()) + " now ends it");
            // The index is zero-based, whereas the note counts entries from 1.
            endPresetListAt(p, ch, list.size() - 1);
        } else if (!ended) {
            context.notes.push_back("channels[" + std::to_string(ch) +
                                    "]: the file's list runs to the end of the table without an "
                                    "entry of 255; its last entry now ends it");
            // The length is at least 1 here: the first place is at most 127, so the loop above has
            // run at least once.
            endPresetListAt(p, ch, length - 1);
        }
        // Entries behind the end get 255 so that no old range survives there; their names are
        // kept.
        for (std::size_t e = std::min(length, list.size()); e < list.size(); ++e) list[e].rangeTo = 255;
    }
    if (in.failed()) return in.truncatedError();
    return {};
}

} // namespace ctl
