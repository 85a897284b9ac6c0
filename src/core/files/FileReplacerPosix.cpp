#include "core/files/FileReplacer.h"
#include "core/files/FileReplacerSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace ctl {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinkHops = 40;     // as the kernel's own limit for a path
constexpr int kMaxNameAttempts = 100; // names are random: a clash is already rare

// The file a symbolic link finally names, so that saving through a link replaces the
// file and keeps the link (a settings file linked from elsewhere stays linked).
Result<std::string> resolveLinks(const std::string& requested) {
    fs::path path = requested;
    std::error_code ec;
    for (int hops = 0; fs::is_symlink(path, ec); ++hops) {
        if (hops == kMaxLinkHops) return cannotSaveFileError(requested, std::strerror(ELOOP));
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return cannotSaveFileError(requested, ec.message());
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path.string();
}

} // namespace

// Writes all of `bytes`, going on after a partial write or an interrupted call.
int writeAllToFile(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

namespace {

bool isReadOnly(const std::string& target, const struct stat& info) {
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true; // also for root
    return ::access(target.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

} // namespace

Result<void> checkOutputIsNotInput(const std::string& output, std::span<const std::string> inputs) {
    struct stat out {};
    if (::stat(output.c_str(), &out) != 0) return {}; // not there yet: it cannot be an input
    for (const auto& input : inputs) {
        struct stat in {};
        if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
            return cannotSaveFileError(output, sameFileAsInputReason(input));
        }
    }
    return {};
}

Result<FileReplacer> FileReplacer::open(const std::string& path, std::span<const std::string> inputs) {
    if (auto same = checkOutputIsNotInput(path, inputs); !same) return same.error();
    FileReplacer file;
    file.path_ = path;
    file.buffer_.reserve(kFileReplacerBufferSize);

    // The node the path finally names decides how it is written. Looked at through the
    // path itself, so that /dev/stdout (a link to a pipe) is written into as a pipe.
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return cannotSaveFileError(path, std::strerror(errno));
    if (exists && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
        // A pipe to another program or a device such as /dev/null: write into it.
        // O_NONBLOCK, so that a FIFO nobody reads is refused instead of waited on.
        file.fd_ = FileDescriptor(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (!file.fd_) {
            if (errno == ENXIO) return cannotSaveFileError(path, fifoWithoutReaderReason());
            return cannotSaveFileError(path, std::strerror(errno));
        }
        const int flags = ::fcntl(file.fd_.get(), F_GETFL);
        if (flags >= 0) ::fcntl(file.fd_.get(), F_SETFL, flags & ~O_NONBLOCK);
        return file;
    }
    if (exists && !S_ISREG(info.st_mode)) return cannotSaveFileError(path, describeFileType(info.st_mode));

    auto target = resolveLinks(path);
    if (!target) return target.error();
    file.target_ = *target;
    // Replacing by rename would bypass a read-only mode that the user set on purpose.
    if (exists && isReadOnly(file.target_, info)) {
        return cannotSaveFileError(path, readOnlyReason(std::strerror(EACCES)));
    }

    const fs::path targetPath(file.target_);
    const fs::path folder = targetPath.parent_path().empty() ? fs::path(".") : targetPath.parent_path();
    int lastError = EEXIST;
    for (int attempt = 0; attempt < kMaxNameAttempts && !file.fd_; ++attempt) {
        // O_EXCL: never opens an existing file or follows a link planted under the name.
        const std::string name = (folder / (targetPath.filename().string() + ".saving-" + randomFileSuffix())).string();
        file.fd_ = FileDescriptor(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                                         exists ? S_IRUSR | S_IWUSR : 0666));
        if (file.fd_) {
            file.temporary_ = name;
        } else if ((lastError = errno) != EEXIST) {
            break;
        }
    }
    if (!file.fd_) {
        return cannotSaveFileError(path, cannotCreateTemporaryReason(folder.string(), std::strerror(lastError)));
    }
    if (exists) {
        // The replaced file's permissions (and, where allowed, its owner) stay.
        if (::fchmod(file.fd_.get(), info.st_mode & 07777) != 0) return file.failure(std::strerror(errno));
        if (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) {
            [[maybe_unused]] const int ignored = ::fchown(file.fd_.get(), info.st_uid, info.st_gid);
        }
    }
    return file;
}

void removeFileQuietly(const std::string& path) { ::unlink(path.c_str()); }

Result<void> FileReplacer::commit() {
    if (finished_ || !fd_) return cannotSaveFileError(path_, fileAlreadyClosedReason());
    if (auto flushed = flushBuffer(); !flushed) return flushed;
    if (temporary_.empty()) { // written directly into a FIFO or a device
        const int error = fd_.reset();
        finished_ = true;
        if (error != 0) return cannotSaveFileError(path_, std::strerror(error));
        return {};
    }
    if (::fsync(fd_.get()) != 0) return failure(std::strerror(errno));
    if (const int error = fd_.reset(); error != 0) return failure(std::strerror(error));
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return failure(std::strerror(errno));
    temporary_.clear();
    finished_ = true;
    // The rename itself reaches the disk with the folder's entry; a folder that cannot
    // be synced (some network file systems) does not make the saved file fail.
    const fs::path folder = fs::path(target_).parent_path();
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) ::fsync(dir.get());
    return {};
}

} // namespace ctl
