#include "sim/MemoryImage.h"

namespace ctl::sim {

MemoryImage::MemoryImage(MemoryGeometry geometry)
    : geometry_(geometry), bytes_(geometry.storageSize(), 0xFF) {}

std::size_t MemoryImage::storageIndex(std::uint32_t address) const {
    std::size_t index = address;
    if (geometry_.kind == MemoryGeometry::Kind::Paged) {
        index = std::size_t{address / MemoryGeometry::kBlockStep} * MemoryGeometry::kBlockSize +
                address % MemoryGeometry::kBlockStep;
    }
    return index < bytes_.size() ? index : bytes_.size();
}

std::uint8_t MemoryImage::blockByte(std::uint32_t block, std::uint32_t offset) const {
    const std::size_t index = std::size_t{block} * MemoryGeometry::kBlockSize + offset;
    return index < bytes_.size() ? bytes_[index] : 0xFF;
}

MemoryImage::Cursor MemoryImage::at(std::uint32_t address) {
    return Cursor(*this, storageIndex(address));
}

// Blocks lie back to back in storage, so running past offset 263 of one block is simply
// the next storage byte: offset 0 of the next block.
std::uint8_t MemoryImage::Cursor::read() {
    if (index_ >= image_->bytes_.size()) return 0xFF;
    return image_->bytes_[index_++];
}

void MemoryImage::Cursor::write(std::uint8_t byte) {
    if (index_ >= image_->bytes_.size()) return;
    image_->bytes_[index_++] = byte;
}

} // namespace ctl::sim
