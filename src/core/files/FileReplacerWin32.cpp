// Saving on Windows: the temporary file is created exclusively beside the target and
// moved over it with MoveFileExW (replace, write through), which is as close to an
// atomic rename as the system offers. Names are UTF-8 turned into UTF-16 paths.
#include "core/files/FileReplacer.h"
#include "core/files/FileReplacerSystem.h"
#include "core/files/Utf8Path.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace ctl {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxNameAttempts = 100; // names are random: a clash is already rare

std::string systemMessage(DWORD code) { return std::system_category().message(static_cast<int>(code)); }

// Windows refuses to replace a file that someone holds open without delete sharing
// (another save of the same file finishing its own move, a virus scanner, a search
// indexer), but only for a moment: the move is tried again for up to about a second.
bool moveReplacing(const fs::path& from, const fs::path& to, DWORD& error) {
    constexpr int kAttempts = 20;
    for (int attempt = 0;; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        error = ::GetLastError();
        const bool passing = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                             error == ERROR_LOCK_VIOLATION;
        if (!passing || attempt + 1 == kAttempts) return false;
        ::Sleep(static_cast<DWORD>(1 + attempt * 5));
    }
}

} // namespace

int writeAllToFile(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const unsigned piece = static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX));
        const int written = ::_write(fd, data, piece);
        if (written < 0) return errno;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

void removeFileQuietly(const std::string& path) { ::_wunlink(pathFromUtf8(path).c_str()); }

Result<void> checkOutputIsNotInput(const std::string& output, std::span<const std::string> inputs) {
    std::error_code ec;
    const fs::path out = pathFromUtf8(output);
    if (!fs::exists(out, ec)) return {}; // not there yet: it cannot be an input
    for (const auto& input : inputs) {
        if (fs::equivalent(out, pathFromUtf8(input), ec)) {
            return cannotSaveFileError(output, sameFileAsInputReason(input));
        }
    }
    return {};
}

Result<FileReplacer> FileReplacer::open(const std::string& path, std::span<const std::string> inputs) {
    if (auto same = checkOutputIsNotInput(path, inputs); !same) return same.error();
    FileReplacer file;
    file.path_ = path;
    file.target_ = path;
    file.buffer_.reserve(kFileReplacerBufferSize);

    const fs::path target = pathFromUtf8(path);
    struct _stat64 info {};
    const bool exists = ::_wstat64(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return cannotSaveFileError(path, std::strerror(errno));
    if (exists && !S_ISREG(info.st_mode)) return cannotSaveFileError(path, describeFileType(info.st_mode));
    // Replacing by a move would bypass a read-only attribute that the user set on purpose.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (exists && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return cannotSaveFileError(path, readOnlyReason(std::strerror(EACCES)));
    }

    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    int lastError = EEXIST;
    for (int attempt = 0; attempt < kMaxNameAttempts && !file.fd_; ++attempt) {
        const fs::path name = folder / (target.filename().native() + L".saving-" +
                                        pathFromUtf8(randomFileSuffix()).native());
        file.fd_ = FileDescriptor(::_wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                           _S_IREAD | _S_IWRITE));
        if (file.fd_) {
            file.temporary_ = utf8FromPath(name);
        } else if ((lastError = errno) != EEXIST) {
            break;
        }
    }
    if (!file.fd_) {
        return cannotSaveFileError(path, cannotCreateTemporaryReason(utf8FromPath(folder), std::strerror(lastError)));
    }
    return file;
}

Result<void> FileReplacer::commit() {
    if (finished_ || !fd_) return cannotSaveFileError(path_, fileAlreadyClosedReason());
    if (auto flushed = flushBuffer(); !flushed) return flushed;
    if (::_commit(fd_.get()) != 0) return failure(std::strerror(errno));
    if (const int error = fd_.reset(); error != 0) return failure(std::strerror(error));
    if (DWORD error = 0; !moveReplacing(pathFromUtf8(temporary_), pathFromUtf8(target_), error)) {
        return failure(systemMessage(error));
    }
    temporary_.clear();
    finished_ = true;
    return {};
}

} // namespace ctl
