/*
 * Writes a log straight into the named file through a stream held by pointer. A null pointer means
 * closed: append and flush then return an error, while close succeeds. Stream calls report failure
 * only as a state, so errno is zeroed before each one and read afterwards for the reason.
 */
#include "core/files/LogFile.h"

#include "core/files/FileMessages.h"
#include "core/files/Utf8Path.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace ctl {
namespace {

std::string systemReason() {
    const int error = errno;
    // Zero means the stream failed without a system call setting errno, as when an earlier error
    // still blocks it.
    return error != 0 ? std::strerror(error) : std::string("write error");
}

} // namespace

Result<LogFile> LogFile::create(const std::string& path) {
    std::error_code ec;
    // If this query itself fails, it yields false and the open below reports the reason.
    if (std::filesystem::is_directory(pathFromUtf8(path), ec)) {
        return cannotSaveFileError(path, notARegularFileReason(FileNodeKind::Folder));
    }
    LogFile file;
    file.path_ = path;
    errno = 0;
    file.stream_ = std::make_unique<std::ofstream>(pathFromUtf8(path),
                                                   std::ios::binary | std::ios::out | std::ios::trunc);
    if (!*file.stream_) return cannotSaveFileError(path, systemReason());
    return file;
}

LogFile::LogFile(LogFile&&) noexcept = default;
LogFile& LogFile::operator=(LogFile&&) noexcept = default;
LogFile::~LogFile() = default;

Error LogFile::failure() { return cannotSaveFileError(path_, systemReason()); }

Result<void> LogFile::append(std::string_view text) {
    if (!stream_) return cannotSaveFileError(path_, fileAlreadyClosedReason());
    errno = 0;
    // Success may only mean that the text reached the stream's buffer; a full disk can first show
    // at flush or close.
    stream_->write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!*stream_) return failure();
    return {};
}

Result<void> LogFile::flush() {
    if (!stream_) return cannotSaveFileError(path_, fileAlreadyClosedReason());
    errno = 0;
    stream_->flush();
    if (!*stream_) return failure();
    return {};
}

Result<void> LogFile::close() {
    if (!stream_) return {};
    errno = 0;
    stream_->close();
    const bool failed = stream_->fail();
    // Dropped even after a failure, so a second close finds null and succeeds.
    stream_.reset();
    if (failed) return failure();
    return {};
}

Result<void> removeLogFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(pathFromUtf8(path), ec);
    if (ec) return cannotSaveFileError(path, ec.message());
    return {};
}

} // namespace ctl
