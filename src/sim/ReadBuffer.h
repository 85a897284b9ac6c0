// How a controller answers a byte read (command 0x12) from its memory.
//
// Paged memories (the 32U, 64U and QZ1 families) are read through one page buffer of
// 264 bytes. A read that starts at offset 0 of a block loads that block into the
// buffer first (a "load" is the one-byte read that does only this). A read that starts
// at a nonzero offset is answered from the buffer as it stands: the true bytes when it
// holds the block just loaded or read, otherwise the stale bytes of that other block,
// at the same offsets. A read that runs past offset 263 loads the next block and goes
// on in it. So a program that skips a load reads another block's bytes, as it would
// from a controller.
//
// Linear memories (Halcyra 8, Dorvik 12, KV, the unit library) answer the true bytes
// from any address.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "sim/MemoryImage.h"

namespace ctl::sim {

class ReadBuffer {
public:
    explicit ReadBuffer(MemoryImage& memory);

    // A read begins at `address`. True when its first bytes are the stale bytes of
    // another block than the one addressed.
    bool begin(std::uint32_t address);
    // The next byte of the read.
    std::uint8_t next();
    // Empties the buffer, as at power-up.
    void clear() {
        block_.reset();
        bytes_.fill(0xFF);
    }
    // The block the buffer holds, if any.
    std::optional<std::uint32_t> block() const { return block_; }

private:
    void load(std::uint32_t block);

    MemoryImage& memory_;
    std::optional<std::uint32_t> block_;
    std::array<std::uint8_t, MemoryGeometry::kBlockSize> bytes_{};
    std::uint32_t readBlock_ = 0;  // paged: the block the read is in
    std::uint32_t offset_ = 0;     // paged: its offset there
    bool fromBuffer_ = false;      // answering the stale bytes of the buffer
    std::optional<MemoryImage::Cursor> linear_;
};

} // namespace ctl::sim
