/*
 * Passes the serial-device seam straight on to Win32, turning references into pointers and BOOL
 * results into bool. The class holds no data, so one shared instance can serve several ports and
 * their threads at once. Failures are not interpreted here: a caller that gets false asks
 * lastError() on the same thread, before another Win32 call there replaces the code.
 */
#include "ports/SerialDeviceCallsWin32.h"

namespace ctl {
namespace {

class SystemSerialDeviceCalls final : public SerialDeviceCalls {
public:
    bool getCommState(HANDLE port, DCB& state) override {
        // Win32 wants the structure's size filled in by the caller, so callers of this method need
        // not do it.
        state.DCBlength = sizeof(DCB);
        return ::GetCommState(port, &state);
    }
    bool setCommState(HANDLE port, DCB& state) override { return ::SetCommState(port, &state); }
    bool getCommProperties(HANDLE port, COMMPROP& properties) override {
        return ::GetCommProperties(port, &properties);
    }
    bool flushFileBuffers(HANDLE port) override { return ::FlushFileBuffers(port); }
    DWORD lastError() override { return ::GetLastError(); }

    HANDLE openDevice(const std::wstring& path) override {
        // The overlapped flag lets a read, a write and an event wait be pending on one handle
        // together; without it a waiting read would hold up the write.
        return ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OVERLAPPED, nullptr);
    }
    bool closeHandle(HANDLE handle) override { return ::CloseHandle(handle); }
    bool setCommTimeouts(HANDLE port, COMMTIMEOUTS& timeouts) override { return ::SetCommTimeouts(port, &timeouts); }
    bool setCommMask(HANDLE port, DWORD events) override { return ::SetCommMask(port, events); }
    bool purgeComm(HANDLE port, DWORD what) override { return ::PurgeComm(port, what); }
    bool escapeCommFunction(HANDLE port, DWORD function) override { return ::EscapeCommFunction(port, function); }
    bool getCommModemStatus(HANDLE port, DWORD& status) override { return ::GetCommModemStatus(port, &status); }
    bool waitCommEvent(HANDLE port, DWORD& events, OVERLAPPED& overlapped) override {
        // The driver fills `events` when the wait ends, so it must live as long as `overlapped`.
        return ::WaitCommEvent(port, &events, &overlapped);
    }
    bool readFile(HANDLE port, void* buffer, DWORD size, DWORD& done, OVERLAPPED& overlapped) override {
        return ::ReadFile(port, buffer, size, &done, &overlapped);
    }
    bool writeFile(HANDLE port, const void* bytes, DWORD size, DWORD& done, OVERLAPPED& overlapped) override {
        return ::WriteFile(port, bytes, size, &done, &overlapped);
    }
    bool getOverlappedResult(HANDLE port, OVERLAPPED& overlapped, DWORD& done, bool wait) override {
        return ::GetOverlappedResult(port, &overlapped, &done, wait ? TRUE : FALSE);
    }
    // This only asks for the cancel: `overlapped` and its buffer stay in use until
    // getOverlappedResult reports the end.
    bool cancelIoEx(HANDLE port, OVERLAPPED& overlapped) override { return ::CancelIoEx(port, &overlapped); }
};

} // namespace

SerialDeviceCalls& systemSerialDeviceCalls() {
    static SystemSerialDeviceCalls calls;
    return calls;
}

CommApi& systemCommApi() { return systemSerialDeviceCalls(); }

} // namespace ctl
