// Whole-buffer file reading and writing for the file formats. Every read and write
// goes through one buffer, never a call per byte; every failure names the file.
#pragma once

#include "core/common/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

// The first bytes of a file, at most `maxBytes`, and whether the file holds more.
struct FilePrefix {
    std::vector<std::uint8_t> bytes;
    bool longer = false; // the file has bytes beyond `maxBytes`
};

// "<file>" at offset <offset>: <problem>. The form of every format error.
Error fileFormatError(std::string_view fileName, std::size_t offset, std::string_view problem);

// Reads at most `maxBytes` from the start of the file at `path`.
Result<FilePrefix> readFilePrefix(const std::string& path, std::size_t maxBytes);

// Writes `bytes` to a temporary file next to `path` and renames it over `path`, so
// that a failed write leaves any earlier file at `path` as it was.
Result<void> writeFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace ctl
