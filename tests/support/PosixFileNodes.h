// FIFOs, links to devices and POSIX permissions exist only on POSIX systems; tests that
// need them skip on Windows with this reason instead of failing there.
#pragma once

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ctl::test {

inline constexpr const char* kNoPosixFileNodes = "Windows has no FIFOs, device files or POSIX permissions";

#ifdef _WIN32
inline constexpr bool kHasPosixFileNodes = false;
inline bool makeFifo(const std::filesystem::path&) { return false; }
inline bool runningAsRoot() { return false; }
#else
inline constexpr bool kHasPosixFileNodes = true;
inline bool makeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }
inline bool runningAsRoot() { return ::geteuid() == 0; }
#endif

} // namespace ctl::test
