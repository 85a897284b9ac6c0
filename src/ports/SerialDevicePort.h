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

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/link/Port.h"
#include "core/link/Scheduler.h"

namespace ctl {

class SerialDevicePort final : public Port {
public:
    SerialDevicePort(std::string name, std::string devicePath, Scheduler& scheduler);
    ~SerialDevicePort() override;

    std::string name() const override { return name_; }
    Result<void> open() override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    Result<void> setBaud(int rate) override;
    int baud() const override { return baud_; }
    Result<void> setParity(Parity parity) override;
    Parity parity() const override { return parity_; }
    void setRts(bool on) override;
    bool rts() const override { return rts_; }
    bool cts() const override { return cts_; }
    void writeByte(std::uint8_t byte) override;
    std::size_t bytesWaiting() const override;
    std::optional<std::uint8_t> readByte() override;
    void setListener(PortListener* listener) override { listener_ = listener; }

private:
    struct Shared;
    Result<void> applyLineSettings();
    void fail(const std::string& why);
    void failLater(const std::string& why);
    void readerLoop(std::shared_ptr<Shared> shared, int fd);
    void modemLoop(std::shared_ptr<Shared> shared, int fd);

    std::string name_;
    std::string path_;
    Scheduler& scheduler_;
    PortListener* listener_ = nullptr;
    std::shared_ptr<Shared> shared_;
    std::thread reader_;
    std::thread modem_;
    int fd_ = -1;
    int wakePipe_[2] = {-1, -1};
    int baud_ = 2400;
    Parity parity_ = Parity::Space;
    bool rts_ = false;
    bool cts_ = false;
};

// The message for a failed open() of a device path, by errno (exposed for tests).
std::string serialOpenErrorMessage(const std::string& path, int error);

} // namespace ctl
