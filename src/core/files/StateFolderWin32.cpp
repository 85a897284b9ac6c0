/*
 * Reads the base folder from the environment as UTF-16, creates the tool's folder under it and
 * returns the path as UTF-8.
 */
#include "core/files/StateFolder.h"

#include <windows.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/files/Utf8Path.h"

namespace ctl {

Result<std::string> stateFolder() {
    std::vector<wchar_t> value(MAX_PATH);
    DWORD length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), static_cast<DWORD>(value.size()));
    // When the buffer is too small, the call returns the size needed with the terminator;
    // otherwise the length without it. A 300-character value gives 301, then 300 on the second
    // call.
    if (length >= value.size()) {
        value.resize(length + 1);
        length = ::GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), static_cast<DWORD>(value.size()));
    }
    // Zero covers an unset or empty variable.
    if (length == 0 || length >= value.size()) {
        return makeError("LOCALAPPDATA names no folder for the journals of interrupted copies.");
    }
    const std::filesystem::path folder = std::filesystem::path(std::wstring(value.data(), length)) / L"Controller";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return makeError("Cannot make the folder " + utf8FromPath(folder) + ": " + error.message() + ".");
    return utf8FromPath(folder);
}

} // namespace ctl
