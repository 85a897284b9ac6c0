#include "core/copy/WriteVerify.h"

#include <algorithm>
#include <cstdio>

namespace ctl {

namespace {

// The position of byte i of a range written from `start`, by the family's memory
// geometry: paged memories run on over their blocks, whose last bytes have no address
// of their own and are named by their page and offset.
std::string whereOf(const MemoryGeometry& g, std::uint32_t start, std::size_t i) {
    char text[64];
    if (!g.paged) {
        std::snprintf(text, sizeof text, "address 0x%06zX", start + i);
        return text;
    }
    const std::size_t offset = start % g.blockStep + i;
    const std::size_t block = start / g.blockStep + offset / g.blockSize;
    const std::size_t inBlock = offset % g.blockSize;
    if (inBlock < g.blockStep) {
        std::snprintf(text, sizeof text, "address 0x%06zX", block * g.blockStep + inBlock);
    } else {
        const std::size_t blocksPerPage = g.addressStep / g.blockStep;
        std::snprintf(text, sizeof text, "page 0x%zX, offset %zu", block / blocksPerPage,
                      block % blocksPerPage * g.blockSize + inBlock);
    }
    return text;
}

} // namespace

ReadJob verifyReadJob(const ReadWindow& window, std::span<const WrittenRange> ranges) {
    ReadJob job;
    job.name = "Verify";
    // EEPROM bytes are read back with the information block, which comes first.
    for (const WrittenRange& r : ranges) {
        if (!r.eeprom) continue;
        job.phases.push_back({ReadPhaseKind::Information, 0, kInformationBlockSize, ReadTarget::File, 0});
        job.expectedTotal += kInformationBlockSize;
        break;
    }
    for (const WrittenRange& r : ranges) {
        if (r.bytes.empty() || r.eeprom) continue;
        // A read that starts inside a page needs that page read once first.
        if (window.loadPageMask != kLinearLoadMask && (r.address & ~window.loadPageMask) != 0) {
            job.phases.push_back({ReadPhaseKind::Load, r.address, 1, ReadTarget::Buffer, kScratchPosition});
        }
        job.phases.push_back({ReadPhaseKind::Memory, r.address, static_cast<std::uint32_t>(r.bytes.size()), ReadTarget::File, 0});
        job.expectedTotal += static_cast<std::uint32_t>(r.bytes.size());
    }
    return job;
}

std::optional<VerifyDifference> firstDifference(const MemoryGeometry& memory, std::span<const WrittenRange> ranges,
                                                std::span<const std::uint8_t> readBack) {
    std::size_t at = 0;
    const bool hasEeprom = std::any_of(ranges.begin(), ranges.end(), [](const WrittenRange& r) { return r.eeprom; });
    if (hasEeprom) at = kInformationBlockSize;
    for (const WrittenRange& r : ranges) {
        if (!r.eeprom) continue;
        for (std::size_t i = 0; i < r.bytes.size(); ++i) {
            const std::size_t e = r.address + i;
            const std::uint8_t found = e < readBack.size() && e < kInformationBlockSize ? readBack[e] : 0;
            if (found != r.bytes[i] || e >= readBack.size()) {
                char text[48];
                std::snprintf(text, sizeof text, "EEPROM byte %zu", e);
                return VerifyDifference{text, r.bytes[i], found};
            }
        }
    }
    for (const WrittenRange& r : ranges) {
        if (r.eeprom) continue;
        for (std::size_t i = 0; i < r.bytes.size(); ++i, ++at) {
            if (at >= readBack.size()) return VerifyDifference{whereOf(memory, r.address, i), r.bytes[i], 0};
            if (readBack[at] != r.bytes[i]) return VerifyDifference{whereOf(memory, r.address, i), r.bytes[i], readBack[at]};
        }
    }
    return std::nullopt;
}

} // namespace ctl
