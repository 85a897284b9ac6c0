// Two decimal digits of a date or version byte, as the identity and the data files show
// them: "07"; a byte above 99 shows as "99".
#pragma once

#include <cstdint>
#include <string>

namespace ctl {

inline std::string TwoDigits(std::uint8_t b) {
    if (b > 99) return "99";
    return std::string{static_cast<char>('0' + b / 10), static_cast<char>('0' + b % 10)};
}

} // namespace ctl
