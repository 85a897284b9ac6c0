// The one way the tool saves a file. The bytes go to a new temporary file in the
// target's folder (created exclusively, under an unpredictable name that is short
// whatever the target's length), are flushed to the disk, and only then is the
// temporary file renamed onto the target: a failed or abandoned write leaves any
// earlier file exactly as it was, and concurrent writers of one target never share a
// temporary file.
//
// Nothing complete is lost: when that last rename fails (the target appeared meanwhile
// and may not be replaced, another program holds it open, ...), the complete data is
// renamed to NAME.recovered-N.EXT beside it and the error says where. A temporary file
// left by a process that was killed is removed by a later save into the same folder,
// once no running process owns it.
//
// The target is refused when it is read-only (with the reason), when it is a folder,
// a block device or a socket, and when it is the same file as one of the command's
// inputs. A symbolic link is written through to the file it names. A FIFO or a
// character device (a pipe to another program, /dev/null) is written into directly,
// never replaced by a regular file. A replaced file keeps its permissions.
#pragma once

#include "core/common/Result.h"
#include "core/files/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

// What a save does with a file that is already there when it is committed.
enum class ExistingTarget : std::uint8_t {
    Replace, // the new file takes its place (the user chose to overwrite, or a save of an open document)
    Keep,    // it is never replaced: an existing target is refused at open, and one that
             // appears while the data is gathered keeps the new data in a .recovered file
};

// Refuses an output that is the same file as one of `inputs` (through any path, a
// symbolic or a hard link), naming both. An output that does not exist yet passes.
Result<void> checkOutputIsNotInput(const std::string& output, std::span<const std::string> inputs);

// A file being saved, for payloads that arrive piece by piece (a backup that takes
// minutes) as well as whole. append() buffers; commit() makes the file appear; an
// object destroyed without a successful commit() removes its temporary file.
class FileReplacer {
public:
    // Checks the target and creates the temporary file. `inputs` are the files the
    // command reads; the target may be none of them.
    static Result<FileReplacer> open(const std::string& path, std::span<const std::string> inputs = {},
                                     ExistingTarget existing = ExistingTarget::Replace);

    FileReplacer(FileReplacer&& other) noexcept;
    FileReplacer& operator=(FileReplacer&& other) noexcept;
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;
    ~FileReplacer();

    const std::string& path() const { return path_; }

    Result<void> append(std::span<const std::uint8_t> bytes);
    Result<void> append(std::string_view text);
    // Writes what is buffered, flushes it to the disk and renames the temporary file
    // onto the target. After a failure the earlier file is unchanged; when only the
    // rename failed, the error names the .recovered file that holds the data.
    Result<void> commit();
    // Gives the write up: the temporary file is removed, the target left as it was.
    void discard();

private:
    friend Result<void> checkSaveTarget(const std::string&, std::span<const std::string>, ExistingTarget);
    FileReplacer() = default;
    Result<void> flushBuffer();
    Error failure(const std::string& why);
    // The rename onto the target failed for `why`: the complete temporary file becomes
    // the .recovered file (or, if even that fails, stays where it is) and is never removed.
    Error keepComplete(const std::string& why);

    std::string path_;       // as the caller named it, for messages
    std::string target_;     // the file that is replaced (symbolic links resolved)
    std::string temporary_;  // empty when writing directly into a FIFO or device
    FileDescriptor fd_;
    std::vector<std::uint8_t> buffer_;
    ExistingTarget existing_ = ExistingTarget::Replace;
    bool finished_ = false;
};

// Checks before a long job (a read that may take an hour) that its result can be saved
// as `path`: everything open() checks, and, for a target that does not exist yet, that
// a file of that very name can be created in its folder (one is created exclusively and
// removed again). Nothing is left behind.
Result<void> checkSaveTarget(const std::string& path, std::span<const std::string> inputs = {},
                             ExistingTarget existing = ExistingTarget::Replace);

// True when a save as `path` would replace an existing file: a regular file there (also
// through a link); not nothing, a FIFO or a device (which are written into).
bool saveWouldReplaceAFile(const std::string& path);

// The name a complete file is kept under when its final rename fails: "out.bin" gives
// "out.recovered-1.bin" for n = 1, "notes" gives "notes.recovered-1".
std::string recoveredFileName(const std::string& target, int n);

// Removes the regular file at `path` if there is one (the partial files of a read that
// has finished); a file that cannot be removed stays, which costs nothing but room.
void removeFileIfPresent(const std::string& path);

// Saves `bytes` as the file at `path` through a FileReplacer.
Result<void> writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes,
                                std::span<const std::string> inputs = {});
Result<void> writeFileReplacing(const std::string& path, std::string_view text,
                                std::span<const std::string> inputs = {});

} // namespace ctl
