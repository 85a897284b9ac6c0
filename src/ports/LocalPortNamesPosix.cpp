/*
 * Gives the naming rules for local ports on POSIX systems and turns a COM name into a device path,
 * by the [Ports] mapping first and by number otherwise.
 */
#include <cctype>

#include "ports/LocalPortNames.h"
#include "ports/PortFactory.h"

namespace ctl {

const LocalPortNaming& localPortNaming() {
    static constexpr LocalPortNaming naming{999, "/", msgUnknownPortName,
                                                   "COM1, COM2, a device path such as /dev/ttyUSB0"};
    return naming;
}

std::string PortPathMap::pathFor(const std::string& comName) const {
    auto sameName = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
                return false;
            }
        }
        return true;
    };
    for (const auto& [name, path] : comPortPaths) {
        // An empty mapped path counts as no mapping and leads to the default below.
        if (sameName(name, comName) && !path.empty()) return path;
    }
    const int number = comPortNumber(comName);
    // COM1 gives /dev/ttyS0; a name that is no COM name gives an empty string.
    return number > 0 ? "/dev/ttyS" + std::to_string(number - 1) : std::string();
}

} // namespace ctl
