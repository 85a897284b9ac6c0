// A controller's memory as the simulator holds it.
//
// Linear memories (Halcyra 8, Dorvik 12, KV, the unit library) map an address to one
// byte. Paged memories (the 32U, 64U and QZ1 families) are blocks of 264 bytes at an
// address step of 256: address = block x 256 + offset, offsets 0..255 addressable, and a
// read or write that runs past a block's last byte (offset 263) goes on at offset 0 of
// the next block. A "528-byte page at page x 512" is two such blocks.
//
// Fresh memory reads 0xFF, as erased flash does. Reads beyond the end give 0xFF and
// writes beyond it are ignored, so a wrong address never crashes the simulator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ctl::sim {

struct MemoryGeometry {
    enum class Kind : std::uint8_t { Linear, Paged };
    Kind kind = Kind::Linear;
    std::uint32_t blockCount = 0;   // paged: number of 264-byte blocks
    std::uint32_t linearSize = 0;   // linear: number of bytes
    int addressBytes = 3;           // bytes of an address on the wire (2 for KV)

    static constexpr std::uint32_t kBlockSize = 264;
    static constexpr std::uint32_t kBlockStep = 256;

    static constexpr MemoryGeometry linear(std::uint32_t size, int addressBytes = 3) {
        return {Kind::Linear, 0, size, addressBytes};
    }
    static constexpr MemoryGeometry paged(std::uint32_t blocks) {
        return {Kind::Paged, blocks, 0, 3};
    }
    std::size_t storageSize() const {
        return kind == Kind::Paged ? std::size_t{blockCount} * kBlockSize : linearSize;
    }
};

class MemoryImage {
public:
    explicit MemoryImage(MemoryGeometry geometry);

    const MemoryGeometry& geometry() const { return geometry_; }
    // The bytes in storage order: for paged memories block after block, 264 each.
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::span<std::uint8_t> bytes() { return bytes_; }

    // A position that reads or writes on byte by byte, as the controller's own
    // address counter does (a paged memory runs past offset 255 into 256..263).
    class Cursor {
    public:
        std::uint8_t read();
        void write(std::uint8_t byte);
        std::size_t storageIndex() const { return index_; }

    private:
        friend class MemoryImage;
        Cursor(MemoryImage& image, std::size_t index) : image_(&image), index_(index) {}
        MemoryImage* image_;
        std::size_t index_;
    };
    // The cursor at a wire address (block x 256 + offset for paged memories).
    Cursor at(std::uint32_t address);

    // Storage index of a wire address, or storageSize() when it lies outside.
    std::size_t storageIndex(std::uint32_t address) const;
    // Paged memories: byte `offset` (0..263) of block `block`; 0xFF outside the memory.
    std::uint8_t blockByte(std::uint32_t block, std::uint32_t offset) const;

private:
    MemoryGeometry geometry_;
    std::vector<std::uint8_t> bytes_;
};

} // namespace ctl::sim
