#include "core/files/FileReaderSystem.h"

#include "core/files/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ctl {

Result<FilePrefix> readFilePrefix(const std::string& path, std::size_t maxBytes, MissingFile missing) {
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait forever; the type
    // is checked on the open descriptor, so nothing can swap the file in between.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) return openFailure(path, errno, missing);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return cannotReadFileError(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return cannotReadFileError(path, describeFileType(info.st_mode));
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

    const auto known = static_cast<std::uintmax_t>(std::max<off_t>(info.st_size, 0));
    return readBoundedPrefix(path, known, maxBytes, [&fd](std::uint8_t* into, std::size_t size) -> long long {
        ssize_t got;
        do {
            got = ::read(fd.get(), into, size);
        } while (got < 0 && errno == EINTR);
        return got;
    });
}

} // namespace ctl
