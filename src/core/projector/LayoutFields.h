// Shared helpers of the three profile layouts: a reader of fields at fixed offsets that
// remembers the first read past the end (so a layout reads like its table and checks
// once), a writer of fields into a buffer, and the channel-byte forms the layouts use.
#pragma once

#include "core/common/ByteCursor.h"
#include "core/common/Result.h"
#include "core/projector/ProfileTextCoding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

class LayoutFieldReader {
public:
    LayoutFieldReader(std::span<const std::uint8_t> bytes, std::string_view fileName,
                      std::string_view layoutName);

    std::size_t size() const { return cursor_.size(); }

    // A byte at an absolute offset; 0 (and the reader fails) past the end.
    std::uint8_t byte(std::size_t offset);
    // A whole text field; empty (and the reader fails) when it runs past the end.
    std::string text(std::size_t offset, std::size_t width, ProfileTextCoding coding);

    bool failed() const { return firstMissing_.has_value(); }
    // "<file>" at offset <end>: the <layout> file ends here; it needs the field at ...
    Error truncatedError() const;
    // "<file>" at offset <offset>: <what>
    Error errorAt(std::size_t offset, const std::string& what) const;
    // Fails unless the file holds at least `size` bytes.
    Result<void> requireSize(std::size_t size) const;

private:
    ByteCursor cursor_;
    std::span<const std::uint8_t> bytes_;
    std::string fileName_;
    std::string layoutName_;
    std::optional<std::size_t> firstMissing_;
};

class LayoutFieldWriter {
public:
    explicit LayoutFieldWriter(std::size_t size) : bytes_(size, 0) {}

    void put(std::size_t offset, std::uint8_t value) { bytes_.at(offset) = value; }
    void putBytes(std::size_t offset, std::span<const std::uint8_t> values);
    void putText(std::size_t offset, std::size_t width, std::string_view text, ProfileTextCoding coding);
    void fill(std::size_t offset, std::size_t count, std::uint8_t value);

    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// "0x80 + channel - 1, or 0 when none": the form of strobe, lamp, reset and sliders.
inline std::uint8_t markedChannelByte(int channel) {
    return channel > 0 ? static_cast<std::uint8_t>(0x80 + ((channel - 1) & 0x7F)) : 0;
}
// The channel of a marked byte: (byte AND mask) + 1 when bit 7 is set, else none.
inline int channelFromMarkedByte(std::uint8_t byte, std::uint8_t mask) {
    return (byte & 0x80) ? (byte & mask) + 1 : 0;
}
// "channel - 1, low bits (0 when none)": the role bytes of the digi layouts.
inline std::uint8_t roleChannelByte(int channel, std::uint8_t mask) {
    return channel > 0 ? static_cast<std::uint8_t>((channel - 1) & mask) : 0;
}

} // namespace ctl
