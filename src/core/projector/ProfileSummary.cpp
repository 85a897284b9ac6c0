#include "core/projector/ProfileSummary.h"

#include "core/common/ByteCursor.h"
#include "core/projector/ProfileLayout.h"
#include "core/projector/ProfileTextCoding.h"

#include <algorithm>

namespace ctl {
namespace {

struct SummaryFields {
    std::size_t nameOffset, nameWidth;
    std::size_t manufacturerOffset, manufacturerWidth;  // width 0: none
    std::size_t countOffset;
    std::uint8_t countMask;  // 0xFF: the whole byte
    int maxChannels;
    std::size_t fixedPartEnd;
    ProfileTextCoding coding;
};

SummaryFields fieldsOf(ProfileLayout layout) {
    switch (layout) {
    case ProfileLayout::Digi32U: return {320, 16, 0, 0, 464, 0x0F, 16, 2432, ProfileTextCoding::Display};
    case ProfileLayout::Genius: return {576, 10, 586, 12, 529, 0xFF, 20, 778, ProfileTextCoding::Comment};
    case ProfileLayout::Digi64U: return {320, 16, 336, 16, 464, 0x1F, 32, 2168, ProfileTextCoding::Display};
    }
    return {};
}

std::string trimTrailingSpaces(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

} // namespace

std::optional<ProfileSummary> summarizeProfileFile(std::span<const std::uint8_t> bytes) {
    ByteCursor cursor(bytes);
    std::uint8_t kind = 0, deviceType = 0;
    if (!cursor.peekAt(kProfileKindOffset, kind) || !cursor.peekAt(kProfileDeviceTypeOffset, deviceType))
        return std::nullopt;
    const auto layout = profileLayoutFor(kind, deviceType);
    if (!layout) return std::nullopt;
    const SummaryFields f = fieldsOf(*layout);
    if (bytes.size() < f.fixedPartEnd) return std::nullopt;

    ProfileSummary summary;
    summary.layout = std::string(profileLayoutName(*layout));
    summary.name = trimTrailingSpaces(decodeProfileText(bytes.subspan(f.nameOffset, f.nameWidth), f.coding));
    if (f.manufacturerWidth > 0)
        summary.manufacturer = trimTrailingSpaces(
            decodeProfileText(bytes.subspan(f.manufacturerOffset, f.manufacturerWidth), f.coding));
    // As the readers take it: a genius count byte above the layout reads as 20.
    summary.channelCount = std::min((bytes[f.countOffset] & f.countMask) + 1, f.maxChannels);
    return summary;
}

} // namespace ctl
