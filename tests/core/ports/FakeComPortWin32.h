// A COM port that exists only in memory, behind the SerialDeviceCalls seam: it records
// the calls made from the loop's thread, completes the reader's and the modem watcher's
// overlapped calls when the test says that bytes arrived or CTS moved, and fails the
// calls a test chooses. The overlapped calls signal real event objects, as the driver
// would, so the port's waiting runs unchanged.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ports/SerialDeviceCallsWin32.h"

namespace ctl::test {

class FakeComPort final : public SerialDeviceCalls {
public:
    // Chosen by the test before open().
    DWORD openError = 0; // non-zero: openDevice fails with it
    bool markSpaceParity = true;
    bool ctsAtOpen = false;
    bool failWrites = false;
    bool failEscapes = false;
    bool cancelMissesCommWaits = false; // as under Wine: only a new event mask ends a WaitCommEvent

    // What the port did, from the loop's thread, in order: "open \\.\COM3",
    // "timeouts", "state Space rts=1 dtr=1", "drain", "SETRTS", "CLRRTS", "mask 8",
    // "purge", "write 02", "close".
    std::vector<std::string> log() const;
    COMMTIMEOUTS timeouts() const;
    std::vector<DCB> statesSet() const;
    int cancelled() const;

    // The line, as the test drives it.
    void receive(std::vector<std::uint8_t> bytes);
    void signalCts(bool levelNow); // EV_CTS with the level CTS has now (the same: a pulse)
    void unplug();                 // pending and later calls fail
    void failWaits();              // the CTS wait fails, the reader goes on
    void vanishQuietly();          // reads end with no bytes (as at the idle time-out), the modem status fails
    // Blocks until both threads wait in an overlapped call.
    void waitUntilBothPending();

    bool getCommState(HANDLE port, DCB& state) override;
    bool setCommState(HANDLE port, DCB& state) override;
    bool getCommProperties(HANDLE port, COMMPROP& properties) override;
    bool flushFileBuffers(HANDLE port) override;
    DWORD lastError() override;
    HANDLE openDevice(const std::wstring& path) override;
    bool closeHandle(HANDLE handle) override;
    bool setCommTimeouts(HANDLE port, COMMTIMEOUTS& timeouts) override;
    bool setCommMask(HANDLE port, DWORD events) override;
    bool purgeComm(HANDLE port, DWORD what) override;
    bool escapeCommFunction(HANDLE port, DWORD function) override;
    bool getCommModemStatus(HANDLE port, DWORD& status) override;
    bool waitCommEvent(HANDLE port, DWORD& events, OVERLAPPED& overlapped) override;
    bool readFile(HANDLE port, void* buffer, DWORD size, DWORD& done, OVERLAPPED& overlapped) override;
    bool writeFile(HANDLE port, const void* bytes, DWORD size, DWORD& done, OVERLAPPED& overlapped) override;
    bool getOverlappedResult(HANDLE port, OVERLAPPED& overlapped, DWORD& done, bool wait) override;
    bool cancelIoEx(HANDLE port, OVERLAPPED& overlapped) override;

private:
    struct Outcome {
        bool ok = false;
        DWORD done = 0;
        DWORD error = 0;
    };
    bool fail(DWORD error);
    void complete(OVERLAPPED* overlapped, Outcome outcome); // with the mutex held
    bool deliverBytes();                                    // with the mutex held

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> log_;
    COMMTIMEOUTS timeouts_{};
    std::vector<DCB> states_;
    DCB current_{};
    DWORD modemStatus_ = 0;
    bool unplugged_ = false;
    bool waitsFail_ = false;
    bool quietlyGone_ = false;
    bool ctsHistory_ = false; // an EV_CTS that came while no wait was pending
    std::deque<std::uint8_t> line_;
    OVERLAPPED* pendingRead_ = nullptr;
    std::uint8_t* readBuffer_ = nullptr;
    DWORD readSize_ = 0;
    OVERLAPPED* pendingWait_ = nullptr;
    DWORD* waitEvents_ = nullptr;
    std::map<OVERLAPPED*, Outcome> finished_;
    int cancelled_ = 0;
};

} // namespace ctl::test
