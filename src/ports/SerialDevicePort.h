// A local serial device: /dev/ttyS0 or /dev/ttyUSB0 through termios on Linux, \\.\COM3
// through the Win32 communications calls on Windows (one file per system).
//
// One user at a time: on Linux the device is locked (flock) right after it opens and
// before any line setting, so a second process, root included, is refused with "in use"
// before it could retune a live line; Windows opens COM ports exclusively anyway.
//
// 8 data bits, 1 stop bit, mark or space parity, no flow control, DTR on, RTS driven by
// the program. Received parity is not checked: the ninth bit only matters to the
// controller. A parity change first drains the output, so a byte still in the adapter's
// buffer never leaves with the wrong ninth bit. Linux: mark parity is PARENB|CMSPAR|
// PARODD, space PARENB|CMSPAR, RTS by TIOCMBIS/TIOCMBIC, and low-latency mode
// (ASYNC_LOW_LATENCY) is requested on open, for USB adapters that otherwise hold
// modem-status changes for 16 ms. Windows: see CommLineWin32.h for the line settings.
//
// Two small threads post to the scheduler: a reader (onDataAvailable) and a modem-line
// watcher (onCtsChanged), blocked in TIOCMIWAIT on Linux (polling CTS every millisecond
// where a driver lacks it) and in WaitCommEvent(EV_CTS) on Windows. A device that
// disappears while open (unplugged adapter) ends in onPortFailed.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <thread>

#include "ports/ThreadedPort.h"

namespace ctl {

// The system calls the Windows port makes (SerialDeviceCallsWin32.h), a seam that lets
// tests run it against a fake; the Linux port makes its calls directly.
class SerialDeviceCalls;

class SerialDevicePort final : public ThreadedPort {
public:
    SerialDevicePort(std::string name, std::string devicePath, Scheduler& scheduler);
    // Windows only: the port over `calls` instead of the system's own.
    SerialDevicePort(std::string name, std::string devicePath, Scheduler& scheduler, SerialDeviceCalls& calls);
    ~SerialDevicePort() override;

    bool isOpen() const override;
    Result<void> open() override;
    void close() override;
    Result<void> setBaud(int rate) override;
    Result<void> setParity(Parity parity) override;
    void setRts(bool on) override;
    void writeByte(std::uint8_t byte) override;

private:
    struct Shared; // per system: the open device, what wakes the threads, the received bytes
    Shared& state() const;
    Result<void> applyLineSettings(bool drainFirst);
    void readerLoop(std::shared_ptr<Shared> shared);
    void modemLoop(std::shared_ptr<Shared> shared);
    // From a thread: the device `deviceName` went away; reported from the loop.
    void postDeviceGone(const std::shared_ptr<LineState>& state, const std::string& deviceName);

    std::string path_;
    SerialDeviceCalls* calls_ = nullptr;
    std::thread reader_;
    std::thread modem_;
};

// The rates a local serial device is driven at.
inline bool serialDeviceSupportsBaud(int rate) {
    for (int supported : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}) {
        if (rate == supported) return true;
    }
    return false;
}

// The message for a failed open() of a device path, by the system's error code
// (errno, or GetLastError on Windows; exposed for tests).
std::string serialOpenErrorMessage(const std::string& path, int error);

} // namespace ctl
