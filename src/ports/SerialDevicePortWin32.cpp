// The local serial device on Windows: \\.\COMn opened for overlapped I/O. The line
// settings (baud, mark/space parity, DTR on, the RTS level) go through SetCommState
// (CommLineWin32); RTS changes through EscapeCommFunction. Two threads wait on
// overlapped calls beside a stop event: the reader in ReadFile, which the time-outs
// make return as soon as one byte is there, the modem watcher in WaitCommEvent(EV_CTS).
// close() sets the stop event; each thread then cancels its call, waits until the
// driver lets go of it, and ends.
#include "ports/SerialDevicePort.h"

#include <system_error>

#include "core/common/MessageTexts.h"
#include "core/files/Utf8Path.h"
#include "ports/SerialDeviceCallsWin32.h"

namespace ctl {
namespace {

// A read with nothing to deliver ends after this and is issued again: the time-out
// only keeps the documented "return at the first byte" mode, the stop event ends waits.
constexpr DWORD kReadIdleTimeoutMs = 1000;
// A byte that cannot leave within this means the adapter is gone (the Linux port
// waits as long for a full output buffer).
constexpr DWORD kWriteTimeoutMs = 1000;

std::string reason(SerialDeviceCalls& calls) {
    return std::system_category().message(static_cast<int>(calls.lastError()));
}

// A manual-reset event, closed with its owner.
class OwnedEvent {
public:
    OwnedEvent() : handle_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~OwnedEvent() {
        if (handle_) ::CloseHandle(handle_);
    }
    OwnedEvent(const OwnedEvent&) = delete;
    OwnedEvent& operator=(const OwnedEvent&) = delete;
    HANDLE handle() const { return handle_; }

private:
    HANDLE handle_;
};

enum class Waited { Done, Failed, Stopped };

} // namespace

std::string serialOpenErrorMessage(const std::string& path, int error) {
    switch (static_cast<DWORD>(error)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return Tx(msgSerialPortMissingWindows, {path, portListAdvice()});
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return Tx(msgSerialPortBusy, {path});
    default:
        return Tx(msgSerialPortCannotOpen, {path, std::system_category().message(error)});
    }
}

struct SerialDevicePort::Shared : ThreadedPort::LineState {
    SerialDeviceCalls* calls = nullptr;
    HANDLE device = INVALID_HANDLE_VALUE; // set before the threads start, cleared after they end
    bool initialCts = false;
    OwnedEvent stop; // set by close(): both threads end
    OwnedEvent readDone;
    OwnedEvent ctsEvent;
    OwnedEvent writeDone;

    bool eventsCreated() const { return stop.handle() && readDone.handle() && ctsEvent.handle() && writeDone.handle(); }
    bool stopping() const { return ::WaitForSingleObject(stop.handle(), 0) == WAIT_OBJECT_0; }

    // Ends an overlapped call: at once when it completed (`started`), else when its event
    // or the stop event is signalled. On stop the call is cancelled and waited for, so
    // that the driver no longer writes into the caller's OVERLAPPED or buffer. A
    // WaitCommEvent is also ended by clearing the event mask, the documented way, for
    // drivers (and Wine) where CancelIoEx does not reach it.
    enum class Call { Read, CommWait };
    Waited finish(Call call, bool started, OVERLAPPED& overlapped, DWORD& done) {
        if (started) return Waited::Done;
        if (calls->lastError() != ERROR_IO_PENDING) return Waited::Failed;
        const HANDLE waits[2] = {stop.handle(), overlapped.hEvent};
        const DWORD woke = ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
        if (woke == WAIT_OBJECT_0 + 1) {
            return calls->getOverlappedResult(device, overlapped, done, false) ? Waited::Done : Waited::Failed;
        }
        calls->cancelIoEx(device, overlapped);
        if (call == Call::CommWait) calls->setCommMask(device, 0);
        calls->getOverlappedResult(device, overlapped, done, true);
        return woke == WAIT_OBJECT_0 ? Waited::Stopped : Waited::Failed;
    }
};

SerialDevicePort::SerialDevicePort(std::string name, std::string devicePath, Scheduler& scheduler)
    : SerialDevicePort(std::move(name), std::move(devicePath), scheduler, systemSerialDeviceCalls()) {}

SerialDevicePort::SerialDevicePort(std::string name, std::string devicePath, Scheduler& scheduler,
                                   SerialDeviceCalls& calls)
    : ThreadedPort(std::move(name), scheduler), path_(std::move(devicePath)), calls_(&calls) {}

SerialDevicePort::~SerialDevicePort() { close(); }

SerialDevicePort::Shared& SerialDevicePort::state() const { return static_cast<Shared&>(*shared_); }

bool SerialDevicePort::isOpen() const { return shared_ && state().device != INVALID_HANDLE_VALUE; }

Result<void> SerialDevicePort::open() {
    if (isOpen()) return {};
    SerialDeviceCalls& calls = *calls_;
    const HANDLE device = calls.openDevice(pathFromUtf8(path_).wstring());
    if (device == INVALID_HANDLE_VALUE) {
        return makeError(serialOpenErrorMessage(name_, static_cast<int>(calls.lastError())));
    }
    auto refuse = [&](std::string message) -> Result<void> {
        calls.closeHandle(device);
        return makeError(std::move(message));
    };
    if (!supportsMarkSpaceParity(calls, device)) return refuse(Tx(msgNoMarkSpaceParityWindows, {name_}));
    // Reads return at the first byte; a write that cannot leave ends after a second.
    COMMTIMEOUTS timeouts{MAXDWORD, MAXDWORD, kReadIdleTimeoutMs, 0, kWriteTimeoutMs};
    if (!calls.setCommTimeouts(device, timeouts)) return refuse(Tx(msgCannotSetUpLine, {name_, reason(calls)}));
    if (auto applied = applyCommLineSettings(calls, device, name_, {baud_, parity_, true}, false); !applied) {
        return refuse(applied.error().message);
    }
    if (!calls.setCommMask(device, EV_CTS)) return refuse(Tx(msgCannotSetUpLine, {name_, reason(calls)}));
    calls.purgeComm(device, PURGE_RXCLEAR | PURGE_TXCLEAR);
    DWORD status = 0;
    if (!calls.getCommModemStatus(device, status)) return refuse(Tx(msgCannotReadLineSettings, {name_, reason(calls)}));

    auto shared = std::make_shared<Shared>();
    if (!shared->eventsCreated()) {
        return refuse(Tx(msgCannotSetUpLine, {name_, std::system_category().message(static_cast<int>(::GetLastError()))}));
    }
    shared->calls = &calls;
    shared->device = device;
    shared->initialCts = (status & MS_CTS_ON) != 0;
    attachLineState(shared);
    rts_ = true;
    cts_ = shared->initialCts;
    reader_ = std::thread(&SerialDevicePort::readerLoop, this, shared);
    modem_ = std::thread(&SerialDevicePort::modemLoop, this, shared);
    return {};
}

Result<void> SerialDevicePort::applyLineSettings(bool drainFirst) {
    return applyCommLineSettings(*calls_, state().device, name_, {baud_, parity_, rts_}, drainFirst);
}

void SerialDevicePort::close() {
    if (!isOpen()) return;
    Shared& shared = state();
    shared.port = nullptr;
    ::SetEvent(shared.stop.handle());
    if (reader_.joinable()) reader_.join();
    if (modem_.joinable()) modem_.join();
    calls_->escapeCommFunction(shared.device, CLRRTS);
    calls_->closeHandle(shared.device);
    shared.device = INVALID_HANDLE_VALUE;
    rts_ = false;
    cts_ = false;
}

void SerialDevicePort::setRts(bool on) {
    if (!isOpen()) return;
    // SetCommState would put RTS back to the level it was last given: keep it current.
    if (!calls_->escapeCommFunction(state().device, on ? SETRTS : CLRRTS)) {
        failLater(Tx(msgSerialDeviceStopped, {name_}));
        return;
    }
    rts_ = on;
}

void SerialDevicePort::writeByte(std::uint8_t byte) {
    if (!isOpen()) return;
    Shared& shared = state();
    OVERLAPPED overlapped{};
    overlapped.hEvent = shared.writeDone.handle();
    ::ResetEvent(overlapped.hEvent);
    DWORD done = 0;
    bool written = calls_->writeFile(shared.device, &byte, 1, done, overlapped);
    if (!written && calls_->lastError() == ERROR_IO_PENDING) {
        written = calls_->getOverlappedResult(shared.device, overlapped, done, true); // bounded by the write time-out
    }
    if (!written || done != 1) failLater(Tx(msgSerialDeviceCannotWrite, {name_}));
}

void SerialDevicePort::readerLoop(std::shared_ptr<Shared> shared) {
    const std::string name = name_;
    std::uint8_t buffer[256];
    while (!shared->stopping()) {
        OVERLAPPED overlapped{};
        overlapped.hEvent = shared->readDone.handle();
        ::ResetEvent(overlapped.hEvent);
        DWORD done = 0;
        const bool started = shared->calls->readFile(shared->device, buffer, sizeof buffer, done, overlapped);
        const Waited waited = shared->finish(Shared::Call::Read, started, overlapped, done);
        if (waited == Waited::Stopped) return;
        if (waited == Waited::Failed) return postDeviceGone(shared, name);
        if (done == 0) {
            // The idle time-out: nothing came. A driver whose adapter was pulled out may
            // go on ending reads so instead of failing them; the modem status tells.
            DWORD status = 0;
            if (shared->calls->getCommModemStatus(shared->device, status)) continue;
            return postDeviceGone(shared, name);
        }
        queueReceived(*shared, buffer, done);
        postDataAvailable(shared);
    }
}

void SerialDevicePort::modemLoop(std::shared_ptr<Shared> shared) {
    const std::string name = name_;
    auto post = [&](bool level) {
        postToPort<SerialDevicePort>(shared, [level](SerialDevicePort& port) { port.ctsArrived(level); });
    };
    bool last = shared->initialCts;
    while (!shared->stopping()) {
        OVERLAPPED overlapped{};
        overlapped.hEvent = shared->ctsEvent.handle();
        ::ResetEvent(overlapped.hEvent);
        DWORD events = 0; // written by the driver when the wait ends
        DWORD done = 0;
        const bool started = shared->calls->waitCommEvent(shared->device, events, overlapped);
        const Waited waited = shared->finish(Shared::Call::CommWait, started, overlapped, done);
        if (waited == Waited::Stopped) return;
        if (waited == Waited::Failed) return postDeviceGone(shared, name);
        if (!(events & EV_CTS)) continue;
        DWORD status = 0;
        if (!shared->calls->getCommModemStatus(shared->device, status)) return postDeviceGone(shared, name);
        const bool level = (status & MS_CTS_ON) != 0;
        // EV_CTS says the line moved. Reading the level it had, it went there and back
        // before this thread looked (a short pulse): both edges are passed on.
        if (level == last) post(!level);
        post(level);
        last = level;
    }
}

} // namespace ctl
