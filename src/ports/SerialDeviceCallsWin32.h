// The Win32 calls the COM port makes beyond its line settings, behind the same kind of
// thin seam as CommApi, so that tests run the port's open, RTS, CTS, read, write and
// close logic against a fake under Wine, without an adapter.
//
// The overlapped calls follow Win32: false with lastError() ERROR_IO_PENDING means the
// operation goes on and signals `overlapped.hEvent` when it ends; getOverlappedResult
// then gives its outcome.
#pragma once

#include <windows.h>

#include <string>

#include "ports/CommLineWin32.h"

namespace ctl {

class SerialDeviceCalls : public CommApi {
public:
    // CreateFileW for reading and writing, not shared, overlapped; INVALID_HANDLE_VALUE
    // on failure.
    virtual HANDLE openDevice(const std::wstring& path) = 0;
    virtual bool closeHandle(HANDLE handle) = 0;
    virtual bool setCommTimeouts(HANDLE port, COMMTIMEOUTS& timeouts) = 0;
    virtual bool setCommMask(HANDLE port, DWORD events) = 0;
    virtual bool purgeComm(HANDLE port, DWORD what) = 0;
    virtual bool escapeCommFunction(HANDLE port, DWORD function) = 0;
    virtual bool getCommModemStatus(HANDLE port, DWORD& status) = 0;
    virtual bool waitCommEvent(HANDLE port, DWORD& events, OVERLAPPED& overlapped) = 0;
    virtual bool readFile(HANDLE port, void* buffer, DWORD size, DWORD& done, OVERLAPPED& overlapped) = 0;
    virtual bool writeFile(HANDLE port, const void* bytes, DWORD size, DWORD& done, OVERLAPPED& overlapped) = 0;
    virtual bool getOverlappedResult(HANDLE port, OVERLAPPED& overlapped, DWORD& done, bool wait) = 0;
    virtual bool cancelIoEx(HANDLE port, OVERLAPPED& overlapped) = 0;
};

// The real calls.
SerialDeviceCalls& systemSerialDeviceCalls();

} // namespace ctl
