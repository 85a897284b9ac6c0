/*
 * Picks a base folder from the environment, appends the tool's own folder and creates whatever
 * part of that path is missing before returning it. An empty variable counts as unset, because its
 * first character is not a slash.
 */
#include "core/files/StateFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ctl {

Result<std::string> stateFolder() {
    std::filesystem::path base;
    // The XDG base directories take only absolute paths; a relative one is ignored.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') {
        base = state;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::filesystem::path(home) / ".local" / "state";
    } else {
        return makeError("Neither XDG_STATE_HOME nor HOME names a folder for the journals of interrupted copies.");
    }
    const std::filesystem::path folder = base / "controller";
    std::error_code error;
    // A folder that already exists sets no error, so repeated calls succeed.
    std::filesystem::create_directories(folder, error);
    if (error) return makeError("Cannot make the folder " + folder.string() + ": " + error.message() + ".");
    return folder.string();
}

} // namespace ctl
