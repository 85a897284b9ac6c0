// Checks a classic-layout projector profile (kind 1, device type 0) before the
// unit-library download sends its first byte: the channel count and every channel's
// preset list must stay inside the file.
#pragma once

#include <cstdint>
#include <span>

#include "core/common/Result.h"

namespace ctl {

inline constexpr std::size_t kProfileChannelCountOffset = 529; // channel count minus 1
inline constexpr std::uint8_t kProfileMaxChannelIndex = 19;
inline constexpr std::size_t kProfilePresetsOffset = 778;
inline constexpr std::size_t kProfilePresetRecord = 46; // value byte, five 9-byte names
inline constexpr int kProfileMaxPresets = 32;
inline constexpr std::uint8_t kPresetTerminator = 255;

Result<void> checkClassicProfile(std::span<const std::uint8_t> file);

} // namespace ctl
