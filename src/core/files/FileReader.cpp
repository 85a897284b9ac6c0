/*
 * Holds the bounded read loop and the handling of a failed open, while the caller supplies the
 * system's read call as a function.
 */
#include "core/files/FileReaderSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ctl {

constexpr std::size_t kChunk = std::size_t{1} << 20;

Result<FilePrefix> openFailure(const std::string& path, int code, MissingFile missing) {
    if (code == ENOENT && missing == MissingFile::ReadsAsEmpty) {
        FilePrefix none;
        none.missing = true;
        return none;
    }
    return cannotOpenFileError(path, std::strerror(code));
}

Result<FilePrefix> readBoundedPrefix(const std::string& path, std::uintmax_t knownSize, std::size_t maxBytes,
                                     const std::function<long long(std::uint8_t* into, std::size_t size)>& readSome) {
    // One byte more than allowed tells a full file from a longer one: with a maximum of 100, a
    // 150-byte file is read to 101, cut to 100 and marked longer. SIZE_MAX stays as it is, since
    // adding 1 would wrap to 0.
    const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    FilePrefix prefix;
    prefix.bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(knownSize, maxBytes)));
    std::size_t request =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::min<std::uintmax_t>(knownSize + 1, limit)));
    while (prefix.bytes.size() < limit) {
        request = std::min(request, limit - prefix.bytes.size());
        const std::size_t before = prefix.bytes.size();
        prefix.bytes.resize(before + request);
        const long long got = readSome(prefix.bytes.data() + before, request);
        if (got < 0) return cannotReadFileError(path, std::strerror(errno));
        // Drops the unfilled tail after a short read, so the next one continues right behind the
        // bytes received.
        prefix.bytes.resize(before + static_cast<std::size_t>(got));
        // Only a count of 0 ends the file; a short read does not.
        if (got == 0) break;
        request = kChunk;
    }
    if (prefix.bytes.size() > maxBytes) {
        prefix.bytes.resize(maxBytes);
        prefix.longer = true;
    }
    return prefix;
}

} // namespace ctl
