// The outdoor controller's show: one byte image of the controller's whole data memory
// behind the common 320-byte file header, exactly as the show file holds it.
//
// Memory: 4096 pages of 264 bytes, page p at file offset 320 + 264 p. Each area below
// is a stream of records that fills the first 256 bytes of its pages; the last 8 bytes
// of every page are left as they were (the page walk steps over them).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ctl {

inline constexpr std::size_t kShowHeaderSize = 320;
inline constexpr std::size_t kShowPageCount = 4096;
inline constexpr std::size_t kShowPageSize = 264;
inline constexpr std::size_t kShowRecordBytesPerPage = 256;
inline constexpr std::size_t kShowImageSize = kShowHeaderSize + kShowPageCount * kShowPageSize; // 1081664

// First page of each area.
namespace show_area {
inline constexpr std::size_t kSceneContents = 0;    // scene s: 512 bytes, pages 2(s-1), 2(s-1)+1
inline constexpr std::size_t kSequences = 2048;     // sequence q: page 2047 + q
inline constexpr std::size_t kTimePrograms = 3072;  // 32-byte records, 8 per page
inline constexpr std::size_t kDayPrograms = 3200;   // one 256-byte record per page
inline constexpr std::size_t kWeekPrograms = 3328;
inline constexpr std::size_t kMonthPrograms = 3456;
inline constexpr std::size_t kSpecialPrograms = 3584;
inline constexpr std::size_t kChannelNames = 3712;  // 8 bytes per channel
inline constexpr std::size_t kSceneNames = 3744;    // 16 bytes per scene, 16 per page
inline constexpr std::size_t kUnitSettings = 3833;  // 9 bytes
} // namespace show_area

struct ShowImage {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kShowImageSize, 0);
};

// The page walk: the file offset of byte `index` of the record stream of the area that
// begins on page `firstPage`.
constexpr std::size_t areaFileOffset(std::size_t firstPage, std::size_t index) {
    return kShowHeaderSize + kShowPageSize * (firstPage + index / kShowRecordBytesPerPage) +
           index % kShowRecordBytesPerPage;
}

// Copy `out.size()` stream bytes from `index` on, page by page. Bytes that would fall
// outside the image read as zero and are not written.
void readArea(const ShowImage& image, std::size_t firstPage, std::size_t index, std::span<std::uint8_t> out);
void writeArea(ShowImage& image, std::size_t firstPage, std::size_t index, std::span<const std::uint8_t> in);

} // namespace ctl
