/*
 * Copies runs of bytes between flat record streams and the paged image. Both directions share one
 * page walk, which splits a request at page boundaries and passes the matching file offset and
 * stream position to the copy step.
 */
#include "core/events/ShowImage.h"

#include <algorithm>

namespace ctl {
namespace {

// Calls step(fileOffset, streamPosition, length) for each run of the stream that lies
// in one page, clipped to the image.
template <typename Step>
void walkPages(std::size_t firstPage, std::size_t index, std::size_t count, Step step) {
    std::size_t done = 0;
    while (done < count) {
        // With first page 0, index 250 and count 20, the first run is 6 bytes at offset 570 and
        // the second is 14 bytes at 584, past the 8 skipped bytes.
        const std::size_t at = index + done;
        const std::size_t inPage = kShowRecordBytesPerPage - at % kShowRecordBytesPerPage;
        const std::size_t run = std::min(inPage, count - done);
        const std::size_t offset = areaFileOffset(firstPage, at);
        // The test comes first because the unsigned subtraction would wrap for an offset beyond
        // the image.
        if (offset < kShowImageSize) step(offset, done, std::min(run, kShowImageSize - offset));
        done += run;
    }
}

} // namespace

void readArea(const ShowImage& image, std::size_t firstPage, std::size_t index, std::span<std::uint8_t> out) {
    // Runs outside the image are skipped by the walk, so the zeros must be in place beforehand.
    std::fill(out.begin(), out.end(), 0);
    walkPages(firstPage, index, out.size(), [&](std::size_t offset, std::size_t position, std::size_t length) {
        std::copy_n(image.bytes.begin() + static_cast<std::ptrdiff_t>(offset), length,
                    out.begin() + static_cast<std::ptrdiff_t>(position));
    });
}

void writeArea(ShowImage& image, std::size_t firstPage, std::size_t index, std::span<const std::uint8_t> in) {
    walkPages(firstPage, index, in.size(), [&](std::size_t offset, std::size_t position, std::size_t length) {
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(position), length,
                    image.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    });
}

} // namespace ctl
