// Bounds-checked reading over a byte span. Every read returns false (and leaves the
// output untouched) when it would run past the end; offsets are checked without
// overflow. Readers of untrusted files use nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace ctl {

class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> data) : data_(data) {}

    std::size_t offset() const { return offset_; }
    std::size_t size() const { return data_.size(); }
    std::size_t remaining() const { return data_.size() - offset_; }
    bool atEnd() const { return offset_ == data_.size(); }

    bool seek(std::size_t offset) {
        if (offset > data_.size()) return false;
        offset_ = offset;
        return true;
    }
    bool skip(std::size_t count) {
        if (count > remaining()) return false;
        offset_ += count;
        return true;
    }
    bool readU8(std::uint8_t& out) {
        if (remaining() < 1) return false;
        out = data_[offset_++];
        return true;
    }
    bool readU16Le(std::uint16_t& out) {
        if (remaining() < 2) return false;
        out = static_cast<std::uint16_t>(data_[offset_] | (data_[offset_ + 1] << 8));
        offset_ += 2;
        return true;
    }
    bool readU16Be(std::uint16_t& out) {
        if (remaining() < 2) return false;
        out = static_cast<std::uint16_t>((data_[offset_] << 8) | data_[offset_ + 1]);
        offset_ += 2;
        return true;
    }
    bool readU32Le(std::uint32_t& out) {
        if (remaining() < 4) return false;
        out = static_cast<std::uint32_t>(data_[offset_]) |
              (static_cast<std::uint32_t>(data_[offset_ + 1]) << 8) |
              (static_cast<std::uint32_t>(data_[offset_ + 2]) << 16) |
              (static_cast<std::uint32_t>(data_[offset_ + 3]) << 24);
        offset_ += 4;
        return true;
    }
    // A view of the next `count` bytes, consumed.
    bool readBytes(std::size_t count, std::span<const std::uint8_t>& out) {
        if (count > remaining()) return false;
        out = data_.subspan(offset_, count);
        offset_ += count;
        return true;
    }
    // Byte at an absolute offset, without moving.
    bool peekAt(std::size_t offset, std::uint8_t& out) const {
        if (offset >= data_.size()) return false;
        out = data_[offset];
        return true;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t offset_ = 0;
};

} // namespace ctl
