// The serial link: primitives over a Port, the shared link state, the operation flags
// with their handlers, and the two dispatchers that route every received byte and
// every CTS change to the step in progress.
//
// Every exchange is a series of one-byte handshake cycles: the program raises RTS; the
// controller raises CTS and the send handler of the flag in progress sends one byte
// (mark parity for a command, space for parameters, data and clocks); an expected
// answer byte reaches the byte handler; the controller drops CTS and the after handler
// either raises RTS for the next cycle or ends the phase.
//
// An owner registers its handlers once with setHandlers(flag, ...), starts its work
// with beginOperation() (which clears the flags of any abandoned phase, so two
// handlers never answer the same CTS change) and then sets its first flag.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "core/common/Result.h"
#include "core/link/OpFlags.h"
#include "core/link/OperationTrace.h"
#include "core/link/Port.h"
#include "core/link/Scheduler.h"
#include "core/link/ThreadTiming.h"

namespace ctl {

// The i-th guard byte (i = 1..16) of a guarded command with the given seed.
std::uint8_t GuardByte(int i, std::uint8_t seed);
// The code of a baud rate in the baud-switch command; 0 for any rate not in the list.
std::uint8_t BaudCode(int rate);
// The six rates the link runs at: 2400, 9600, 19200, 38400, 57600, 115200.
bool IsLinkBaudRate(int rate);

inline constexpr int kContactBaudLow = 2400;
inline constexpr int kContactBaudHigh = 9600;
inline constexpr int kDefaultConfiguredBaud = 57600;

// Command bytes of the link-level commands.
inline constexpr std::uint8_t kCmdBaudSwitch = 0x0B;
inline constexpr std::uint8_t kCmdBootEnter = 0x14;
inline constexpr int kGuardedCommandCycles = 18; // command, 16 guard bytes, parameter

// What an owner does at each event of its flag. Any of the three may be empty.
struct OpHandlers {
    std::function<void(std::uint8_t)> onByte; // a received byte
    std::function<void()> onSend;             // CTS went high
    std::function<void()> onAfter;            // CTS went low
};

// How the link reaches the operation in progress outside its handlers.
struct OperationHooks {
    // The line failed (port error, device gone). The port is closed and every flag
    // cleared when this runs.
    std::function<void(const Error&)> onFailure;
    // A CTS change was served to a handler (a handshake event): the operation's
    // watchdog restarts on it. Received bytes are not handshake events: a flood of
    // unasked bytes keeps nothing alive.
    std::function<void()> onActivity;
    // Another operation began on the link: this one is abandoned (its flags are
    // cleared); it stops its timers and reports nothing more.
    std::function<void()> onSuperseded;
};

class SerialLink final : public PortListener {
public:
    explicit SerialLink(Scheduler& scheduler, Port* port = nullptr);
    ~SerialLink() override;
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // The port the link runs on; replacing it detaches the previous one (closed first).
    void setPort(Port* port);
    Port* port() const { return port_; }
    Scheduler& scheduler() const { return scheduler_; }

    // ---- Primitives. On a closed port (or none) the line primitives do nothing. ----
    Result<void> LinkOpen();
    void LinkClose();
    bool LinkIsOpen() const;
    // The port opened but is still setting itself up (a network connection).
    bool LinkConnecting() const;
    void LinkSetBaud(int rate);
    int LinkBaud() const;
    void LinkSetParity(Parity parity);
    Parity LinkParity() const;
    void LinkRaiseRts();
    void LinkDropRts();
    // Mark parity, then the byte.
    void LinkSendCommand(std::uint8_t command);
    // Space parity, then the byte.
    void LinkSendData(std::uint8_t data);
    // The byte with the parity currently set; it passes through gOutByte.
    void LinkSendByte(std::uint8_t byte);
    // Reads and drops every byte waiting in the port.
    void LinkDiscardInput();
    // What was written but has not left the program yet (see Port::unsentBytes).
    std::size_t LinkUnsentBytes() const;
    // Registers the CTS-change notification (the contact does it at its third answer);
    // until then, and after the port closes, CTS changes reach no handler.
    void LinkRegisterCtsTrigger();

    // ---- Operation flags and their handlers. ----
    // `owner` names who set them: clearHandlers with an owner clears only its own, so an
    // engine going away never takes the handlers another one set since.
    void setHandlers(OpFlag flag, OpHandlers handlers, const void* owner = nullptr);
    void clearHandlers(OpFlag flag);
    void clearHandlers(OpFlag flag, const void* owner);
    bool op(OpFlag flag) const { return flags_[index(flag)]; }
    void setOp(OpFlag flag, bool on) { flags_[index(flag)] = on; }
    void clearAllOps();
    bool anyOp() const;

    // Starts an operation from a clean link: clears every flag and makes `hooks` the
    // receiver of line failures and activity (until endOperation or the next begin).
    void beginOperation(OperationHooks hooks);
    void endOperation();
    // Told of every line failure after the operation's own hook, also while idle
    // (the main window returns to its not-connected look there).
    void setLineLostHandler(std::function<void(const Error&)> handler);

    // The line trace the operations report their phases, time-outs and outcomes to
    // (attach one with trace().attach; none by default).
    OperationTraceHook& trace() { return trace_; }

    // ---- Link-level commands. ----
    // Baud switch to gBaudRate: gBaudStep := 0, opBaudSwitch, RTS on. `done` runs
    // after the 18th cycle, when the port has the new rate.
    void startBaudSwitch(std::function<void()> done = {});
    // Restart into the loader: parity mark, gStepCount := 0, opBootEnter, RTS on.
    // After the 18th cycle the port is closed and `done` runs.
    void startBootEnter(std::function<void()> done = {});

    // ---- Shared link state (all false or zero at start). ----
    bool gConnected = false;      // contact made and not yet dropped
    bool gCtsTrigger = false;     // CTS notification registered
    std::int32_t gStepCount = 0;  // step counter of the handshake phase in progress
    std::int32_t gBaudStep = 0;   // step counter of the baud-switch command
    std::uint8_t gOutByte = 0;    // the one-character output buffer: the last byte sent
    std::int32_t gBaudRate = kDefaultConfiguredBaud; // configured rate for the baud switch

    // ---- PortListener: the two dispatchers and line failures. ----
    void onDataAvailable() override;
    void onCtsChanged() override;
    void onPortFailed(const Error& error) override;

private:
    void serveByte(OpFlag flag, std::uint8_t byte);
    void serveCts(OpFlag flag, bool high);
    void activity();
    // A primitive failed on an open port: close it and report like a port failure.
    void failFromPrimitive(const Error& error);
    void reportFailure(const Error& error);

    void baudSwitchSend();
    void baudSwitchAfter();
    void bootEnterSend();
    void bootEnterAfter();

    Scheduler& scheduler_;
    Port* port_ = nullptr;
    std::array<bool, kOpFlagCount> flags_{};
    std::array<OpHandlers, kOpFlagCount> handlers_{};
    std::array<const void*, kOpFlagCount> owners_{};
    OperationHooks hooks_;
    OperationTraceHook trace_;
    std::function<void(const Error&)> lineLost_;
    std::function<void()> baudSwitchDone_;
    std::function<void()> bootEnterDone_;
    bool redispatchQueued_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::optional<FineTimerHold> fineTimer_; // while the line is open
};

} // namespace ctl
