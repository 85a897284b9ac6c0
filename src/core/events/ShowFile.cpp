/*
 * Creates, opens and saves whole shows held as one byte image. Creating and opening both write the
 * image first and run the area loads last, so the model is decoded from the new bytes. Saving
 * takes the image alone, so model edits must have been stored into it beforehand.
 */
#include "core/events/ShowFile.h"

#include "core/families/Family.h"
#include "core/formats/FileIo.h"

#include <algorithm>
#include <cstdio>

namespace ctl {
namespace {

// Pads with zeros to at least the given digits: "Scene-" with 7 and 3 gives "Scene-007".
std::string numbered(const char* prefix, int number, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%0*d", prefix, digits, number);
    return buffer;
}

} // namespace

bool isAcceptedShowType(std::uint8_t kind, std::uint8_t deviceType) {
    return kind == kShowFileKind && takesShowFiles(deviceType);
}

void newShow(ShowImage& image, ShowModel& model, FileDate date) {
    const auto header = encodeDataFileHeader(kShowFileKind, kNewShowDeviceType, {}, date);
    std::copy(header.bytes.begin(), header.bytes.end(), image.bytes.begin());

    // 31 reads back as (31 mod 32) + 1 = 32 channels, and 255 in a role byte as no channel.
    const std::array<std::uint8_t, kUnitSettingsSize> unit = {31, 255, 255, 255, 0, 255, 255, 255, 255};
    writeArea(image, show_area::kUnitSettings, 0, unit);
    for (int c = 1; c <= kShowMaxChannels; ++c) {
        writeArea(image, show_area::kChannelNames, kChannelNameWidth * (c - 1),
                  encodeShowName(numbered("Ch-", c, 2), kChannelNameWidth));
    }
    for (int s = 1; s <= kShowSceneCount; ++s) {
        writeArea(image, show_area::kSceneNames, kShowNameWidth * (s - 1),
                  encodeShowName(numbered("Scene-", s, 3), kShowNameWidth));
    }
    for (int q = 1; q <= kShowSequenceCount; ++q) {
        // Starts as zeros, so writing the full record also clears what an earlier show left behind
        // the name.
        SequenceRecord record{};
        const auto name = encodeShowName(numbered("Sequence-", q, 3), kShowNameWidth);
        std::copy(name.begin(), name.end(), record.begin());
        writeArea(image, show_area::kSequences, kSequenceRecordSize * (q - 1), record);
    }
    loadUnit(image, model);
    loadScenes(image, model);
    loadSequences(image, model);
}

Result<OpenShowReport> openShowBytes(std::span<const std::uint8_t> bytes, bool fileIsLonger,
                                     std::string_view fileName, ShowImage& image, ShowModel& model) {
    if (bytes.size() < 18) {
        return fileFormatError(fileName, bytes.size(),
                               "the file ends after " + std::to_string(bytes.size()) +
                                   " bytes, before its kind and device type (offsets 16 and 17)");
    }
    if (!isAcceptedShowType(bytes[16], bytes[17])) {
        return fileFormatError(fileName, 16,
                               "not a show of the outdoor controller: kind 10 with device type 25, 27 or 28 "
                               "expected, found kind " + std::to_string(bytes[16]) + " with device type " +
                                   std::to_string(bytes[17]));
    }
    OpenShowReport report;
    report.bytesRead = std::min(bytes.size(), kShowImageSize);
    // A mismatch is only reported; the show still opens.
    report.signatureOk = signatureMatchesBytes(bytes);
    report.shorterThanImage = bytes.size() < kShowImageSize;
    report.longerThanImage = fileIsLonger || bytes.size() > kShowImageSize;
    // A 1000-byte file replaces image bytes 0 to 999 and the rest stays, so the areas loaded next
    // can mix both shows. The image must already have its full size, since copy_n does not grow
    // it.
    std::copy_n(bytes.begin(), report.bytesRead, image.bytes.begin());
    loadEveryArea(image, model);
    return report;
}

Result<OpenShowReport> openShow(const std::string& path, ShowImage& image, ShowModel& model) {
    // The read stops at one image length, so a longer file shows only through the longer flag.
    auto file = readFilePrefix(path, kShowImageSize);
    if (!file) return file.error();
    return openShowBytes(file->bytes, file->longer, path, image, model);
}

Result<void> saveShow(const std::string& path, const ShowImage& image) {
    return writeFileReplacing(path, image.bytes);
}

} // namespace ctl
