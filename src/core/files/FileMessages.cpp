#include "core/files/FileMessages.h"

#include "core/common/MessageTexts.h"

namespace ctl {

Error cannotOpenFileError(const std::string& path, const std::string& reason) {
    // The order of the arguments matters: the path comes first, then the reason, as in the read
    // and save messages below.
    return makeError(Tx(msgCannotOpenFile, {path, reason}));
}

Error cannotReadFileError(const std::string& path, const std::string& reason) {
    return makeError(Tx(msgCannotReadFile, {path, reason}));
}

Error cannotSaveFileError(const std::string& path, const std::string& reason) {
    return makeError(Tx(msgCannotSaveFile, {path, reason}));
}

std::string notARegularFileReason(FileNodeKind kind) {
    switch (kind) {
    case FileNodeKind::Folder: return Tx(msgIsAFolder);
    case FileNodeKind::Fifo: return Tx(msgIsAFifo);
    case FileNodeKind::CharacterDevice: return Tx(msgIsACharacterDevice);
    case FileNodeKind::BlockDevice: return Tx(msgIsABlockDevice);
    case FileNodeKind::Socket: return Tx(msgIsASocket);
    // Leaves the switch for the general text below, which also answers a value outside the
    // enumeration.
    case FileNodeKind::Other: break;
    }
    return Tx(msgIsNotARegularFile);
}

std::string sameFileAsInputReason(const std::string& input) { return Tx(msgSameFileAsInput, {input}); }
std::string fifoWithoutReaderReason() { return Tx(msgFifoWithoutReader); }
std::string readOnlyReason(const std::string& systemReason) { return Tx(msgFileIsReadOnly, {systemReason}); }

std::string cannotCreateTemporaryReason(const std::string& folder, const std::string& systemReason) {
    return Tx(msgCannotCreateTemporary, {folder, systemReason});
}

std::string earlierFileUnchangedReason(const std::string& reason) { return Tx(msgEarlierFileUnchanged, {reason}); }
std::string fileAlreadyClosedReason() { return Tx(msgFileAlreadyClosed); }
std::string fileExistsReason() { return Tx(msgFileExistsKept); }
std::string targetAppearedReason() { return Tx(msgTargetAppeared); }

std::string dataKeptReason(const std::string& reason, const std::string& keptIn) {
    return Tx(msgDataKeptIn, {reason, keptIn});
}

std::string windowsReservedNameReason(const std::string& deviceName) {
    return Tx(msgWindowsReservedName, {deviceName});
}
std::string windowsForbiddenCharacterReason(const std::string& character) {
    return Tx(msgWindowsForbiddenCharacter, {character});
}
std::string windowsNameEndReason() { return Tx(msgWindowsNameEnd); }

} // namespace ctl
