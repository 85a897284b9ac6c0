// What the system-neutral part of FileReplacer asks of each system's file.
#pragma once

#include "core/common/Result.h"
#include "core/files/FileMessages.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ctl {

inline constexpr std::size_t kFileReplacerBufferSize = std::size_t{64} << 10;

// 16 random hex digits for a temporary file's name.
std::string randomFileSuffix();
// Writes all of the bytes to the open descriptor; 0 or the errno of the failure.
int writeAllToFile(int fd, const std::uint8_t* data, std::size_t size);
// Removes a file, ignoring any failure (an abandoned temporary file).
void removeFileQuietly(const std::string& path);

} // namespace ctl
