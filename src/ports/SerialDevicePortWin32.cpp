// The local serial device in the Windows build: not yet driven. Opening a COM port
// says so plainly instead of failing in some less clear way; the simulator and the
// offline commands work as on Linux.
#include "ports/SerialDevicePort.h"

namespace ctl {

struct SerialDevicePort::Shared : ThreadedPort::LineState {};

SerialDevicePort::SerialDevicePort(std::string name, std::string devicePath, Scheduler& scheduler)
    : ThreadedPort(std::move(name), scheduler), path_(std::move(devicePath)) {}

SerialDevicePort::~SerialDevicePort() = default;

Result<void> SerialDevicePort::open() {
    return makeError("Cannot open " + name() + ": local serial ports are not yet supported by the Windows build.");
}

void SerialDevicePort::close() {}
Result<void> SerialDevicePort::setBaud(int) { return makeError(name() + " is not open."); }
Result<void> SerialDevicePort::setParity(Parity) { return makeError(name() + " is not open."); }
void SerialDevicePort::setRts(bool) {}
void SerialDevicePort::writeByte(std::uint8_t) {}

std::string serialOpenErrorMessage(const std::string& path, int) {
    return "Cannot open " + path + ": local serial ports are not yet supported by the Windows build.";
}

} // namespace ctl
