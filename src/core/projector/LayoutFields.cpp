/*
 * Reads and writes profile fields at absolute offsets. A read past the end does not stop the
 * reader: it yields zero or empty text and keeps the offset of the first such read, so a layout
 * can read its whole table, test failed() once and return truncatedError(). The writer fills a
 * zeroed buffer of fixed size, so fields that are never put stay zero.
 */
#include "core/projector/LayoutFields.h"

#include "core/common/MessageTexts.h"
#include "core/formats/FileIo.h"

#include <algorithm>

namespace ctl {

// The two names are copied, but the bytes are only viewed and must outlive the reader.
LayoutFieldReader::LayoutFieldReader(std::span<const std::uint8_t> bytes, std::string_view fileName,
                                     std::string_view layoutName)
    : cursor_(bytes), bytes_(bytes), fileName_(fileName), layoutName_(layoutName) {}

std::uint8_t LayoutFieldReader::byte(std::size_t offset) {
    std::uint8_t value = 0;
    if (!cursor_.peekAt(offset, value) && !firstMissing_) firstMissing_ = offset;
    return value;
}

std::string LayoutFieldReader::text(std::size_t offset, std::size_t width, ProfileTextCoding coding) {
    std::span<const std::uint8_t> field;
    if (!cursor_.seek(offset) || !cursor_.readBytes(width, field)) {
        if (!firstMissing_) firstMissing_ = offset;
        return {};
    }
    return decodeProfileText(field, coding);
}

Error LayoutFieldReader::truncatedError() const {
    // Without a failed read there is no missing offset, and the end of the file stands in for it.
    return fileFormatError(fileName_, bytes_.size(),
                           Tx(msgLayoutEndsNeedsField,
                              {layoutName_, std::to_string(firstMissing_.value_or(bytes_.size()))}));
}

Error LayoutFieldReader::errorAt(std::size_t offset, const std::string& what) const {
    return fileFormatError(fileName_, offset, what);
}

Result<void> LayoutFieldReader::requireSize(std::size_t size) const {
    if (bytes_.size() >= size) return {};
    return fileFormatError(fileName_, bytes_.size(), Tx(msgLayoutEndsNeedsBytes, {layoutName_, std::to_string(size)}));
}

void LayoutFieldWriter::putBytes(std::size_t offset, std::span<const std::uint8_t> values) {
    // Does not grow the buffer: offset plus length must lie within the size given to the
    // constructor.
    std::copy(values.begin(), values.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void LayoutFieldWriter::putText(std::size_t offset, std::size_t width, std::string_view text,
                                ProfileTextCoding coding) {
    encodeProfileText(text, std::span<std::uint8_t>(bytes_).subspan(offset, width), coding);
}

void LayoutFieldWriter::fill(std::size_t offset, std::size_t count, std::uint8_t value) {
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, value);
}

} // namespace ctl
