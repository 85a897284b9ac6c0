// The projector editors' folder setting: key "Patch" of section "Setup" in the settings
// file. Every export and every import that recognised its file stores the folder of that
// file; the file dialogs start there.
#pragma once

#include "core/app/Settings.h"
#include "core/common/Result.h"

#include <string>
#include <string_view>

namespace ctl {

inline constexpr std::string_view kKeyPatchFolder = "Patch";
inline constexpr std::string_view kDefaultPatchFolder = "C:\\";

// The stored folder, "C:\" when the key is missing. A settings file that does not
// exist yet is created holding the key with that value.
Result<std::string> readPatchFolder(const Settings& settings);
// Stores the folder of `filePath`.
Result<void> rememberPatchFolder(const Settings& settings, const std::string& filePath);

} // namespace ctl
