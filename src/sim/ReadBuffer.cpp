#include "sim/ReadBuffer.h"

namespace ctl::sim {

ReadBuffer::ReadBuffer(MemoryImage& memory) : memory_(memory) { bytes_.fill(0xFF); }

bool ReadBuffer::begin(std::uint32_t address) {
    if (memory_.geometry().kind != MemoryGeometry::Kind::Paged) {
        linear_ = memory_.at(address);
        return false;
    }
    readBlock_ = address / MemoryGeometry::kBlockStep;
    offset_ = address % MemoryGeometry::kBlockStep;
    if (offset_ == 0) load(readBlock_);
    fromBuffer_ = block_ != readBlock_;
    return fromBuffer_;
}

std::uint8_t ReadBuffer::next() {
    if (linear_) return linear_->read();
    if (offset_ == MemoryGeometry::kBlockSize) { // on into the next block, which is loaded
        ++readBlock_;
        offset_ = 0;
        load(readBlock_);
        fromBuffer_ = false;
    }
    const std::uint32_t at = offset_++;
    return fromBuffer_ ? bytes_[at] : memory_.blockByte(readBlock_, at);
}

void ReadBuffer::load(std::uint32_t block) {
    block_ = block;
    for (std::uint32_t i = 0; i < MemoryGeometry::kBlockSize; ++i) bytes_[i] = memory_.blockByte(block, i);
}

} // namespace ctl::sim
