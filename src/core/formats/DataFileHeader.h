// The 320-byte header that begins every .bin file: signature, kind, device type,
// format version, date of writing and a coded comment.
//
//   0..15  signature            16 kind          17 device type
//   18, 19 format version 7.5   20 year - 2000   21 month        22 day
//   23..63 zero (firmware images keep section fields here and start their payload at 64)
//   64     number of comment lines, then per line: length byte and CommentCode bytes
//   ..319  zero
//
// Pure functions work on byte buffers; the file functions below are thin wrappers that
// read or write through one buffer.
#pragma once

#include "core/common/Language.h"
#include "core/common/Result.h"
#include "core/files/FileReplacer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

inline constexpr std::size_t kDataFileHeaderSize = 320;
inline constexpr std::size_t kSignatureSize = 16;
inline constexpr std::size_t kHeaderFieldsSize = 23; // signature to day: all a firmware image shares
inline constexpr std::size_t kCommentOffset = 64;
inline constexpr std::size_t kCommentRoom = kDataFileHeaderSize - kCommentOffset; // 256
inline constexpr std::size_t kMaxCommentLineLength = 255;
inline constexpr std::uint8_t kDataFileVersionMajor = 7;
inline constexpr std::uint8_t kDataFileVersionMinor = 5;

// A calendar date with the full year.
struct FileDate {
    int year = 2000;
    int month = 1;
    int day = 1;
    bool operator==(const FileDate&) const = default;
};

// Today's local date.
FileDate today();

struct DataFileHeader {
    bool signatureOk = false;
    std::uint8_t kind = 0;
    std::uint8_t deviceType = 0;
    std::uint8_t versionMajor = 0;
    std::uint8_t versionMinor = 0;
    std::uint8_t year = 0; // year minus 2000
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::vector<std::string> comment; // UTF-8 lines; empty for firmware and foreign files
    bool operator==(const DataFileHeader&) const = default;
};

struct EncodedDataFileHeader {
    std::array<std::uint8_t, kDataFileHeaderSize> bytes{};
    // The comment did not fit: a line was shortened to the room left for it (at most
    // 255 characters, and 254 for a first line, since the count and the line's length
    // byte take two of the 256 bytes), and the lines after it were left out.
    bool commentCut = false;
    std::size_t commentLinesWritten = 0;
};

// The header bytes of a data or profile file. The comment never pushes the payload
// past offset 320: it is cut to what fits (see commentCut).
EncodedDataFileHeader encodeDataFileHeader(std::uint8_t kind, std::uint8_t deviceType,
                                           std::span<const std::string> commentLines,
                                           FileDate date = today());

bool signatureMatchesBytes(std::span<const std::uint8_t> bytes);

// Reads the header fields from the start of a file's bytes. The comment is read for
// files with the signature that are not firmware images. A file too short for the
// fields, or a comment whose counts run past the header or the file, gives an error
// naming `fileName` and the offset.
Result<DataFileHeader> parseDataFileHeader(std::span<const std::uint8_t> bytes,
                                           std::string_view fileName);

// The comment lines at offsets 64..319 of a file's bytes.
Result<std::vector<std::string>> parseComment(std::span<const std::uint8_t> bytes,
                                              std::string_view fileName);

// "7.5": the major byte, ".", the minor byte, in decimal.
std::string versionText(std::uint8_t major, std::uint8_t minor);
// " 2015.03.07." in Hungarian, " 07/03/2015" in every other language. Each field has
// two digits, a byte above 99 showing as 99 (as the identity's dates do), so that a
// file with arbitrary bytes there never prints " 21/227/20231".
std::string dateText(std::uint8_t year, std::uint8_t month, std::uint8_t day, Language lang);
// "2015-03-07".
std::string isoDateText(std::uint8_t year, std::uint8_t month, std::uint8_t day);

// ---- Files ---------------------------------------------------------------------

// A data file being written: the header is written, the payload is appended, and
// close() makes the file appear (see FileReplacer). A writer given up before close()
// leaves any earlier file at the path as it was.
class DataFileWriter {
public:
    DataFileWriter(FileReplacer file, bool commentCut);

    bool commentCut() const { return commentCut_; }
    const std::string& path() const { return file_.path(); }
    Result<void> append(std::span<const std::uint8_t> bytes);
    Result<void> close();

private:
    FileReplacer file_;
    bool commentCut_;
    bool closed_ = false;
};

struct KindAndType {
    std::uint8_t kind = 0;
    std::uint8_t deviceType = 0;
};

// Starts saving the file at `path`: writes the header and leaves the file open at
// offset 320 for the payload. `inputs` are files the command reads, which the output
// may not be.
Result<DataFileWriter> WriteDataFileHeader(const std::string& path, std::uint8_t kind,
                                           std::uint8_t deviceType,
                                           std::span<const std::string> commentLines,
                                           FileDate date = today(),
                                           std::span<const std::string> inputs = {});
// False for a file shorter than the signature.
Result<bool> SignatureMatches(const std::string& path);
Result<KindAndType> ReadKindAndType(const std::string& path);
Result<std::string> VersionText(const std::string& path);
Result<std::string> DateText(const std::string& path, Language lang);
Result<std::vector<std::string>> ReadComment(const std::string& path);

} // namespace ctl
