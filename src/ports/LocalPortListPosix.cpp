// Local serial ports from sysfs: every /sys/class/tty entry backed by a device, with the
// USB adapter's product and manufacturer strings where there are any.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "ports/LocalPortList.h"
#include "ports/PortFactory.h"

namespace ctl {
namespace {

namespace fs = std::filesystem;

std::string readLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// Walks up from the tty's device to the USB device that carries product/manufacturer.
std::string usbDescription(const fs::path& device) {
    std::error_code ec;
    fs::path at = fs::canonical(device, ec);
    for (int depth = 0; !ec && depth < 6 && at.has_parent_path(); ++depth, at = at.parent_path()) {
        const std::string product = readLine(at / "product");
        if (!product.empty()) {
            const std::string maker = readLine(at / "manufacturer");
            return maker.empty() ? product : product + " (" + maker + ")";
        }
    }
    return {};
}

} // namespace

std::vector<LocalPortDescription> listLocalPorts() { return listLocalPortsIn("/sys/class/tty"); }

std::vector<LocalPortDescription> listLocalPortsIn(const std::filesystem::path& ttyClass) {
    std::vector<LocalPortDescription> ports;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(ttyClass, ec)) {
        const fs::path device = entry.path() / "device";
        if (!fs::exists(device, ec)) continue; // virtual consoles and ptys have none
        const std::string name = entry.path().filename().string();
        // The 8250 driver registers ttyS0..ttyS31 whether or not a UART is fitted;
        // an unfitted one reports port type 0.
        if (name.starts_with("ttyS") && readLine(entry.path() / "type") == "0") continue;
        LocalPortDescription port{"/dev/" + name, usbDescription(device)};
        if (port.description.empty()) {
            port.description = name.starts_with("ttyS") ? "built-in serial port" : "serial port";
        }
        ports.push_back(std::move(port));
    }
    std::sort(ports.begin(), ports.end(),
              [](const auto& a, const auto& b) { return a.path < b.path; });
    return ports;
}

} // namespace ctl
