/*
 * Plays a Windows serial port with overlapped I/O in memory, for code that reads, writes and waits
 * from several threads. A read or event wait with nothing to report is parked, and a call from the
 * test such as receive, signalCts or unplug completes it later. Each completion is stored under
 * its OVERLAPPED address until getOverlappedResult collects it. One mutex guards the parked
 * requests, results, line bytes and log, and changed_ wakes the threads that wait for any of them.
 */
#include "core/ports/FakeComPortWin32.h"

#include <algorithm>
#include <cstdio>

namespace ctl::test {
namespace {

// Kept per thread, as Windows does with its last error, so a failure on the reading thread cannot
// overwrite the code another thread is about to ask for.
thread_local DWORD t_lastError = 0;
// Only handed out and compared, never used as a real handle.
HANDLE const kDevice = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(0x5e71));

} // namespace

std::vector<std::string> FakeComPort::log() const {
    std::lock_guard lock(mutex_);
    return log_;
}

COMMTIMEOUTS FakeComPort::timeouts() const {
    std::lock_guard lock(mutex_);
    return timeouts_;
}

std::vector<DCB> FakeComPort::statesSet() const {
    std::lock_guard lock(mutex_);
    return states_;
}

int FakeComPort::cancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

// Returns false so that a call can set its error and fail in one statement. ERROR_IO_PENDING goes
// this way too, as Windows reports a started request like that.
bool FakeComPort::fail(DWORD error) {
    t_lastError = error;
    return false;
}

// The caller must hold mutex_. The result is stored before the event is set, so a thread woken by
// the event finds it as soon as it gets the lock.
void FakeComPort::complete(OVERLAPPED* overlapped, Outcome outcome) {
    finished_[overlapped] = outcome;
    ::SetEvent(overlapped->hEvent);
    changed_.notify_all();
}

// Needs both a parked read and bytes on the line. With 5 bytes waiting and room for 3, the read
// ends with 3 and the other 2 stay for the next one. The caller must hold mutex_.
bool FakeComPort::deliverBytes() {
    if (!pendingRead_ || line_.empty()) return false;
    const DWORD count = std::min<DWORD>(readSize_, static_cast<DWORD>(line_.size()));
    std::copy_n(line_.begin(), count, readBuffer_);
    line_.erase(line_.begin(), line_.begin() + count);
    OVERLAPPED* read = pendingRead_;
    pendingRead_ = nullptr;
    complete(read, {true, count, 0});
    return true;
}

void FakeComPort::receive(std::vector<std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    line_.insert(line_.end(), bytes.begin(), bytes.end());
    // Does nothing if no read is parked; the bytes then stay in line_ until readFile takes them.
    deliverBytes();
}

void FakeComPort::signalCts(bool levelNow) {
    std::lock_guard lock(mutex_);
    modemStatus_ = levelNow ? MS_CTS_ON : 0;
    if (!pendingWait_) {
        // Nobody is waiting, so the change is remembered as a single flag. Two changes before the
        // next wait give one event, and the modem status shows only the latest level.
        ctsHistory_ = true;
        return;
    }
    *waitEvents_ = EV_CTS;
    OVERLAPPED* wait = pendingWait_;
    pendingWait_ = nullptr;
    complete(wait, {true, 0, 0});
}

void FakeComPort::unplug() {
    std::lock_guard lock(mutex_);
    unplugged_ = true;
    for (OVERLAPPED** pending : {&pendingRead_, &pendingWait_}) {
        // The exchange empties the slot while passing its request on, so a request cannot be
        // completed twice.
        if (*pending) complete(std::exchange(*pending, nullptr), {false, 0, ERROR_ACCESS_DENIED});
    }
}

// Fails the parked wait and later ones, while reads and writes go on working.
void FakeComPort::failWaits() {
    std::lock_guard lock(mutex_);
    waitsFail_ = true;
    if (pendingWait_) complete(std::exchange(pendingWait_, nullptr), {false, 0, ERROR_GEN_FAILURE});
}

void FakeComPort::vanishQuietly() {
    std::lock_guard lock(mutex_);
    quietlyGone_ = true;
    // The parked read ends as a success with zero bytes. After that only the modem status query
    // reports an error, so that is how a caller can notice the loss.
    if (pendingRead_) complete(std::exchange(pendingRead_, nullptr), {true, 0, 0});
}

// Lets a test hold back until the code under test has parked both requests. It has no time limit,
// so it blocks for good if one of them never comes.
void FakeComPort::waitUntilBothPending() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return pendingRead_ && pendingWait_; });
}

bool FakeComPort::getCommState(HANDLE, DCB& state) {
    std::lock_guard lock(mutex_);
    state = current_;
    return true;
}

bool FakeComPort::setCommState(HANDLE, DCB& state) {
    std::lock_guard lock(mutex_);
    if (unplugged_) return fail(ERROR_ACCESS_DENIED);
    states_.push_back(state);
    current_ = state;
    // Gives entries such as "state Mark rts=1 dtr=0". Any parity other than mark is written as
    // "Space".
    log_.push_back(std::string("state ") + (state.Parity == MARKPARITY ? "Mark" : "Space") +
                   " rts=" + (state.fRtsControl == RTS_CONTROL_ENABLE ? "1" : "0") +
                   " dtr=" + (state.fDtrControl == DTR_CONTROL_ENABLE ? "1" : "0"));
    return true;
}

bool FakeComPort::getCommProperties(HANDLE, COMMPROP& properties) {
    properties.wSettableStopParity = PARITY_NONE | PARITY_ODD | PARITY_EVEN;
    if (markSpaceParity) properties.wSettableStopParity |= PARITY_MARK | PARITY_SPACE;
    return true;
}

bool FakeComPort::flushFileBuffers(HANDLE) {
    std::lock_guard lock(mutex_);
    log_.push_back("drain");
    return true;
}

DWORD FakeComPort::lastError() { return t_lastError; }

HANDLE FakeComPort::openDevice(const std::wstring& path) {
    std::lock_guard lock(mutex_);
    // Narrows the path one character at a time, which is enough for plain ASCII port names. The
    // attempt is logged even if the open then fails.
    log_.push_back("open " + std::string(path.begin(), path.end()));
    if (openError != 0) {
        t_lastError = openError;
        return INVALID_HANDLE_VALUE;
    }
    // Sets the starting level without leaving an event behind, so code that needs it has to query
    // the modem status.
    modemStatus_ = ctsAtOpen ? MS_CTS_ON : 0;
    return kDevice;
}

bool FakeComPort::closeHandle(HANDLE handle) {
    std::lock_guard lock(mutex_);
    // A wrong handle still closes with success; it shows up only in the log.
    log_.push_back(handle == kDevice ? "close" : "close of a handle never opened");
    return true;
}

bool FakeComPort::setCommTimeouts(HANDLE, COMMTIMEOUTS& timeouts) {
    std::lock_guard lock(mutex_);
    log_.push_back("timeouts");
    timeouts_ = timeouts;
    return true;
}

bool FakeComPort::setCommMask(HANDLE, DWORD events) {
    std::lock_guard lock(mutex_);
    // The mask is logged as a decimal number, so EV_CTS alone appears as "mask 8".
    log_.push_back("mask " + std::to_string(events));
    if (pendingWait_) { // a new mask ends the pending wait, with no event
        *waitEvents_ = 0;
        // Ends as a success, so the waiting code can tell this from a CTS change only by the event
        // mask being 0.
        complete(std::exchange(pendingWait_, nullptr), {true, 0, 0});
    }
    return true;
}

bool FakeComPort::purgeComm(HANDLE, DWORD) {
    std::lock_guard lock(mutex_);
    log_.push_back("purge");
    return true;
}

bool FakeComPort::escapeCommFunction(HANDLE, DWORD function) {
    std::lock_guard lock(mutex_);
    // Checked before logging, so a failed RTS change leaves no entry.
    if (unplugged_ || failEscapes) return fail(ERROR_GEN_FAILURE);
    log_.push_back(function == SETRTS   ? "SETRTS"
                   : function == CLRRTS ? "CLRRTS"
                                        : "escape " + std::to_string(function));
    return true;
}

bool FakeComPort::getCommModemStatus(HANDLE, DWORD& status) {
    std::lock_guard lock(mutex_);
    if (unplugged_ || quietlyGone_) return fail(ERROR_BAD_COMMAND);
    status = modemStatus_;
    return true;
}

bool FakeComPort::waitCommEvent(HANDLE, DWORD& events, OVERLAPPED& overlapped) {
    std::lock_guard lock(mutex_);
    if (unplugged_) return fail(ERROR_ACCESS_DENIED);
    if (waitsFail_) return fail(ERROR_GEN_FAILURE);
    // A change that came before this wait is reported at once and then forgotten, so nothing is
    // parked and no completion follows.
    if (ctsHistory_) {
        ctsHistory_ = false;
        events = EV_CTS;
        return true;
    }
    // Keeps the addresses of the caller's variables, which must stay alive until the wait has been
    // completed.
    pendingWait_ = &overlapped;
    waitEvents_ = &events;
    changed_.notify_all();
    return fail(ERROR_IO_PENDING);
}

bool FakeComPort::readFile(HANDLE, void* buffer, DWORD size, DWORD& done, OVERLAPPED& overlapped) {
    std::lock_guard lock(mutex_);
    // Tested before the line, so bytes that arrived but were not read are out of reach once the
    // port is unplugged.
    if (unplugged_) return fail(ERROR_ACCESS_DENIED);
    // Finishes at once with the count in done. No result is stored and no event is set, so the
    // caller must not wait for an overlapped result here.
    if (!line_.empty()) {
        done = std::min<DWORD>(size, static_cast<DWORD>(line_.size()));
        std::copy_n(line_.begin(), done, static_cast<std::uint8_t*>(buffer));
        line_.erase(line_.begin(), line_.begin() + done);
        return true;
    }
    // One slot only, so the fake expects a single read at a time. The buffer must stay valid,
    // since deliverBytes writes into it later.
    pendingRead_ = &overlapped;
    readBuffer_ = static_cast<std::uint8_t*>(buffer);
    readSize_ = size;
    changed_.notify_all();
    return fail(ERROR_IO_PENDING);
}

// As a real serial driver does, a write goes on in the background; here it ends at once.
bool FakeComPort::writeFile(HANDLE, const void* bytes, DWORD size, DWORD&, OVERLAPPED& overlapped) {
    std::lock_guard lock(mutex_);
    if (unplugged_ || failWrites) return fail(ERROR_GEN_FAILURE);
    // One entry per byte, so sending 0x0B and 0x9E logs "write 0B" and "write 9E" whether they
    // came in one call or two.
    for (DWORD i = 0; i < size; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "write %02X", static_cast<const std::uint8_t*>(bytes)[i]);
        log_.push_back(text);
    }
    // Stored before the function returns, so the caller sees a pending write whose result is
    // already there to collect.
    complete(&overlapped, {true, size, 0});
    return fail(ERROR_IO_PENDING);
}

bool FakeComPort::getOverlappedResult(HANDLE, OVERLAPPED& overlapped, DWORD& done, bool wait) {
    std::unique_lock lock(mutex_);
    // The wait releases mutex_ while it sleeps, which lets another thread complete the request.
    // Without wait, an unfinished request fails with ERROR_IO_INCOMPLETE.
    if (wait) changed_.wait(lock, [&] { return finished_.count(&overlapped) > 0; });
    const auto found = finished_.find(&overlapped);
    if (found == finished_.end()) return fail(ERROR_IO_INCOMPLETE);
    const Outcome outcome = found->second;
    // A result can be collected once. Removing it matters because callers reuse the same
    // OVERLAPPED, and an old entry would answer for the next request.
    finished_.erase(found);
    done = outcome.done;
    t_lastError = outcome.error;
    return outcome.ok;
}

bool FakeComPort::cancelIoEx(HANDLE, OVERLAPPED& overlapped) {
    std::lock_guard lock(mutex_);
    for (OVERLAPPED** pending : {&pendingRead_, &pendingWait_}) {
        // With cancelMissesCommWaits on, a parked wait is treated as not found and stays parked,
        // until a new mask, a CTS change or a failure ends it.
        if (*pending == &overlapped && !(pending == &pendingWait_ && cancelMissesCommWaits)) {
            *pending = nullptr;
            ++cancelled_;
            // The cancelled request still completes, with ERROR_OPERATION_ABORTED, so its owner
            // has to collect that result before using the OVERLAPPED again.
            complete(&overlapped, {false, 0, ERROR_OPERATION_ABORTED});
            return true;
        }
    }
    return fail(ERROR_NOT_FOUND);
}

} // namespace ctl::test
