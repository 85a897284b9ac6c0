#include "core/files/FileReplacer.h"
#include "core/files/FileReplacerSystem.h"
#include "core/files/MoveWithoutReplacing.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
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

// Writes all of `bytes`, going on after a partial write or an interrupted call. A FIFO
// whose reader went away would raise SIGPIPE, which ends the process without a word:
// the signal is held back for the write, so that it fails with EPIPE instead and is
// reported like any other write error.
int writeAllToFile(int fd, const std::uint8_t* data, std::size_t size) {
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    int error = 0;
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    if (error == EPIPE && !sigismember(&previous, SIGPIPE)) {
        // Take the SIGPIPE this write raised before the mask comes back.
        const struct timespec now {};
        while (::sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {}
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return error;
}

int syncFileToDisk(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

void syncFolderOf(const std::string& target) {
    const fs::path folder = fs::path(target).parent_path();
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) ::fsync(dir.get());
}

std::uint64_t currentProcessId() { return static_cast<std::uint64_t>(::getpid()); }

bool processIsRunning(std::uint64_t processId) {
    if (processId == 0 || processId > static_cast<std::uint64_t>(INT_MAX)) return true; // no process of ours
    return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno != ESRCH;
}

void removeIfUnused(const std::string& path) {
    // O_NOFOLLOW and the type check: a link or anything but a plain file of that name
    // is none of ours and stays.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) return;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return; // a writer still holds it
    ::unlink(path.c_str());
}

MoveOutcome moveFile(const std::string& from, const std::string& to, ExistingTarget existing) {
    if (existing == ExistingTarget::Keep) return moveWithoutReplacing(from, to, systemRenameCalls());
    if (::rename(from.c_str(), to.c_str()) == 0) return MoveOutcome::done();
    return MoveOutcome::failed(std::strerror(errno));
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

Result<FileReplacer> FileReplacer::open(const std::string& path, std::span<const std::string> inputs,
                                        ExistingTarget existing) {
    if (auto same = checkOutputIsNotInput(path, inputs); !same) return same.error();
    FileReplacer file;
    file.path_ = path;
    file.existing_ = existing;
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
    if (exists && existing == ExistingTarget::Keep) return cannotSaveFileError(path, fileExistsReason());

    auto target = resolveLinks(path);
    if (!target) return target.error();
    file.target_ = *target;
    // Replacing by rename would bypass a read-only mode that the user set on purpose.
    if (exists && isReadOnly(file.target_, info)) {
        return cannotSaveFileError(path, readOnlyReason(std::strerror(EACCES)));
    }

    const fs::path targetPath(file.target_);
    const fs::path folder = targetPath.parent_path().empty() ? fs::path(".") : targetPath.parent_path();
    removeAbandonedTemporaries(folder.string());
    int lastError = EEXIST;
    for (int attempt = 0; attempt < kMaxNameAttempts && !file.fd_; ++attempt) {
        // O_EXCL: never opens an existing file or follows a link planted under the name.
        const std::string name = (folder / temporaryFileName(currentProcessId())).string();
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
    // Held while the file is written: a later run's cleanup leaves a locked file alone.
    // A file system without locks (some network mounts) does not fail the save.
    ::flock(file.fd_.get(), LOCK_EX | LOCK_NB);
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

bool saveWouldReplaceAFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Result<void> checkSaveTarget(const std::string& path, std::span<const std::string> inputs, ExistingTarget existing) {
    // A pipe or a device is not opened: its reader would take the close for the end.
    struct stat node {};
    if (::stat(path.c_str(), &node) == 0 && (S_ISFIFO(node.st_mode) || S_ISCHR(node.st_mode))) {
        return checkOutputIsNotInput(path, inputs);
    }
    auto file = FileReplacer::open(path, inputs, existing);
    if (!file) return file.error();
    const bool direct = file->temporary_.empty();
    const std::string target = file->target_;
    file->discard();
    if (direct) return {};
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0) return {};
    // The name itself: a file system may refuse it (a character FAT does not take, a
    // name longer than its limit) although it took the temporary file's.
    FileDescriptor probe(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!probe) {
        if (errno == EEXIST) return {}; // it appeared meanwhile; the commit decides
        return cannotSaveFileError(path, std::strerror(errno));
    }
    // Removed only while it is still the probe (another save may have renamed its file there).
    struct stat made {}, now {};
    if (::fstat(probe.get(), &made) == 0 && ::lstat(target.c_str(), &now) == 0 && made.st_dev == now.st_dev &&
        made.st_ino == now.st_ino) {
        ::unlink(target.c_str());
    }
    return {};
}

} // namespace ctl
