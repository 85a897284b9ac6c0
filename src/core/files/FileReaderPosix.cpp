#include "core/files/FileReader.h"

#include "core/files/FileDescriptor.h"
#include "core/files/FileMessages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ctl {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

} // namespace

Result<FilePrefix> readFilePrefix(const std::string& path, std::size_t maxBytes, MissingFile missing) {
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait forever; the type
    // is checked on the open descriptor, so nothing can swap the file in between.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) {
        const int code = errno;
        if (code == ENOENT && missing == MissingFile::ReadsAsEmpty) {
            FilePrefix none;
            none.missing = true;
            return none;
        }
        return cannotOpenFileError(path, std::strerror(code));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return cannotReadFileError(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return cannotReadFileError(path, describeFileType(info.st_mode));
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

    // The size known now sizes the buffer; reading goes on to the end or to maxBytes
    // plus one byte, so a file that grows meanwhile is still told apart as too long.
    const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    const auto known = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
    FilePrefix prefix;
    prefix.bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(known, maxBytes)));
    std::size_t request = std::max<std::size_t>(1, static_cast<std::size_t>(std::min<std::uintmax_t>(known + 1, limit)));
    while (prefix.bytes.size() < limit) {
        request = std::min(request, limit - prefix.bytes.size());
        const std::size_t before = prefix.bytes.size();
        prefix.bytes.resize(before + request);
        const ssize_t got = ::read(fd.get(), prefix.bytes.data() + before, request);
        if (got < 0) {
            if (errno == EINTR) {
                prefix.bytes.resize(before);
                continue;
            }
            return cannotReadFileError(path, std::strerror(errno));
        }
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
