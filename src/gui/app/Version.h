// The program's version as the window title and the About dialog show it: "v.7.5.".
#pragma once

#include <string>

namespace ctl {

inline constexpr int kVersionMajor = 7;
inline constexpr int kVersionMinor = 5;

// "v." major "." minor "." -- the final dot is part of the text.
inline std::string versionText() {
    return "v." + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + ".";
}

} // namespace ctl
