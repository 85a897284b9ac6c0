#include "core/upgrade/WriteVerify.h"

#include <cstdio>

namespace ctl {

namespace {

bool paged(ControllerFamily f) {
    return f == ControllerFamily::Digi32U || f == ControllerFamily::Digi64U || f == ControllerFamily::Qz1;
}

// The position of byte i of a range: paged memories run on over 264-byte blocks.
std::string whereOf(ControllerFamily family, std::uint32_t start, std::size_t i) {
    char text[64];
    if (!paged(family)) {
        std::snprintf(text, sizeof text, "address 0x%06zX", start + i);
        return text;
    }
    // Start 0x040700 and i = 270 give offset 270, block 0x408 and byte 6 in it, shown as address
    // 0x040806. With i = 258 the block stays 0x407 and the text is "page 0x407, offset 258".
    const std::size_t offset = (start & 0xFF) + i;
    const std::size_t block = (start >> 8) + offset / 264;
    const std::size_t inBlock = offset % 264;
    // The last 8 bytes of a block have no address of their own in this notation; block * 256 + 256
    // would already name the next page.
    if (inBlock < 256) {
        std::snprintf(text, sizeof text, "address 0x%06zX", block * 256 + inBlock);
    } else {
        std::snprintf(text, sizeof text, "page 0x%zX, offset %zu", block, inBlock);
    }
    return text;
}

} // namespace

ReadJob verifyReadJob(const ReadFamily& family, std::span<const WrittenRange> ranges) {
    ReadJob job;
    job.name = "Verify";
    for (const WrittenRange& r : ranges) {
        if (r.bytes.empty()) continue;
        // A read that starts inside a page needs that page read once first.
        if (family.loadPageMask != 0xFFFFFFFF && (r.address & ~family.loadPageMask) != 0) {
            job.phases.push_back({ReadPhaseKind::Load, r.address, 1, ReadTarget::Buffer, kScratchPosition});
        }
        job.phases.push_back({ReadPhaseKind::Memory, r.address, static_cast<std::uint32_t>(r.bytes.size()), ReadTarget::File, 0});
        job.expectedTotal += static_cast<std::uint32_t>(r.bytes.size());
    }
    return job;
}

std::optional<VerifyDifference> firstDifference(ControllerFamily family, std::span<const WrittenRange> ranges,
                                                std::span<const std::uint8_t> readBack) {
    std::size_t at = 0;
    for (const WrittenRange& r : ranges) {
        for (std::size_t i = 0; i < r.bytes.size(); ++i, ++at) {
            if (at >= readBack.size()) return VerifyDifference{whereOf(family, r.address, i), r.bytes[i], 0};
            if (readBack[at] != r.bytes[i]) return VerifyDifference{whereOf(family, r.address, i), r.bytes[i], readBack[at]};
        }
    }
    return std::nullopt;
}

} // namespace ctl
