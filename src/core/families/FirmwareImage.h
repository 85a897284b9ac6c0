// The firmware images and the plans that send them, by the path the window's firmware
// route gives (Family.h).
//
// Image header (offsets in the file): 23 loader code; 33..35 A, the length of section 2
// (one-phase images: of their only section); 37..39 B, the length of section 1; both
// 24-bit, low byte first. Sections follow one another from offset 64; the last one
// (section 3) runs to the end of the file and is stored scrambled. The unit-library
// images have their own header (UnitLibrary.h).
#pragma once

#include <cstdint>
#include <span>

#include "core/common/Result.h"
#include "core/families/Family.h"

namespace ctl {

inline constexpr std::uint32_t kImagePayloadOffset = 64;
inline constexpr std::uint32_t kImageLoaderCodeOffset = 23;

struct ImageSections {
    std::uint8_t loaderCode = 0;
    std::uint32_t a = 0; // section 2 (one-phase images: the section)
    std::uint32_t b = 0; // section 1
    std::uint32_t section3 = 0;
};

// Reads and checks the section lengths against the file and the route (phase 4's
// writes must hold section 3). The error names the field.
Result<ImageSections> readImageSections(std::span<const std::uint8_t> file, const FirmwareRoute& route);

// The controller as the firmware path needs it.
struct FirmwareTarget {
    bool firmwareUsable = false; // its firmware runs (state 90)
    std::uint8_t loaderCode = 0;
    int configuredBaud = 0; // the rate phase 2 switches to
};

struct FirmwarePlan {
    TransferPlan plan;
    // The image is for another loader: restart the controller into its loader instead
    // and ask for a new contact; nothing of the file is sent.
    bool reentry = false;
};

// What sends `file` by `route`: the four phases (phases 1 and 2 only when the
// controller has no usable firmware), one phase, the whole file, or the unit-library
// download. Fails for an image whose lengths do not fit.
Result<FirmwarePlan> planFirmware(const FirmwareRoute& route, std::span<const std::uint8_t> file,
                                  const FirmwareTarget& target);
// The image checks of planFirmware alone, before any contact.
Result<void> checkFirmwareImage(const FirmwareRoute& route, std::span<const std::uint8_t> file);

} // namespace ctl
