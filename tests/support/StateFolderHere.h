// Points the tool's state folder (the journals of interrupted copies) into a test's own
// folder, so that tests running side by side never see each other's journals.
#pragma once

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace ctl::test {

// Returns the folder the journals will then land in.
inline std::filesystem::path useStateFolderIn(const std::filesystem::path& base) {
#ifdef _WIN32
    ::SetEnvironmentVariableW(L"LOCALAPPDATA", base.wstring().c_str());
    return base / "Controller";
#else
    ::setenv("XDG_STATE_HOME", base.string().c_str(), 1);
    return base / "controller";
#endif
}

} // namespace ctl::test
