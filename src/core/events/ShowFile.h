// Show files of the outdoor controller: a new show, opening with the accept rule, and
// saving. A show file is an all-data file (kind 10) of exactly kShowImageSize bytes.
#pragma once

#include "core/common/Result.h"
#include "core/events/ShowModel.h"
#include "core/formats/DataFileHeader.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ctl {

inline constexpr std::uint8_t kShowFileKind = 10;
inline constexpr std::uint8_t kNewShowDeviceType = 28;

// Byte 16 is 10 and byte 17 is 25, 27 or 28.
bool isAcceptedShowType(std::uint8_t kind, std::uint8_t deviceType);

// Header of today's date (kind 10, device type 28, no comment); unit settings of 32
// channels without role channels, lamp off 0 and on 255; channels "Ch-01" .. "Ch-32",
// scenes "Scene-001" .., sequences "Sequence-001" .. with zeros in their other bytes;
// then the unit, scenes and sequences are loaded. Scene contents, time programs and
// the calendar areas keep what the image holds.
void newShow(ShowImage& image, ShowModel& model, FileDate date = today());

struct OpenShowReport {
    std::size_t bytesRead = 0;
    bool signatureOk = false;
    // The file was shorter than a show: the image beyond bytesRead kept what it held.
    bool shorterThanImage = false;
    // The file was longer than a show: only its first kShowImageSize bytes were read.
    bool longerThanImage = false;
};

// Opens a show from a file's bytes (`fileIsLonger`: the file holds more than `bytes`).
// A refused file leaves image and model untouched; an accepted one is copied into the
// image and every area is loaded.
Result<OpenShowReport> openShowBytes(std::span<const std::uint8_t> bytes, bool fileIsLonger,
                                     std::string_view fileName, ShowImage& image, ShowModel& model);
Result<OpenShowReport> openShow(const std::string& path, ShowImage& image, ShowModel& model);

// Writes the whole image. The bytes go to a temporary file that replaces `path` only
// once it is complete, so a failed save leaves the earlier file as it was.
Result<void> saveShow(const std::string& path, const ShowImage& image);

} // namespace ctl
