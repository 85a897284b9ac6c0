/*
 * Opens a regular file by its UTF-8 path and hands the shared read loop a function that reads from
 * the open descriptor.
 */
#include "core/files/FileReaderSystem.h"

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

Result<FilePrefix> readFilePrefix(const std::string& path, std::size_t maxBytes, MissingFile missing) {
    const std::wstring wide = pathFromUtf8(path).wstring();
    // The type is looked at first: opening a device name such as CON would wait for input.
    struct _stat64 info {};
    // A failed look is not reported here; the open below then fails or succeeds by itself and
    // supplies the error code.
    if (::_wstat64(wide.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return cannotReadFileError(path, describeFileType(info.st_mode));
    }
    // Without _O_BINARY the runtime would turn CR LF into LF and stop at a Ctrl-Z byte.
    FileDescriptor fd(::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT));
    if (!fd) return openFailure(path, errno, missing);
    if (::_fstat64(fd.get(), &info) != 0) return cannotReadFileError(path, std::strerror(errno));
    // Checked again on the open descriptor, since the path may name something else by now.
    if (!S_ISREG(info.st_mode)) return cannotReadFileError(path, describeFileType(info.st_mode));

    const auto known = static_cast<std::uintmax_t>(std::max<long long>(info.st_size, 0));
    return readBoundedPrefix(path, known, maxBytes, [&fd](std::uint8_t* into, std::size_t size) -> long long {
        // _read returns an int, so a larger request is capped at INT_MAX and the loop fetches the
        // rest.
        return ::_read(fd.get(), into, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
    });
}

} // namespace ctl
