// Saving on Windows: the temporary file is created exclusively beside the target and
// moved onto it with MoveFileExW (write through; replacing only when the save may),
// which is as close to an atomic rename as the system offers. Names are UTF-8 turned
// into UTF-16 paths, and checked against the rules Windows sets for names before
// anything is written.
#include "core/files/FileReplacer.h"
#include "core/files/FileReplacerSystem.h"
#include "core/files/Utf8Path.h"
#include "core/files/WindowsFileNames.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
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

// Windows refuses to move a file that someone holds open without delete sharing
// (another save of the same file finishing its own move, a virus scanner, a search
// indexer), but often only for a moment: the move is tried again for up to about a second.
bool moveRetrying(const fs::path& from, const fs::path& to, DWORD flags, DWORD& error) {
    constexpr int kAttempts = 20;
    for (int attempt = 0;; ++attempt) {
        if (::MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH)) return true;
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

int syncFileToDisk(int fd) { return ::_commit(fd) == 0 ? 0 : errno; }

void syncFolderOf(const std::string&) {} // MOVEFILE_WRITE_THROUGH has done it

void removeFileQuietly(const std::string& path) { ::_wunlink(pathFromUtf8(path).c_str()); }

std::uint64_t currentProcessId() { return ::GetCurrentProcessId(); }

bool processIsRunning(std::uint64_t processId) {
    if (processId == 0 || processId > MAXDWORD) return true; // no process of ours
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    if (!process) return ::GetLastError() != ERROR_INVALID_PARAMETER; // access denied: it runs
    DWORD code = 0;
    const bool running = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

// A file that another process still has open cannot be deleted, so a temporary file
// in use stays whatever its name says.
void removeIfUnused(const std::string& path) {
    const fs::path file = pathFromUtf8(path);
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return;
    ::DeleteFileW(file.c_str());
}

MoveOutcome moveFile(const std::string& from, const std::string& to, ExistingTarget existing) {
    const DWORD flags = existing == ExistingTarget::Replace ? MOVEFILE_REPLACE_EXISTING : 0;
    DWORD error = 0;
    if (moveRetrying(pathFromUtf8(from), pathFromUtf8(to), flags, error)) return MoveOutcome::done();
    if (existing == ExistingTarget::Keep && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
        return MoveOutcome::exists();
    }
    return MoveOutcome::failed(systemMessage(error));
}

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

Result<FileReplacer> FileReplacer::open(const std::string& path, std::span<const std::string> inputs,
                                        ExistingTarget existing) {
    const fs::path target = pathFromUtf8(path);
    const std::string name = utf8FromPath(target.filename());
    if (const auto problem = windowsFileNameProblem(name)) return cannotSaveFileError(path, *problem);
    if (auto same = checkOutputIsNotInput(path, inputs); !same) return same.error();
    FileReplacer file;
    file.path_ = path;
    file.target_ = path;
    file.existing_ = existing;
    file.buffer_.reserve(kFileReplacerBufferSize);

    if (isWindowsDiscardDevice(name)) { // NUL: written into, as /dev/null is
        file.fd_ = FileDescriptor(::_wopen(target.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT));
        if (!file.fd_) return cannotSaveFileError(path, std::strerror(errno));
        return file;
    }
    struct _stat64 info {};
    const bool exists = ::_wstat64(target.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return cannotSaveFileError(path, std::strerror(errno));
    if (exists && !S_ISREG(info.st_mode)) return cannotSaveFileError(path, describeFileType(info.st_mode));
    if (exists && existing == ExistingTarget::Keep) return cannotSaveFileError(path, fileExistsReason());
    // Replacing by a move would bypass a read-only attribute that the user set on purpose.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (exists && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return cannotSaveFileError(path, readOnlyReason(std::strerror(EACCES)));
    }

    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    removeAbandonedTemporaries(utf8FromPath(folder));
    int lastError = EEXIST;
    for (int attempt = 0; attempt < kMaxNameAttempts && !file.fd_; ++attempt) {
        const fs::path temporary = folder / pathFromUtf8(temporaryFileName(currentProcessId()));
        file.fd_ = FileDescriptor(::_wopen(temporary.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                                           _S_IREAD | _S_IWRITE));
        if (file.fd_) {
            file.temporary_ = utf8FromPath(temporary);
        } else if ((lastError = errno) != EEXIST) {
            break;
        }
    }
    if (!file.fd_) {
        return cannotSaveFileError(path, cannotCreateTemporaryReason(utf8FromPath(folder), std::strerror(lastError)));
    }
    return file;
}

bool saveWouldReplaceAFile(const std::string& path) {
    const fs::path target = pathFromUtf8(path);
    if (isWindowsDiscardDevice(utf8FromPath(target.filename()))) return false;
    struct _stat64 info {};
    return ::_wstat64(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Result<void> checkSaveTarget(const std::string& path, std::span<const std::string> inputs, ExistingTarget existing) {
    auto file = FileReplacer::open(path, inputs, existing);
    if (!file) return file.error();
    const bool direct = file->temporary_.empty();
    file->discard();
    if (direct) return {};
    const fs::path target = pathFromUtf8(path);
    if (::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) return {};
    // The name itself, created exclusively and deleted when the handle closes, so that
    // nothing but this probe can be removed.
    const HANDLE probe = ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return {}; // the commit decides
        return cannotSaveFileError(path, systemMessage(error));
    }
    ::CloseHandle(probe);
    return {};
}

} // namespace ctl
