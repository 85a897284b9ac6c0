/*
 * Walks the variable-length preset lists of a profile from front to back and reports the first
 * place where they would leave the file.
 */
#include "core/families/ClassicProfileCheck.h"

#include <string>

#include "core/common/MessageTexts.h"

namespace ctl {

Result<void> checkClassicProfile(std::span<const std::uint8_t> file) {
    if (file.size() < kProfilePresetsOffset) {
        return makeError(Tx(msgProfileTooShort, {std::to_string(file.size()), std::to_string(kProfilePresetsOffset)}));
    }
    const std::uint8_t c = file[kProfileChannelCountOffset];
    if (c > kProfileMaxChannelIndex) {
        return makeError(Tx(msgProfileChannelCount, {std::to_string(c + 1), std::to_string(kProfileMaxChannelIndex + 1)}));
    }
    std::size_t at = kProfilePresetsOffset;
    // Lists lie back to back, and the terminator takes a whole record too: with 255 in the second
    // record of channel 1, channel 2 starts at 778 + 2 * 46 = 870. A list of 32 records needs no
    // terminator.
    for (int channel = 1; channel <= c + 1; ++channel) {
        for (int record = 1; record <= kProfileMaxPresets; ++record) {
            if (at + kProfilePresetRecord > file.size()) {
                return makeError(Tx(msgProfilePresetsPastEnd, {std::to_string(channel), std::to_string(at)}));
            }
            const std::uint8_t value = file[at];
            at += kProfilePresetRecord;
            if (value == kPresetTerminator) break;
        }
    }
    return {};
}

} // namespace ctl
