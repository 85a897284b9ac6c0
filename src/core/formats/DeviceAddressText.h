// A device address as the memory maps and job tables write it: six hexadecimal
// digits, upper case ("040800"). Used where a step is named for a technician.
#pragma once

#include <cstdint>
#include <string>

namespace ctl {

std::string deviceAddressText(std::uint32_t address);

} // namespace ctl
