/*
 * Reads the port's line state, overwrites the fields it needs, writes it back and reads it again
 * to compare parity. Every system call goes through the CommApi passed in. A failed drain, read or
 * write returns at once with an error naming the port. The parity capability query stands apart:
 * applying settings does not consult it.
 */
#include "ports/CommLineWin32.h"

#include <system_error>

#include "core/common/MessageTexts.h"

namespace ctl {
namespace {

std::string reason(CommApi& api) { return std::system_category().message(static_cast<int>(api.lastError())); }

} // namespace

bool supportsMarkSpaceParity(CommApi& api, HANDLE port) {
    COMMPROP properties{};
    if (!api.getCommProperties(port, properties)) return true; // unknown: the read-back decides
    const WORD both = PARITY_MARK | PARITY_SPACE;
    return (properties.wSettableStopParity & both) == both;
}

Result<void> applyCommLineSettings(CommApi& api, HANDLE port, const std::string& portName,
                                   const CommLineSettings& settings, bool drainFirst) {
    if (drainFirst && !api.flushFileBuffers(port)) {
        return makeError(Tx(msgCannotSetUpLine, {portName, reason(api)}));
    }
    DCB state{};
    // Fields not assigned below keep the values the port has now.
    if (!api.getCommState(port, state)) return makeError(Tx(msgCannotReadLineSettings, {portName, reason(api)}));
    state.BaudRate = static_cast<DWORD>(settings.baud);
    state.ByteSize = 8;
    state.StopBits = ONESTOPBIT;
    state.Parity = settings.parity == Parity::Mark ? MARKPARITY : SPACEPARITY;
    state.fBinary = TRUE;
    state.fParity = FALSE;
    state.fErrorChar = FALSE;
    state.fAbortOnError = FALSE;
    state.fNull = FALSE;
    state.fOutxCtsFlow = FALSE;
    state.fOutxDsrFlow = FALSE;
    state.fDsrSensitivity = FALSE;
    state.fOutX = FALSE;
    state.fInX = FALSE;
    state.fDtrControl = DTR_CONTROL_ENABLE;
    state.fRtsControl = settings.rts ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    if (!api.setCommState(port, state)) return makeError(Tx(msgCannotSetUpLine, {portName, reason(api)}));
    DCB check{};
    // Only parity is compared; if this second read fails, the settings still count as applied.
    if (api.getCommState(port, check) && check.Parity != state.Parity) {
        return makeError(Tx(msgNoMarkSpaceParityWindows, {portName}));
    }
    return {};
}

} // namespace ctl
