/*
 * Reads the folder from the settings, writing the default first when no settings file exists, and
 * stores a file's parent folder there.
 */
#include "core/projector/PatchFolder.h"

#include "core/files/Utf8Path.h"

#include <filesystem>

namespace ctl {

Result<std::string> readPatchFolder(const Settings& settings) {
    if (!settings.exists()) {
        if (auto created = settings.writeString(kKeyPatchFolder, kDefaultPatchFolder); !created)
            return created.error();
        return std::string(kDefaultPatchFolder);
    }
    return settings.readString(kKeyPatchFolder, kDefaultPatchFolder);
}

Result<void> rememberPatchFolder(const Settings& settings, const std::string& filePath) {
    // Made absolute first, since a bare file name has an empty parent path.
    const std::filesystem::path folder = std::filesystem::absolute(pathFromUtf8(filePath)).parent_path();
    return settings.writeString(kKeyPatchFolder, utf8FromPath(folder));
}

} // namespace ctl
