// A simulated controller together with the cable to it: the other end of the line.
//
// The host end is the UART at the program's side (the simulated port, or the UART of
// the RFC 2217 server); the controller end runs the controller's firmware or loader.
//
// Wire model:
//   - a byte takes 11 bit times (start, 8 data, parity, stop) at the sender's baud;
//     bytes from one sender leave one after another;
//   - a byte sent at another baud than the receiver's arrives garbled: dropped, or a
//     different byte with a random ninth bit (chosen from the seed);
//   - the ninth bit travels as parity: mark for command bytes, space for data bytes;
//     the controller answers with space parity;
//   - RTS and DTR reach the controller at once; CTS follows RTS after the controller's
//     turnaround delay (ControllerOptions::ctsDelay).
//
// The controller, as it sees the line:
//   - outside a handshake cycle (RTS and CTS low) it answers each contact poll byte
//     P1, P2, P3 received at its baud with the 1st, 2nd, 3rd character of "VCT" (firmware
//     running) or "LDR" (in its loader); other bytes are ignored;
//   - RTS raised: it is contacted; each time RTS is high it raises CTS (after the delay),
//     takes the byte of the cycle, answers it if the command answers, and when RTS is low
//     again and the byte (and its answer) is done, drops CTS (after the delay). Effects
//     that take place "after the cycle" (baud switch, end of contact, restart) happen as
//     CTS drops;
//   - commands are the mark-parity bytes of its command table (ControllerCommands.h);
//   - DTR dropping (the port closed) brings it back to waiting for contact at its
//     contact baud, so that the next contact attempt finds it as after switching it on.
//
// Faults: see FaultOptions in ControllerModels.h.
//
// Time: each wire event is scheduled from the due time of the event it follows, and a
// host-end call counts as made when the host makes it, as a real controller sees it.
// An event the loop runs late that nobody reacts to (a byte reaching the controller)
// shifts nothing; an event the host reacts to late delays what follows by that much,
// so the time a transfer takes over the modelled line shows the program's latency,
// and deliveryLateness() tells how late each event reached the host. wire=fast
// (WireTiming::Fast) drops the wire timing altogether.
//
// All events run on the scheduler's loop; host-end callbacks come from the simulator's
// own scheduled tasks, never from inside a host-end call. Everything belongs to the
// loop's thread. The object may be destroyed at any time, even from inside a callback.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/link/Port.h"
#include "core/link/Scheduler.h"
#include "sim/CommandLog.h"
#include "sim/ControllerCommands.h"
#include "sim/ControllerModels.h"
#include "sim/DeliveryLateness.h"
#include "sim/IdentityBlock.h"
#include "sim/MemoryImage.h"

namespace ctl::sim {

// Receives what arrives at the host end.
class HostEndListener {
public:
    virtual ~HostEndListener() = default;
    virtual void onByteFromController(std::uint8_t byte, Parity parity) = 0;
    virtual void onCtsChanged(bool cts) = 0;
    // The line was dropped by a fault; nothing passes until the host end reopens.
    virtual void onLineDropped(const std::string& reason) = 0;
};

// One byte on the wire, for tests that check exact bytes and parities.
struct WireRecord {
    Micros sentAt = 0;
    bool toController = true;
    std::uint8_t byte = 0;                // as sent
    Parity parity = Parity::Space;        // as sent
    std::optional<std::uint8_t> received; // as it arrives; nullopt when lost
};

class ControllerSimulator {
public:
    ControllerSimulator(Scheduler& scheduler, SimulatorSetup setup);
    ~ControllerSimulator();
    ControllerSimulator(const ControllerSimulator&) = delete;
    ControllerSimulator& operator=(const ControllerSimulator&) = delete;

    // --- host end ---
    void setHostListener(HostEndListener* listener);
    // The host UART opened (DTR on) or closed (DTR and RTS off; bytes on their way to
    // the host are discarded).
    void hostOpen();
    void hostClose();
    // The host end went away (a network client left): closed as above, and what it
    // still had on the wire to the controller is lost, so the wire is free at once.
    void hostDisconnect();
    void hostSetBaud(int rate);
    void hostSetParity(Parity parity);
    void hostSetRts(bool on);
    void hostWrite(std::uint8_t byte);
    bool cts() const;
    // Bytes written by the host that have not reached the controller yet.
    std::size_t hostBytesInFlight() const;

    // --- inspection, for tests and tools ---
    const SimulatorSetup& setup() const;
    bool contacted() const;
    bool firmwarePresent() const;
    int controllerBaud() const;
    std::uint64_t handshakeBytesReceived() const;
    const IdentityBlock& identityBlock() const;
    MemoryImage& memory();
    // The KV family's EEPROM; bytes 0..253 are its information block.
    std::array<std::uint8_t, 256>& eeprom();
    // The loader code the identity block reports (a new loader changes it).
    std::uint8_t loaderCode() const;
    // Firmware installs that left the firmware running (a one-phase stream, or a
    // four-phase upgrade whose section 3 went where the family keeps it), and the unit
    // sorts the library took (at a unit's address, right after its write).
    int firmwareInstalls() const;
    int unitSortRequests() const;
    // The unit library's profile names (types 1, 2, 7), to fill or inspect.
    std::vector<std::string>& unitProfiles();
    // Commands of the running firmware / of the loader, to extend or replace.
    CommandTable& firmwareCommands();
    CommandTable& loaderCommands();
    // The controller is switched off and on: it waits for contact at its contact baud
    // (no handshake before a contact poll), with nothing of a command or a page buffer
    // left; its memory stays.
    void powerCycle();
    // The drop fault with a pause has the cable out now.
    bool lineAway() const;
    // Records every byte on the wire while enabled.
    void setTraceEnabled(bool enabled);
    const std::vector<WireRecord>& trace() const;
    void clearTrace();
    // Records every command as the controller decoded it while enabled (CommandLog.h).
    void setCommandLogEnabled(bool enabled);
    const CommandLog& commandLog() const;
    void clearCommandLog();

    // How late the CTS edges and answer bytes reached the host against their modelled
    // due times (for benchmarks: the program's latency on a real-time loop).
    const DeliveryLateness& deliveryLateness() const;
    void clearDeliveryLateness();

    // Time of one byte (11 bit times) at `rate`, in microseconds, rounded up.
    static Micros byteTime(int rate);

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

} // namespace ctl::sim
