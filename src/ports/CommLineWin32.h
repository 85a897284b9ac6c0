// The line settings of a Windows COM port, behind a thin seam of the few Win32 calls
// they need, so that the parity and RTS logic can be tested without an adapter.
//
// SetCommState re-initialises the modem lines, so every call carries the RTS level in
// fRtsControl. Received parity is not checked (fParity, fErrorChar and fAbortOnError
// off): the ninth bit only matters to the controller. The state is read back after
// setting it, because some drivers accept mark or space parity and quietly keep
// another; output is drained first, so no byte still queued leaves with the wrong
// ninth bit.
#pragma once

#include <windows.h>

#include <string>

#include "core/common/Result.h"
#include "core/link/Port.h"

namespace ctl {

class CommApi {
public:
    virtual ~CommApi() = default;
    virtual bool getCommState(HANDLE port, DCB& state) = 0;
    virtual bool setCommState(HANDLE port, DCB& state) = 0;
    virtual bool getCommProperties(HANDLE port, COMMPROP& properties) = 0;
    virtual bool flushFileBuffers(HANDLE port) = 0;
    virtual DWORD lastError() = 0;
};

// The real calls.
CommApi& systemCommApi();

struct CommLineSettings {
    int baud = 2400;
    Parity parity = Parity::Mark;
    bool rts = false;
};

// Whether the driver offers both mark and space parity (GetCommProperties).
bool supportsMarkSpaceParity(CommApi& api, HANDLE port);

// Applies the settings; `drainFirst` waits for the output to leave first (parity
// changes). Errors name the port by `portName`.
Result<void> applyCommLineSettings(CommApi& api, HANDLE port, const std::string& portName,
                                   const CommLineSettings& settings, bool drainFirst);

} // namespace ctl
