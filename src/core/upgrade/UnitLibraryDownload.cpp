#include "core/upgrade/UnitLibraryDownload.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/common/LinkConstants.h"
#include "core/link/SerialLink.h"

namespace ctl {
namespace lc = link_constants;

namespace {

// Also the smallest image size accepted, which keeps the header reads up to offset 62 inside the
// file.
constexpr std::uint32_t kSectionsStart = 64;
constexpr std::size_t kCheckByteOffset = 32;
constexpr std::array<std::size_t, 4> kSizeOffsets = {33, 42, 51, 60};
constexpr std::uint8_t kCmdCheck = 0x04;
constexpr std::uint8_t kCmdStep3 = 0x06;
constexpr std::uint8_t kCmdSection2 = 0x0E;

std::vector<HeadByte> guarded(std::uint8_t command, std::uint8_t seed) {
    std::vector<HeadByte> head{{command, Parity::Mark}};
    for (int i = 1; i <= 16; ++i) head.push_back({GuardByte(i, seed), Parity::Space});
    return head;
}

TransferStep sectionStep(int phase, std::vector<HeadByte> head, std::uint32_t offset, std::uint32_t length, int passes) {
    TransferStep step;
    step.mode = StepMode::Stream;
    step.phase = phase;
    step.head = std::move(head);
    step.body = {BodySource::File, offset, length, passes};
    return step;
}

} // namespace

TransferFlags unitLibraryFlags() {
    return {OpFlag::opLetoltes7,
            {OpFlag::opLetoltes1, OpFlag::opLetoltes2, OpFlag::opLetoltes3, OpFlag::opLetoltes4, OpFlag::opLetoltes5,
             OpFlag::opLetoltes6},
            kUnitLibraryTimeoutMs};
}

Result<UnitFirmwareImage> readUnitFirmwareImage(std::span<const std::uint8_t> f) {
    if (f.size() < kSectionsStart) {
        return makeError("the image is " + std::to_string(f.size()) + " bytes, shorter than its 64-byte header.");
    }
    UnitFirmwareImage image;
    image.checkByte = f[kCheckByteOffset];
    std::uint64_t end = kSectionsStart;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t at = kSizeOffsets[i];
        // Three bytes, low byte first: 00 10 00 gives 4096, so a first section of that length ends
        // at offset 4160.
        image.sections[i] = std::uint32_t{f[at]} | std::uint32_t{f[at + 1]} << 8 | std::uint32_t{f[at + 2]} << 16;
        end += image.sections[i];
        // Checked after each section, so the error names the first one that does not fit. Bytes
        // left over behind section 4 are accepted, and so is a length of zero.
        if (end > f.size()) {
            return makeError("section " + std::to_string(i + 1) + " (length at offset " + std::to_string(at) +
                             ") runs past the end of the image.");
        }
    }
    return image;
}

TransferPlan unitFirmwarePlan(const UnitFirmwareImage& image) {
    const auto& s = image.sections;
    TransferPlan plan;
    plan.total = 2 * (std::int64_t{s[0]} + s[1] + s[2] + s[3]);
    auto index = std::make_shared<int>(0);
    plan.next = [image, index](std::span<const std::uint8_t> buffer) -> std::optional<TransferStep> {
        const auto& s = image.sections;
        const std::uint32_t at2 = kSectionsStart + s[0];
        switch ((*index)++) {
        case 0:
            return sectionStep(1, guarded(kCmdStream, lc::kSeedStream05), kSectionsStart, s[0], 1);
        case 1: {
            TransferStep check;
            check.phase = 2;
            check.head = {{kCmdCheck, Parity::Mark, 0}};
            return check;
        }
        case 2: {
            if (buffer[0] != image.checkByte) {
                char text[120];
                std::snprintf(text, sizeof text,
                              "The controller answered 0x%02X to the firmware check; the image expects 0x%02X.",
                              buffer[0], image.checkByte);
                TransferStep stop;
                stop.failure = text;
                return stop;
            }
            TransferStep step3 = sectionStep(3, guarded(kCmdStep3, lc::kSeedUnitFirmwareStep3), 0, 0, 1);
            step3.head.push_back({0x00, Parity::Space});
            step3.silenceLimit = true;
            return step3;
        }
        case 3:
            return sectionStep(4, guarded(kCmdSection2, lc::kSeedUnitFirmwareSection2), at2, s[1], 2);
        case 4:
            return sectionStep(5, {}, at2 + s[1], s[2], 2);
        case 5:
            return sectionStep(6, {}, at2 + s[1] + s[2], s[3], 2);
        default:
            return std::nullopt;
        }
    };
    return plan;
}

} // namespace ctl
