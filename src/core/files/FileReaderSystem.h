// What each system's file reader shares: the messages, a failed open and the bounded
// read loop.
#pragma once

#include "core/files/FileMessages.h"
#include "core/files/FileReader.h"

#include <cstdint>
#include <functional>

namespace ctl {

// What a failed open with errno `code` gives: an empty prefix marked missing when the
// file does not exist (ENOENT) and `missing` allows it, else the error.
Result<FilePrefix> openFailure(const std::string& path, int code, MissingFile missing);

// Reads to the end or to maxBytes plus one byte (so that a file that grows meanwhile
// is still told apart as too long), the buffer sized by `knownSize`. `readSome` reads
// at most `size` bytes into `into`: the count, 0 at the end, or -1 with errno set.
Result<FilePrefix> readBoundedPrefix(const std::string& path, std::uintmax_t knownSize, std::size_t maxBytes,
                                     const std::function<long long(std::uint8_t* into, std::size_t size)>& readSome);

} // namespace ctl
