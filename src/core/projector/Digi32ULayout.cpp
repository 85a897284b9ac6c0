// The digi 32U layout: the 320-byte header, then the 2112-byte record of one place of
// the controller's projector library, in eight blocks of 256 data bytes and 8 zeros.
#include "core/projector/DigiFixedFields.h"
#include "core/projector/LayoutFields.h"
#include "core/projector/ProfileLayouts.h"

namespace ctl {
namespace {

constexpr std::size_t kNameOffset = 320;
constexpr std::size_t kNameWidth = 16;
constexpr std::size_t kChannelNamesOffset = 336;
constexpr std::size_t kChannelNameWidth = 8;
constexpr int kLayoutChannels = 16;
constexpr std::size_t kChannelCountOffset = 464;
constexpr std::size_t kRangeTableOffset = 584;
constexpr std::size_t kEntriesPerChannel = 32;
constexpr std::size_t kNameTableOffset = 1640;
constexpr std::size_t kNameSlots = 96;
constexpr std::size_t kPresetNameWidth = 8;
constexpr std::uint8_t kChannelMask = 0x0F;
constexpr std::uint8_t kPercentNameByte = 0xFF;
constexpr std::uint8_t kNameByteBase = 0x80;
constexpr DigiFixedFieldsShape kFixedFields{16, 496, 0};

// Four channels of 32 two-byte entries per 264-byte block.
std::size_t rangeEntryOffset(int channel, std::size_t entry) {
    const auto index = static_cast<std::size_t>(channel - 1);
    return kRangeTableOffset + (index / 4) * 264 + (index % 4) * 64 + entry * 2;
}

// 32 names per block, each block followed by 8 zeros.
std::size_t nameSlotOffset(std::size_t slot) {
    return kNameTableOffset + 8 * slot + 8 * (slot / 32);
}

} // namespace

Result<ProfileFileBytes> writeDigi32ULayout(const ProjectorProfile& p, FileDate date) {
    if (p.model != ProfileModel::Channels16)
        return makeError("the digi 32U layout is written from a 16-channel profile");
    const std::size_t entries = storedPresetCount(p);
    if (entries > kNameSlots)
        return makeError("the profile's preset lists hold " + std::to_string(entries) +
                         " entries; the digi 32U name table holds " + std::to_string(kNameSlots));

    const auto header = encodeDataFileHeader(kKindOneProjector, kDigi32UDeviceType, p.comment, date);
    LayoutFieldWriter out(kDigi32UFileSize);
    out.putBytes(0, header.bytes);
    out.putText(kNameOffset, kNameWidth, p.name, ProfileTextCoding::Display);
    for (int ch = 1; ch <= kLayoutChannels; ++ch)
        out.putText(kChannelNamesOffset + (ch - 1) * kChannelNameWidth, kChannelNameWidth,
                    p.channelNames[ch - 1], ProfileTextCoding::Display);
    out.put(kChannelCountOffset, static_cast<std::uint8_t>(p.channelCount - 1));

    writeDigiFixedFields(out, p, kFixedFields, kChannelMask);

    // Range and name tables share one running name counter.
    std::size_t counter = 0;
    for (int ch = 1; ch <= kLayoutChannels; ++ch) {
        const bool inUse = ch <= p.channelCount;
        const bool percent = p.percentDisplay[ch - 1];
        const std::size_t length = presetListLength(p, ch);
        for (std::size_t e = 0; e < kEntriesPerChannel; ++e) {
            const bool stored = (inUse && e < length) || (e == 0 && percent);
            if (!stored) continue;  // two zero bytes
            const PresetEntry& entry = p.presets[ch - 1][e];
            const std::size_t at = rangeEntryOffset(ch, e);
            out.put(at, (e == 0 && percent) ? kPercentNameByte
                                            : static_cast<std::uint8_t>(kNameByteBase + counter));
            out.put(at + 1, entry.rangeTo);
            out.putText(nameSlotOffset(counter), kPresetNameWidth, entry.name, ProfileTextCoding::Display);
            ++counter;
        }
    }
    return ProfileFileBytes{std::move(out.bytes()), header.commentCut};
}

Result<void> readDigi32ULayout(std::span<const std::uint8_t> bytes, ProjectorProfile& p,
                               ProfileReadContext& context) {
    LayoutFieldReader in(bytes, context.fileName, "digi 32U");
    if (auto size = in.requireSize(kDigi32UFileSize); !size) return size;
    const ModelLimits& lim = p.limits();

    if (p.model == ProfileModel::Channels16) {
        auto comment = parseComment(bytes, context.fileName);
        if (!comment) return comment.error();
        p.comment = std::move(*comment);
    }
    p.name = firstCharacters(in.text(kNameOffset, kNameWidth, ProfileTextCoding::Display), lim.nameLength);
    // The count byte is read by its low four bits, whatever the high bits hold.
    p.channelCount = std::min((in.byte(kChannelCountOffset) & kChannelMask) + 1, lim.maxChannels);
    for (int ch = 1; ch <= p.channelCount; ++ch)
        p.channelNames[ch - 1] = firstCharacters(
            in.text(kChannelNamesOffset + (ch - 1) * kChannelNameWidth, kChannelNameWidth,
                    ProfileTextCoding::Display),
            lim.channelNameLength);

    readDigiFixedFields(in, p, kFixedFields, kChannelMask, lim.hasStrobe);

    for (int ch = 1; ch <= p.channelCount; ++ch) {
        auto& list = p.presets[ch - 1];
        bool ended = false;
        for (std::size_t e = 0; e < kEntriesPerChannel; ++e) {
            const std::size_t at = rangeEntryOffset(ch, e);
            const std::size_t index = in.byte(at) & 0x7F;
            const std::uint8_t rangeTo = in.byte(at + 1);
            if (e == 0 && lim.hasPercentDisplay) p.percentDisplay[ch - 1] = index >= kNameSlots;
            list[e].rangeTo = ended ? 255 : rangeTo;
            // A value that does not rise ends the list when it is shown.
            ended = ended || rangeTo == 255 || (e > 0 && rangeTo <= list[e - 1].rangeTo);
            // Indexes past the table (the percent mark among them) take the name of slot 0.
            const std::size_t slot = index < kNameSlots ? index : 0;
            list[e].name = firstCharacters(
                in.text(nameSlotOffset(slot), kPresetNameWidth, ProfileTextCoding::Display),
                lim.presetNameLength);
        }
        // The 32-channel model holds longer lists: a 32-entry list without an end would
        // run on into whatever its entries 33.. held before. Entry 33 becomes the default
        // entry (255, "-"), which ends the list as it does on a new profile.
        if (!ended && lim.presetsPerChannel > kEntriesPerChannel) {
            list[kEntriesPerChannel] = PresetEntry{};
            context.notes.push_back("channels[" + std::to_string(ch) +
                                    "]: the file's list of 32 entries has no end; entry 33 (255, \"-\") ends it");
        }
    }
    if (in.failed()) return in.truncatedError();
    return {};
}

} // namespace ctl
