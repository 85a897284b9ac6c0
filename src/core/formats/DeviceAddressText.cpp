#include "core/formats/DeviceAddressText.h"

namespace ctl {

std::string deviceAddressText(std::uint32_t address) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(6, '0');
    for (std::size_t i = 6; i-- > 0; address >>= 4) text[i] = kDigits[address & 0xF];
    return text;
}

} // namespace ctl
