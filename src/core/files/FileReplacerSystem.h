// What the system-neutral part of FileReplacer asks of each system's file, and the
// names it gives its temporary and recovered files.
#pragma once

#include "core/common/Result.h"
#include "core/files/FileMessages.h"
#include "core/files/FileReplacer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ctl {

inline constexpr std::size_t kFileReplacerBufferSize = std::size_t{64} << 10;

// 16 random hex digits for a temporary file's name.
std::string randomFileSuffix();

// A temporary file's name: ".ctl-saving-<process id>-<16 hex digits>", at most 39
// bytes whatever the target's name, so that any name the folder allows can be saved.
std::string temporaryFileName(std::uint64_t processId);
// The process that wrote a temporary file of that name; none for every other name
// (the saved files, .recovered files and whatever else the folder holds).
std::optional<std::uint64_t> temporaryFileOwner(std::string_view name);
// Removes the temporary files in `folder` that processes left when they were killed:
// only those whose process no longer runs and that nothing holds (see removeIfUnused).
void removeAbandonedTemporaries(const std::string& folder);

// Writes all of the bytes to the open descriptor; 0 or the errno of the failure.
int writeAllToFile(int fd, const std::uint8_t* data, std::size_t size);
// Flushes an open file to the disk; 0 or the errno of the failure.
int syncFileToDisk(int fd);
// Makes a rename in the target's folder durable where the system needs it (POSIX: the
// folder's own fsync); a folder that cannot be synced is not a failed save.
void syncFolderOf(const std::string& target);
// Removes a file, ignoring any failure (an abandoned temporary file).
void removeFileQuietly(const std::string& path);

std::uint64_t currentProcessId();
// True also when the system cannot tell (a process of another user): then its files stay.
bool processIsRunning(std::uint64_t processId);
// Removes an abandoned temporary file unless something still uses it: on POSIX a
// writer holds a lock on its temporary file (which also covers a writer on another
// machine sharing the folder); on Windows a file open elsewhere cannot be deleted.
void removeIfUnused(const std::string& path);

struct MoveOutcome {
    bool moved = false;
    bool targetExists = false; // ExistingTarget::Keep and the target is there
    std::string reason;        // the system's text when it failed otherwise

    static MoveOutcome done() { return {true, false, {}}; }
    static MoveOutcome exists() { return {false, true, {}}; }
    static MoveOutcome failed(std::string reason) { return {false, false, std::move(reason)}; }
};
// Renames `from` to `to` in the same folder, replacing `to` or never replacing it.
MoveOutcome moveFile(const std::string& from, const std::string& to, ExistingTarget existing);

} // namespace ctl
