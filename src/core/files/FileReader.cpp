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
    const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    FilePrefix prefix;
    // Room for the known size and the one byte more that tells the end, so that a file
    // of the size it had when opened is read without the buffer growing (which would
    // hold the old and the new buffer at once).
    std::size_t request =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::min<std::uintmax_t>(knownSize + 1, limit)));
    prefix.bytes.reserve(request);
    while (prefix.bytes.size() < limit) {
        request = std::min(request, limit - prefix.bytes.size());
        const std::size_t before = prefix.bytes.size();
        prefix.bytes.resize(before + request);
        const long long got = readSome(prefix.bytes.data() + before, request);
        if (got < 0) return cannotReadFileError(path, std::strerror(errno));
        prefix.bytes.resize(before + static_cast<std::size_t>(got));
        if (got == 0) break;
        // Read to its known size, the file is probed for its end with one byte (which the
        // reserved room holds); a file that grew meanwhile goes on in chunks.
        request = prefix.bytes.size() == knownSize ? 1 : kChunk;
    }
    if (prefix.bytes.size() > maxBytes) {
        prefix.bytes.resize(maxBytes);
        prefix.longer = true;
    }
    return prefix;
}

} // namespace ctl
