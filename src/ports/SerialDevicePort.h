// A local serial device (/dev/ttyS0, /dev/ttyUSB0) through POSIX termios.
//
// 8 data bits, 1 stop bit, mark parity (PARENB|CMSPAR|PARODD) or space parity
// (PARENB|CMSPAR), no flow control, DTR on, RTS driven with TIOCMBIS/TIOCMBIC. Received
// parity is not checked: the ninth bit only matters to the controller. A parity change
// first drains the output (tcdrain), so a byte still in the adapter's buffer never
// leaves with the wrong ninth bit. Low-latency mode (ASYNC_LOW_LATENCY) is requested on
// open, for USB adapters that otherwise hold modem-status changes for 16 ms.
//
// Two small threads post to the scheduler: a reader (poll + read, onDataAvailable) and
// a modem-line watcher blocked in TIOCMIWAIT (onCtsChanged); where a driver lacks
// TIOCMIWAIT the watcher polls CTS every millisecond. A device that disappears while
// open (unplugged adapter) ends in onPortFailed.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "ports/ThreadedPort.h"

namespace ctl {

class SerialDevicePort final : public ThreadedPort {
public:
    SerialDevicePort(std::string name, std::string devicePath, Scheduler& scheduler);
    ~SerialDevicePort() override;

    Result<void> open() override;
    void close() override;
    Result<void> setBaud(int rate) override;
    Result<void> setParity(Parity parity) override;
    void setRts(bool on) override;
    void writeByte(std::uint8_t byte) override;

private:
    struct Shared;
    Shared& state() const;
    Result<void> applyLineSettings();
    void readerLoop(std::shared_ptr<Shared> shared, int fd);
    void modemLoop(std::shared_ptr<Shared> shared, int fd);

    std::string path_;
    std::thread reader_;
    std::thread modem_;
    int wakePipe_[2] = {-1, -1};
};

// The message for a failed open() of a device path, by errno (exposed for tests).
std::string serialOpenErrorMessage(const std::string& path, int error);

} // namespace ctl
