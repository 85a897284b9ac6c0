#include "core/formats/DataFileHeader.h"

#include "core/common/MessageTexts.h"
#include "core/common/ByteCursor.h"
#include "core/common/Cp1250.h"
#include "core/common/LinkConstants.h"
#include "core/common/TwoDigits.h"
#include "core/formats/CommentCode.h"
#include "core/formats/DataKind.h"
#include "core/formats/FileIo.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace ctl {
namespace {

using link_constants::kFileSignature;

Error fileTooShort(std::string_view fileName, std::size_t size, std::size_t needed, std::string_view what) {
    return fileFormatError(fileName, size,
                           Tx(msgFileTooShort, {std::to_string(size), what, std::to_string(needed)}));
}

} // namespace

FileDate today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return FileDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

EncodedDataFileHeader encodeDataFileHeader(std::uint8_t kind, std::uint8_t deviceType,
                                           std::span<const std::string> commentLines, FileDate date) {
    EncodedDataFileHeader out;
    auto& b = out.bytes;
    std::copy(kFileSignature.begin(), kFileSignature.end(), b.begin());
    b[16] = kind;
    b[17] = deviceType;
    b[18] = kDataFileVersionMajor;
    b[19] = kDataFileVersionMinor;
    b[20] = static_cast<std::uint8_t>(std::clamp(date.year - 2000, 0, 99));
    b[21] = static_cast<std::uint8_t>(std::clamp(date.month, 0, 255));
    b[22] = static_cast<std::uint8_t>(std::clamp(date.day, 0, 255));

    // Count byte, then per line a length byte and its characters, all within 64..319.
    // A line is cut to the room that is left; the lines after the room is used up are
    // left out.
    std::size_t position = kCommentOffset + 1;
    std::size_t written = 0;
    for (const std::string& line : commentLines) {
        if (position + 1 > kDataFileHeaderSize) {
            out.commentCut = true;
            break;
        }
        std::vector<std::uint8_t> coded = CommentCode::encode(line);
        const std::size_t room = std::min(kMaxCommentLineLength, kDataFileHeaderSize - position - 1);
        if (coded.size() > room) {
            coded.resize(room);
            out.commentCut = true;
        }
        if (coded.empty() && !line.empty()) break; // no character of it fits
        b[position++] = static_cast<std::uint8_t>(coded.size());
        std::copy(coded.begin(), coded.end(), b.begin() + static_cast<std::ptrdiff_t>(position));
        position += coded.size();
        ++written;
    }
    b[kCommentOffset] = static_cast<std::uint8_t>(written);
    out.commentLinesWritten = written;
    return out;
}

bool signatureMatchesBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kSignatureSize) return false;
    return std::equal(kFileSignature.begin(), kFileSignature.end(), bytes.begin());
}

Result<std::vector<std::string>> parseComment(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    // The comment lives in the header only: a count running past 319 is an error even
    // when the file goes on.
    const std::size_t available = std::min(bytes.size(), kDataFileHeaderSize);
    ByteCursor cursor(bytes.first(available));
    if (!cursor.seek(kCommentOffset)) {
        return fileTooShort(fileName, bytes.size(), kCommentOffset + 1, Tx(msgPartCommentCount));
    }
    std::uint8_t count = 0;
    if (!cursor.readU8(count)) {
        return fileTooShort(fileName, bytes.size(), kCommentOffset + 1, Tx(msgPartCommentCount));
    }
    std::vector<std::string> lines;
    lines.reserve(count);
    for (unsigned i = 1; i <= count; ++i) {
        const std::size_t lineOffset = cursor.offset();
        std::uint8_t length = 0;
        std::span<const std::uint8_t> text;
        if (!cursor.readU8(length) || !cursor.readBytes(length, text)) {
            const std::size_t end = lineOffset + 1 + length;
            const std::string line = Tx(msgPartCommentLine, {std::to_string(i), std::to_string(count)});
            if (bytes.size() < end && bytes.size() < kDataFileHeaderSize) {
                return fileTooShort(fileName, bytes.size(), end, line);
            }
            return fileFormatError(fileName, lineOffset,
                                   Tx(msgCommentLinePastHeader, {line, std::to_string(length)}));
        }
        lines.push_back(CommentCode::decode(text));
    }
    return lines;
}

Result<DataFileHeader> parseDataFileHeader(std::span<const std::uint8_t> bytes, std::string_view fileName) {
    if (bytes.size() < kHeaderFieldsSize) {
        return fileTooShort(fileName, bytes.size(), kHeaderFieldsSize, Tx(msgPartHeaderFields));
    }
    DataFileHeader header;
    header.signatureOk = signatureMatchesBytes(bytes);
    header.kind = bytes[16];
    header.deviceType = bytes[17];
    header.versionMajor = bytes[18];
    header.versionMinor = bytes[19];
    header.year = bytes[20];
    header.month = bytes[21];
    header.day = bytes[22];
    if (header.signatureOk && !isFirmwareKind(header.kind)) {
        auto comment = parseComment(bytes, fileName);
        if (!comment) return comment.error();
        header.comment = std::move(*comment);
        if (bytes.size() < kDataFileHeaderSize) {
            return fileTooShort(fileName, bytes.size(), kDataFileHeaderSize, Tx(msgPartHeader));
        }
    }
    return header;
}

std::string versionText(std::uint8_t major, std::uint8_t minor) {
    return std::to_string(major) + "." + std::to_string(minor);
}

std::string dateText(std::uint8_t year, std::uint8_t month, std::uint8_t day, Language lang) {
    if (lang == Language::Hungarian) {
        return " 20" + TwoDigits(year) + "." + TwoDigits(month) + "." + TwoDigits(day) + ".";
    }
    return " " + TwoDigits(day) + "/" + TwoDigits(month) + "/20" + TwoDigits(year);
}

std::string isoDateText(std::uint8_t year, std::uint8_t month, std::uint8_t day) {
    return std::to_string(2000 + year) + "-" + TwoDigits(month) + "-" + TwoDigits(day);
}

// ---- Files ---------------------------------------------------------------------

DataFileWriter::DataFileWriter(FileReplacer file, bool commentCut)
    : file_(std::move(file)), commentCut_(commentCut) {}

Result<void> DataFileWriter::append(std::span<const std::uint8_t> bytes) { return file_.append(bytes); }

Result<void> DataFileWriter::close() {
    if (closed_) return {};
    closed_ = true;
    return file_.commit();
}

Result<DataFileWriter> WriteDataFileHeader(const std::string& path, std::uint8_t kind, std::uint8_t deviceType,
                                           std::span<const std::string> commentLines, FileDate date,
                                           std::span<const std::string> inputs) {
    const EncodedDataFileHeader header = encodeDataFileHeader(kind, deviceType, commentLines, date);
    auto file = FileReplacer::open(path, inputs);
    if (!file) return file.error();
    DataFileWriter writer(std::move(*file), header.commentCut);
    if (auto written = writer.append(header.bytes); !written) return written.error();
    return writer;
}

Result<bool> SignatureMatches(const std::string& path) {
    auto prefix = readFilePrefix(path, kSignatureSize);
    if (!prefix) return prefix.error();
    return signatureMatchesBytes(prefix->bytes);
}

Result<KindAndType> ReadKindAndType(const std::string& path) {
    auto prefix = readFilePrefix(path, 18);
    if (!prefix) return prefix.error();
    if (prefix->bytes.size() < 18) return fileTooShort(path, prefix->bytes.size(), 18, Tx(msgPartKindAndType));
    return KindAndType{prefix->bytes[16], prefix->bytes[17]};
}

Result<std::string> VersionText(const std::string& path) {
    auto prefix = readFilePrefix(path, 20);
    if (!prefix) return prefix.error();
    if (prefix->bytes.size() < 20) return fileTooShort(path, prefix->bytes.size(), 20, Tx(msgPartVersion));
    return versionText(prefix->bytes[18], prefix->bytes[19]);
}

Result<std::string> DateText(const std::string& path, Language lang) {
    auto prefix = readFilePrefix(path, kHeaderFieldsSize);
    if (!prefix) return prefix.error();
    const auto& b = prefix->bytes;
    if (b.size() < kHeaderFieldsSize) return fileTooShort(path, b.size(), kHeaderFieldsSize, Tx(msgPartDate));
    return dateText(b[20], b[21], b[22], lang);
}

Result<std::vector<std::string>> ReadComment(const std::string& path) {
    auto prefix = readFilePrefix(path, kDataFileHeaderSize);
    if (!prefix) return prefix.error();
    return parseComment(prefix->bytes, path);
}

} // namespace ctl
