/*
 * Recognizes a profile from its kind and device-type bytes, reads it into a temporary profile of
 * the model that writes that layout, and copies out the few values a summary needs. A failure at
 * any step gives no summary at all, never a partly filled one.
 */
#include "core/projector/ProfileSummary.h"

#include "core/projector/ProfileLayout.h"
#include "core/projector/ProfileLayouts.h"

namespace ctl {
namespace {

std::string trimTrailingSpaces(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

} // namespace

std::optional<ProfileSummary> summarizeProfileFile(std::span<const std::uint8_t> bytes) {
    // Both header bytes are read next, at offsets 16 and 17, so at least 18 bytes are needed.
    if (bytes.size() <= kProfileDeviceTypeOffset) return std::nullopt;
    const auto layout = profileLayoutFor(bytes[kProfileKindOffset], bytes[kProfileDeviceTypeOffset]);
    if (!layout) return std::nullopt;

    // Read as the editor that writes the layout would read it.
    ProjectorProfile profile(modelWritingLayout(*layout));
    // The reader's notes and error text end here with the context, so the file name can stay
    // empty.
    ProfileReadContext context{"", Language::English, {}};
    if (!readProfileLayout(*layout, bytes, profile, context)) return std::nullopt;

    ProfileSummary summary;
    summary.layout = std::string(profileLayoutName(*layout));
    summary.name = trimTrailingSpaces(profile.name);
    if (profile.limits().manufacturerLength > 0) summary.manufacturer = trimTrailingSpaces(profile.manufacturer);
    summary.channelCount = profile.channelCount;
    return summary;
}

} // namespace ctl
