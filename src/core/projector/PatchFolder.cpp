#include "core/projector/PatchFolder.h"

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
    const std::filesystem::path folder = std::filesystem::absolute(filePath).parent_path();
    return settings.writeString(kKeyPatchFolder, folder.string());
}

} // namespace ctl
