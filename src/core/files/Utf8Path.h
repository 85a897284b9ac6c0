// File names travel through the program as UTF-8 strings (command line, settings,
// windows). Every reader and writer turns them into a path here, so that a name such
// as "új_műsor.bin" names the same file on Windows, whose paths are UTF-16, as on Linux.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ctl {

inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace ctl
