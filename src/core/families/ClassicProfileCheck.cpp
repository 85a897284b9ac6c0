#include "core/families/ClassicProfileCheck.h"

#include <string>

namespace ctl {

Result<void> checkClassicProfile(std::span<const std::uint8_t> file) {
    if (file.size() < kProfilePresetsOffset) {
        return makeError("the profile is " + std::to_string(file.size()) + " bytes, too short for its fields up to offset " +
                         std::to_string(kProfilePresetsOffset) + ".");
    }
    const std::uint8_t c = file[kProfileChannelCountOffset];
    if (c > kProfileMaxChannelIndex) {
        return makeError("the channel count at offset 529 says " + std::to_string(c + 1) + " channels; at most " +
                         std::to_string(kProfileMaxChannelIndex + 1) + " are possible.");
    }
    std::size_t at = kProfilePresetsOffset;
    for (int channel = 1; channel <= c + 1; ++channel) {
        for (int record = 1; record <= kProfileMaxPresets; ++record) {
            if (at + kProfilePresetRecord > file.size()) {
                return makeError("the preset list of channel " + std::to_string(channel) + " runs past the end of the file (offset " +
                                 std::to_string(at) + ").");
            }
            const std::uint8_t value = file[at];
            at += kProfilePresetRecord;
            if (value == kPresetTerminator) break;
        }
    }
    return {};
}

} // namespace ctl
