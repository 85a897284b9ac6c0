// Writes a family's step table in the notation of the controllers' documentation:
//
//   StepBuilder s(total);
//   s.write(0x000000, 282216, 320);   // write A, n <- F320
//   s.write(0x043000, 8448);          // write A, n <- F (from where the file stands)
//   s.read(0x040700);                 // a 264-byte page into B[0..264]
//   s.patchFromFile(0, 32, 320);      // B[0..31] <- F320, before the next step
//   s.writeBuffer(0x040700);          // the page back from B
//
// The builder follows the file position as the steps and patches consume it.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "core/families/TransferPlan.h"

namespace ctl {

inline constexpr std::uint32_t kPayloadOffset = 320;
inline constexpr std::uint32_t kPageBytes = 264;

class StepBuilder {
public:
    explicit StepBuilder(std::int64_t total, int addressBytes = 3) : addressBytes_(addressBytes) {
        plan_.total = total;
    }

    StepBuilder& write(std::uint32_t address, std::uint32_t count, std::optional<std::uint32_t> from = {}) {
        if (from) file_ = *from;
        add(sectorWriteFromFile(address, count, file_, addressBytes_));
        file_ += count;
        return *this;
    }
    StepBuilder& read(std::uint32_t address, std::uint32_t count = kPageBytes, std::uint32_t bufferIndex = 0) {
        add(byteRead(address, count, bufferIndex, addressBytes_));
        return *this;
    }
    StepBuilder& writeBuffer(std::uint32_t address, std::uint32_t count = kPageBytes) {
        add(sectorWriteFromBuffer(address, count, 0, addressBytes_));
        return *this;
    }
    StepBuilder& sort() {
        add(sortUnits(lastAddress_));
        return *this;
    }
    StepBuilder& eeprom(std::uint8_t address, std::uint32_t count, std::optional<std::uint32_t> from = {}) {
        if (from) file_ = *from;
        add(eepromWrite(address, count, file_));
        file_ += count;
        return *this;
    }
    // B[index .. index + length - 1] <- F (from `from`, or where the file stands).
    StepBuilder& patchFromFile(std::uint32_t index, std::uint32_t length, std::optional<std::uint32_t> from = {}) {
        if (from) file_ = *from;
        pending_.push_back({BufferPatch::Kind::FromFile, index, file_, length, 0});
        file_ += length;
        return *this;
    }
    // B[index] <- (file byte) + 0x80 modulo 256.
    StepBuilder& patchStatusFromFile(std::uint32_t index, std::optional<std::uint32_t> from = {}) {
        if (from) file_ = *from;
        pending_.push_back({BufferPatch::Kind::FileBytePlus80, index, file_, 1, 0});
        file_ += 1;
        return *this;
    }
    StepBuilder& patchConstant(std::uint32_t index, std::uint8_t value) {
        pending_.push_back({BufferPatch::Kind::Constant, index, 0, 1, value});
        return *this;
    }

    TransferPlan take() { return std::move(plan_); }

private:
    void add(TransferStep step) {
        step.patches = std::move(pending_);
        pending_.clear();
        lastAddress_ = step.address;
        plan_.steps.push_back(std::move(step));
    }

    int addressBytes_;
    TransferPlan plan_;
    std::vector<BufferPatch> pending_;
    std::uint32_t file_ = kPayloadOffset;
    std::uint32_t lastAddress_ = 0;
};

} // namespace ctl
