// What the local serial device does alike on every system; the rest is in
// SerialDevicePortPosix.cpp and SerialDevicePortWin32.cpp.
#include "ports/SerialDevicePort.h"

#include "core/common/MessageTexts.h"

namespace ctl {

Result<void> SerialDevicePort::setBaud(int rate) {
    if (!serialDeviceSupportsBaud(rate)) return makeError(Tx(msgBaudNotSupported, {std::to_string(rate)}));
    baud_ = rate;
    if (!isOpen()) return {};
    return applyLineSettings(true);
}

Result<void> SerialDevicePort::setParity(Parity parity) {
    if (parity == parity_) return {};
    parity_ = parity;
    if (!isOpen()) return {};
    return applyLineSettings(true);
}

void SerialDevicePort::postDeviceGone(const std::shared_ptr<LineState>& state, const std::string& deviceName) {
    postToPort<SerialDevicePort>(state, [deviceName](SerialDevicePort& port) {
        port.fail(Tx(msgSerialDeviceGone, {deviceName}));
    });
}

} // namespace ctl
