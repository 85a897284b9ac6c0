#include "core/files/MoveWithoutReplacing.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ctl {
namespace {

// The file system has no such call, or not for these flags.
bool callMissing(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP; }
// The file system has no hard links (FAT answers EPERM).
bool noHardLinks(int error) { return error == EPERM || error == EMLINK || callMissing(error); }

MoveOutcome failed(int error) { return MoveOutcome::failed(std::strerror(error)); }

} // namespace

const RenameCalls& systemRenameCalls() {
    static const RenameCalls calls{
        [](const char* from, const char* to) { return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE); },
        [](const char* from, const char* to) { return ::link(from, to); },
        [](const char* path) { return ::unlink(path); },
        [](const char* from, const char* to) { return ::rename(from, to); },
        [](const char* path) {
            struct stat info {};
            return ::lstat(path, &info) == 0;
        },
    };
    return calls;
}

MoveOutcome moveWithoutReplacing(const std::string& from, const std::string& to, const RenameCalls& calls) {
    if (calls.renameNoReplace(from.c_str(), to.c_str()) == 0) return MoveOutcome::done();
    int error = errno;
    if (error == EEXIST) return MoveOutcome::exists();
    if (!callMissing(error)) return failed(error);

    if (calls.link(from.c_str(), to.c_str()) == 0) {
        calls.unlink(from.c_str()); // a failure leaves a second name of the saved file, no loss
        return MoveOutcome::done();
    }
    error = errno;
    if (error == EEXIST) return MoveOutcome::exists();
    if (!noHardLinks(error)) return failed(error);

    if (calls.exists(to.c_str())) return MoveOutcome::exists();
    if (calls.rename(from.c_str(), to.c_str()) == 0) return MoveOutcome::done();
    return failed(errno);
}

} // namespace ctl
