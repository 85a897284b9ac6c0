#include "ports/LocalPortNames.h"
#include "ports/PortFactory.h"

namespace ctl {

const LocalPortNaming& localPortNaming() {
    static constexpr LocalPortNaming naming{256, "\\\\.\\", msgUnknownPortNameWindows,
                                            "COM1 to COM256, a device path \\\\.\\NAME such as \\\\.\\CNCA0"};
    return naming;
}

// COMn is the port's own name here; the [Ports] mapping is a Linux setting.
std::string PortPathMap::pathFor(const std::string& comName) const {
    const int number = comPortNumber(comName);
    return number > 0 ? "\\\\.\\COM" + std::to_string(number) : std::string();
}

} // namespace ctl
