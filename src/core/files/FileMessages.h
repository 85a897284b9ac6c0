// The messages of the file reader and writer, in the current language. One function per
// message, shared by every operating system's reader and writer so that they say the
// same thing; `reason` is the system's own text (strerror and the like) or one of the
// reasons below.
#pragma once

#include "core/common/Result.h"

#include <string>

namespace ctl {

Error cannotOpenFileError(const std::string& path, const std::string& reason);
Error cannotReadFileError(const std::string& path, const std::string& reason);
Error cannotSaveFileError(const std::string& path, const std::string& reason);

// What a path names when it is not the regular file a reader or writer wants.
enum class FileNodeKind { Folder, Fifo, CharacterDevice, BlockDevice, Socket, Other };
// "it is a folder, not a file", "it is a FIFO (named pipe), not a regular file", ...
std::string notARegularFileReason(FileNodeKind kind);

std::string sameFileAsInputReason(const std::string& input);
std::string fifoWithoutReaderReason();
std::string readOnlyReason(const std::string& systemReason);
std::string cannotCreateTemporaryReason(const std::string& folder, const std::string& systemReason);
// `reason` followed by the note that the earlier file stays as it was.
std::string earlierFileUnchangedReason(const std::string& reason);
std::string fileAlreadyClosedReason();
// A save that may not replace a file finds one of its name.
std::string fileExistsReason();
std::string targetAppearedReason();
// `reason` followed by where the complete data was kept instead.
std::string dataKeptReason(const std::string& reason, const std::string& keptIn);

// Why Windows cannot take a file name (see WindowsFileNames.h).
std::string windowsReservedNameReason(const std::string& deviceName);
std::string windowsForbiddenCharacterReason(const std::string& character);
std::string windowsNameEndReason();

} // namespace ctl
