// The firmware paths of the family windows as step plans for the TransferEngine.
//
// Image header (offsets in the file): 23 loader code; 33..35 A, the length of section 2
// (one-phase images: of their only section); 37..39 B, the length of section 1; both
// 24-bit, low byte first. Sections follow one another from offset 64; the last one
// (section 3) runs to the end of the file and is stored scrambled.
#pragma once

#include <cstdint>
#include <span>

#include "core/common/Result.h"
#include "core/copy/TransferPlan.h"
#include "core/copy/UpgradeWindow.h"

namespace ctl {

inline constexpr std::uint32_t kImagePayloadOffset = 64;
inline constexpr std::uint32_t kImageLoaderCodeOffset = 23;
// The 32U's phase 4 writes section 3 in three pieces, the last one ending with page 445.
inline constexpr std::uint32_t kDigi32USection3Max = 12672 + 792 + 4488;

struct ImageSections {
    std::uint8_t loaderCode = 0;
    std::uint32_t a = 0; // section 2 (one-phase images: the section)
    std::uint32_t b = 0; // section 1
    std::uint32_t section3 = 0;
};

// Reads and checks the section lengths against the file; `onePhase` images have one
// section of length A. The error names the field.
Result<ImageSections> readImageSections(std::span<const std::uint8_t> file, FirmwarePath path);

// The four-phase upgrade: phases 1 and 2 only when the controller has no usable firmware.
TransferPlan fourPhasePlan(const UpgradeWindow& window, const ImageSections& sections, std::size_t fileSize,
                           bool firmwareUsable, int configuredBaud);
TransferPlan onePhasePlan(const ImageSections& sections, std::size_t fileSize);
// The whole file, header included, as one sector write at 0x100000.
TransferPlan wholeFilePlan(std::size_t fileSize);

} // namespace ctl
