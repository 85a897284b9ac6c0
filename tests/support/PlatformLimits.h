// What the Windows build lacks that some tests need: FIFOs, device files, symbolic
// links and POSIX permissions; file names that are any bytes (Windows names are
// UTF-16). Such a test skips there with the reason given here instead of failing.
#pragma once

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ctl::test {

inline constexpr const char* kNoPosixFileNodes =
    "Windows has no FIFOs, device files, symbolic links or POSIX permissions";
inline constexpr const char* kNamesAreNotBytes = "Windows file names are UTF-16: a name that is not UTF-8 cannot exist";

#ifdef _WIN32
inline constexpr bool kHasPosixFileNodes = false;
inline constexpr bool kFileNamesAreBytes = false;
inline bool makeFifo(const std::filesystem::path&) { return false; }
inline bool runningAsRoot() { return false; }
#else
inline constexpr bool kHasPosixFileNodes = true;
inline constexpr bool kFileNamesAreBytes = true;
inline bool makeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }
inline bool runningAsRoot() { return ::geteuid() == 0; }
#endif

} // namespace ctl::test
