/*
 * Closes a descriptor through the Windows C runtime and turns a file mode into the reason a
 * non-regular file is refused.
 */
#include "core/files/FileDescriptor.h"

#include "core/files/FileMessages.h"

#include <io.h>
#include <sys/stat.h>

#include <cerrno>

namespace ctl {

int FileDescriptor::reset() {
    if (fd_ < 0) return 0;
    // The member becomes -1 before the close, so even a failed close is not tried again.
    const int result = ::_close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}

std::string describeFileType(mode_t mode) {
    if (S_ISDIR(mode)) return notARegularFileReason(FileNodeKind::Folder);
    if (S_ISFIFO(mode)) return notARegularFileReason(FileNodeKind::Fifo);
    if (S_ISCHR(mode)) return notARegularFileReason(FileNodeKind::CharacterDevice);
    return notARegularFileReason(FileNodeKind::Other);
}

} // namespace ctl
