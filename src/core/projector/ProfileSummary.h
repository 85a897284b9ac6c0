// A quick look at a file: is it a projector profile, in which layout, and what does it
// describe. Used by the file inspection of the command-line tool; it never changes
// anything and never reads past the end of the bytes it is given.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ctl {

struct ProfileSummary {
    std::string layout;                       // "digi 32U", "genius" or "digi 64U"
    std::string name;                         // UTF-8, trailing padding removed
    std::optional<std::string> manufacturer;  // only layouts that carry one
    int channelCount = 0;
};

// The summary of a profile file as the editor that writes its layout reads it, or
// nothing when the bytes are not a profile file of a known layout (wrong kind or device
// type) or that editor cannot read them (truncated, broken comment, channel byte out
// of range). The signature is not checked here; the caller reports it separately.
std::optional<ProfileSummary> summarizeProfileFile(std::span<const std::uint8_t> bytes);

} // namespace ctl
