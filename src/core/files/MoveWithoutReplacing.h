// Renaming a file without ever replacing one on POSIX systems. The call made for it,
// renameat2 with RENAME_NOREPLACE, is missing on some file systems (NFS, some FUSE
// ones answer EINVAL or ENOSYS); there a hard link, which refuses an existing name
// too, followed by the removal of the old name does the same. Where hard links are
// missing as well (FAT), a look at the target and a plain rename is the last resort:
// only a file that appears in the instant between the two can still be replaced.
//
// The system calls come in as a table, so that the tests can make any of them fail.
#pragma once

#include "core/files/FileReplacerSystem.h"

#include <functional>
#include <string>

namespace ctl {

struct RenameCalls {
    // Each returns 0, or -1 with errno set.
    std::function<int(const char* from, const char* to)> renameNoReplace;
    std::function<int(const char* from, const char* to)> link;
    std::function<int(const char* path)> unlink;
    std::function<int(const char* from, const char* to)> rename;
    std::function<bool(const char* path)> exists; // without following a final link
};

// The system's own calls.
const RenameCalls& systemRenameCalls();

MoveOutcome moveWithoutReplacing(const std::string& from, const std::string& to, const RenameCalls& calls);

} // namespace ctl
