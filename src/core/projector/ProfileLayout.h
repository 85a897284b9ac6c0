// The three file layouts of projector profiles and how a file's kind and device-type
// bytes name them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ctl {

enum class ProfileLayout { Digi32U, Genius, Digi64U };

// "digi 32U", "genius", "digi 64U".
std::string_view profileLayoutName(ProfileLayout layout);

// Header bytes every profile reader looks at first.
inline constexpr std::size_t kProfileKindOffset = 16;
inline constexpr std::size_t kProfileDeviceTypeOffset = 17;
inline constexpr std::size_t kProfileHeaderSize = 320;

// Kind bytes of profile files.
inline constexpr std::uint8_t kKindClassicProjector = 1;  // genius layout
inline constexpr std::uint8_t kKindOneProjector = 12;     // digi 32U / digi 64U layouts

// Device types written into the header.
inline constexpr std::uint8_t kDigi32UDeviceType = 5;
inline constexpr std::uint8_t kGeniusDeviceType = 0;
inline constexpr std::uint8_t kDigi64UDeviceType = 18;

// Device types whose one-projector files carry each layout, as their families say.
bool isDigi32UDeviceType(std::uint8_t deviceType);  // 5, 6, 8, 12
bool isDigi64UDeviceType(std::uint8_t deviceType);  // 18..24

// The layout a file's kind and device-type bytes announce, if any.
std::optional<ProfileLayout> profileLayoutFor(std::uint8_t kind, std::uint8_t deviceType);

} // namespace ctl
