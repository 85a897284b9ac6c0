#include "ports/SerialDevicePort.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "core/common/MessageTexts.h"

namespace ctl {
namespace {

// The modem watcher sits in TIOCMIWAIT, which only a line change or a signal ends; this
// signal (with a handler that does nothing) wakes it when the port closes.
const int kWakeSignal = SIGRTMIN + 5;

void installWakeHandler() {
    // The static's initialiser runs once per process, however many ports open. Without a handler
    // the signal's default action would end the program.
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: the ioctl returns EINTR
        sigaction(kWakeSignal, &action, nullptr);
        return true;
    }();
    (void)installed;
}

speed_t speedOf(int rate) {
    switch (rate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // B0 stands for "not supported" here. termios reads it as "hang up", so applyLineSettings
    // refuses it before it reaches the driver.
    default: return B0;
    }
}

} // namespace

std::string serialOpenErrorMessage(const std::string& path, int error) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return Tx(msgSerialPortMissing, {path, portListAdvice()});
    case EACCES:
    case EPERM:
        return Tx(msgSerialPortNoPermission, {path});
    case EBUSY:
        return Tx(msgSerialPortBusy, {path});
    default:
        return Tx(msgSerialPortCannotOpen, {path, std::strerror(error)});
    }
}

struct SerialDevicePort::Shared : ThreadedPort::LineState {
    int fd = -1;
    int wakePipe[2] = {-1, -1}; // a byte in it wakes the reader when the port closes
    std::atomic<bool> stopping{false};
    // Set by the watcher as its last step; close() repeats the wake signal until it sees it.
    std::atomic<bool> modemExited{false};
    // What open() read: the watcher starts from it, so that a change between open()
    // and the watcher's first look is passed on instead of lost.
    bool ctsAtOpen = false;
    std::uint32_t ctsChangesAtOpen = 0;
};

namespace {
// The driver's count of CTS changes (0 where it keeps none).
std::uint32_t ctsChangeCount(int fd) {
    serial_icounter_struct counters{};
    // Unsigned, so that the difference of two counts stays right when the counter wraps.
    return ioctl(fd, TIOCGICOUNT, &counters) == 0 ? static_cast<std::uint32_t>(counters.cts) : 0;
}
} // namespace

SerialDevicePort::SerialDevicePort(std::string name, std::string devicePath, Scheduler& scheduler)
    : ThreadedPort(std::move(name), scheduler), path_(std::move(devicePath)) {}

// The cast holds only once open() has attached a Shared; close() therefore checks fd_ before it
// calls this.
SerialDevicePort::Shared& SerialDevicePort::state() const { return static_cast<Shared&>(*shared_); }

SerialDevicePort::~SerialDevicePort() { close(); }

bool SerialDevicePort::isOpen() const { return fd_ >= 0; }

Result<void> SerialDevicePort::open() {
    if (isOpen()) return {};
    const int fd = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return makeError(serialOpenErrorMessage(path_, errno));
    if (!isatty(fd)) {
        ::close(fd);
        return makeError(Tx(msgNotASerialPort, {path_}));
    }
    // Exclusive use before anything else touches the line: a second process (root
    // included, whom TIOCEXCL does not stop) is refused before it could retune a live
    // line. The lock goes with the descriptor; a driver that cannot lock is used as is.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return makeError(serialOpenErrorMessage(path_, EBUSY));
    }
    if (ioctl(fd, TIOCEXCL) != 0 && errno == EBUSY) {
        ::close(fd);
        return makeError(serialOpenErrorMessage(path_, EBUSY));
    }
    fd_ = fd;
    if (auto applied = applyLineSettings(false); !applied) {
        ::close(fd_);
        fd_ = -1;
        return applied;
    }
    // Low latency: ask, and carry on without it where the driver refuses.
    serial_struct serial{};
    if (ioctl(fd_, TIOCGSERIAL, &serial) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        ioctl(fd_, TIOCSSERIAL, &serial);
    }
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd_, TIOCMBIS, &lines);
    rts_ = true;
    int status = 0;
    const std::uint32_t ctsChanges = ctsChangeCount(fd_);
    cts_ = ioctl(fd_, TIOCMGET, &status) == 0 && (status & TIOCM_CTS);
    tcflush(fd_, TCIOFLUSH);

    installWakeHandler();
    auto shared = std::make_shared<Shared>();
    if (pipe2(shared->wakePipe, O_CLOEXEC) != 0) {
        ::close(fd_);
        fd_ = -1;
        return makeError(Tx(msgNoReaderPipe, {path_}));
    }
    shared->fd = fd_;
    shared->ctsAtOpen = cts_;
    shared->ctsChangesAtOpen = ctsChanges;
    attachLineState(shared);
    reader_ = std::thread(&SerialDevicePort::readerLoop, this, shared);
    modem_ = std::thread(&SerialDevicePort::modemLoop, this, shared);
    return {};
}

Result<void> SerialDevicePort::applyLineSettings(bool drainFirst) {
    if (drainFirst) tcdrain(fd_); // the byte in the adapter keeps its ninth bit
    termios tio{};
    if (tcgetattr(fd_, &tio) != 0) {
        return makeError(Tx(msgCannotReadLineSettings, {path_, std::strerror(errno)}));
    }
    // Must come before the flags below: it clears PARENB along with echo, line editing and
    // character translation.
    cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | CRTSCTS | PARODD);
    tio.c_cflag |= CS8 | CLOCAL | CREAD | PARENB | CMSPAR;
    // PARODD was cleared above, so a change from mark to space takes effect too.
    if (parity_ == Parity::Mark) tio.c_cflag |= PARODD;
    tio.c_iflag &= ~static_cast<tcflag_t>(INPCK | IXON | IXOFF | IXANY | PARMRK);
    // With both at zero a read never waits. The reader waits in poll instead.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = speedOf(baud_);
    if (speed == B0) return makeError(Tx(msgBaudNotSupported, {std::to_string(baud_)}));
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    if (tcsetattr(fd_, TCSANOW, &tio) != 0) {
        return makeError(Tx(msgCannotSetUpLine, {path_, std::strerror(errno)}));
    }
    // tcsetattr reports success even if the driver took only part of the settings, so the parity
    // flag is read back.
    termios check{};
    if (tcgetattr(fd_, &check) == 0 && !(check.c_cflag & CMSPAR)) {
        return makeError(Tx(msgNoMarkSpaceParity, {path_}));
    }
    return {};
}

void SerialDevicePort::close() {
    if (fd_ < 0) return;
    shared_->port = nullptr;
    // Set before the wake-ups, so that a watcher whose ioctl ends with EINTR finds it at the top
    // of its loop.
    state().stopping = true;
    const char wake = 1;
    [[maybe_unused]] ssize_t ignored = ::write(state().wakePipe[1], &wake, 1);
    if (reader_.joinable()) reader_.join();
    if (modem_.joinable()) {
        // The signal may arrive just before the thread enters the ioctl: repeat it.
        while (!state().modemExited) {
            pthread_kill(modem_.native_handle(), kWakeSignal);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        modem_.join();
    }
    int lines = TIOCM_RTS;
    ioctl(fd_, TIOCMBIC, &lines);
    ::close(fd_);
    ::close(state().wakePipe[0]);
    ::close(state().wakePipe[1]);
    // Makes a second close() return at once, as when the destructor follows an explicit close.
    fd_ = -1;
    state().wakePipe[0] = state().wakePipe[1] = -1;
    rts_ = false;
    cts_ = false;
}

void SerialDevicePort::setRts(bool on) {
    if (!isOpen()) return;
    int lines = TIOCM_RTS;
    // Only these codes count as a lost device. After another error rts_ still takes the requested
    // level.
    if (ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &lines) != 0 &&
        (errno == EIO || errno == ENODEV || errno == ENXIO)) {
        failLater(Tx(msgSerialDeviceStopped, {path_}));
        return;
    }
    rts_ = on;
}

void SerialDevicePort::writeByte(std::uint8_t byte) {
    if (!isOpen()) return;
    for (;;) {
        const ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) return;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            // Room in the output buffer leads to another try; a full second without it falls
            // through to the failure below.
            if (poll(&p, 1, 1000) > 0) continue;
        }
        failLater(Tx(msgSerialDeviceCannotWrite, {path_}));
        return;
    }
}

void SerialDevicePort::readerLoop(std::shared_ptr<Shared> shared) {
    const int fd = shared->fd;
    const std::string path = path_;
    std::uint8_t buffer[256];
    for (;;) {
        pollfd fds[2] = {{shared->wakePipe[0], POLLIN, 0}, {fd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // The pipe is looked at first, so closing wins over data that is waiting.
        if (fds[0].revents || shared->stopping) return;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // poll has just reported the device, so a read of 0 bytes means it hung up. The flags
        // catch a loss even where the read still gave bytes.
        if (n <= 0 || (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            return postDeviceGone(shared, path);
        }
        // The bytes are queued before the notice is posted, so they are there when it is handled.
        queueReceived(*shared, buffer, static_cast<std::size_t>(n));
        postDataAvailable(shared);
    }
}

void SerialDevicePort::modemLoop(std::shared_ptr<Shared> shared) {
    const int fd = shared->fd;
    auto readCts = [fd]() -> std::optional<bool> {
        int status = 0;
        if (ioctl(fd, TIOCMGET, &status) != 0) return std::nullopt;
        return (status & TIOCM_CTS) != 0;
    };
    auto post = [&](bool value) {
        postToPort<SerialDevicePort>(shared, [value](SerialDevicePort& port) { port.ctsArrived(value); });
    };
    std::optional<bool> last = shared->ctsAtOpen;
    std::uint32_t ctsCount = shared->ctsChangesAtOpen;
    bool canWait = true;
    bool lookFirst = true; // for a change since open(), before the first wait
    while (!shared->stopping && last) {
        if (lookFirst) {
            lookFirst = false;
        } else if (canWait) {
            if (ioctl(fd, TIOCMIWAIT, TIOCM_CTS) != 0) {
                if (errno == EINTR) continue;
                canWait = false; // the driver cannot wait for line changes: poll instead
                continue;
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::optional<bool> level = readCts();
        if (!level) break; // the reader reports the lost device
        // A short CTS pulse may be over before the level is read; the driver's change
        // counter tells, and the pulse is passed on as two changes.
        const std::uint32_t count = ctsChangeCount(fd);
        // Two reads of the same level with an even, non-zero number of changes between them mean
        // the line left and came back. With CTS on and the count going from 10 to 12, off and then
        // on are posted; from 10 to 11 is no pulse. Where the driver keeps no count, both values
        // are 0 and no pulse is seen.
        const bool pulse = *level == *last && count != ctsCount && ((count - ctsCount) % 2) == 0;
        ctsCount = count;
        if (*level == *last && !pulse) continue;
        if (pulse) post(!*level);
        last = level;
        post(*level);
    }
    // Reached on every way out of the loop, also after a failed CTS read; otherwise close() would
    // go on signalling without end.
    shared->modemExited = true;
}

} // namespace ctl
