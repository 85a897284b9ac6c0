#include "core/files/FileDescriptor.h"

#include <io.h>
#include <sys/stat.h>

#include <cerrno>

namespace ctl {

int FileDescriptor::reset() {
    if (fd_ < 0) return 0;
    const int result = ::_close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}

std::string describeFileType(mode_t mode) {
    if (S_ISDIR(mode)) return "it is a folder, not a file";
    if (S_ISFIFO(mode)) return "it is a pipe, not a regular file";
    if (S_ISCHR(mode)) return "it is a device, not a regular file";
    return "it is not a regular file";
}

} // namespace ctl
