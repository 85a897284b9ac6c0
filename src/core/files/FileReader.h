// The one way the tool reads a file: only regular files are opened (a FIFO, a device
// or a folder is refused without blocking), and at most a given number of bytes is
// read, so that a link to /dev/zero or a huge file can never grow the program.
#pragma once

#include "core/common/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ctl {

// The first bytes of a file, at most the requested number, and whether it holds more.
struct FilePrefix {
    std::vector<std::uint8_t> bytes;
    bool longer = false; // the file has bytes beyond the requested number
    bool missing = false; // no file by that name (only with MissingFile::ReadsAsEmpty)
};

enum class MissingFile {
    IsError,      // "Cannot open "x": No such file or directory."
    ReadsAsEmpty, // an empty prefix with `missing` set, as for a settings file not yet written
};

// Reads at most `maxBytes` from the start of the regular file at `path` (symbolic
// links are followed). Every error names the file and the reason.
Result<FilePrefix> readFilePrefix(const std::string& path, std::size_t maxBytes,
                                  MissingFile missing = MissingFile::IsError);

} // namespace ctl
