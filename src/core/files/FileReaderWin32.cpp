#include "core/files/FileReader.h"

#include "core/files/FileDescriptor.h"
#include "core/files/Utf8Path.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace ctl {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

Error readError(const std::string& path, const std::string& why) {
    return makeError("Cannot read \"" + path + "\": " + why + ".");
}

} // namespace

Result<FilePrefix> readFilePrefix(const std::string& path, std::size_t maxBytes, MissingFile missing) {
    const std::wstring wide = pathFromUtf8(path).wstring();
    // The type is looked at first: opening a device name such as CON would wait for input.
    struct _stat64 info {};
    if (::_wstat64(wide.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return readError(path, describeFileType(info.st_mode));
    }
    FileDescriptor fd(::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    if (!fd) {
        const int code = errno;
        if (code == ENOENT && missing == MissingFile::ReadsAsEmpty) {
            FilePrefix none;
            none.missing = true;
            return none;
        }
        return makeError("Cannot open \"" + path + "\": " + std::strerror(code) + ".");
    }
    if (::_fstat64(fd.get(), &info) != 0) return readError(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return readError(path, describeFileType(info.st_mode));

    // As on Linux: read to the end or to maxBytes plus one byte, so that a file that
    // grows meanwhile is still told apart as too long.
    const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    const auto known = static_cast<std::uintmax_t>(std::max<long long>(info.st_size, 0));
    FilePrefix prefix;
    prefix.bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(known, maxBytes)));
    std::size_t request = std::max<std::size_t>(1, static_cast<std::size_t>(std::min<std::uintmax_t>(known + 1, limit)));
    while (prefix.bytes.size() < limit) {
        request = std::min({request, limit - prefix.bytes.size(), static_cast<std::size_t>(INT_MAX)});
        const std::size_t before = prefix.bytes.size();
        prefix.bytes.resize(before + request);
        const int got = ::_read(fd.get(), prefix.bytes.data() + before, static_cast<unsigned>(request));
        if (got < 0) return readError(path, std::strerror(errno));
        prefix.bytes.resize(before + static_cast<std::size_t>(got));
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
