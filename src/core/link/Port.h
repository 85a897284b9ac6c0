// The serial line as the link sees it. Implementations: the local serial device
// (termios), an RFC 2217 client over TCP, and the simulated line to the built-in
// controller simulator. All are named by one string (see ports/PortFactory.h).
//
// Framing is 8 data bits, 1 stop bit and a ninth bit carried as parity: mark for
// command bytes, space for data bytes. Parity may change while the port is open; the
// change applies to every byte written after it (an implementation drains its output
// before switching, so a byte still queued never leaves with the wrong ninth bit).
//
// Events are delivered on the scheduler's loop, never from inside a call to the port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/common/Result.h"

namespace ctl {

enum class Parity : std::uint8_t { Mark, Space };

class PortListener {
public:
    virtual ~PortListener() = default;
    // One or more received bytes are waiting.
    virtual void onDataAvailable() = 0;
    // The CTS line changed; read its level with Port::cts().
    virtual void onCtsChanged() = 0;
    // The line failed while open (device unplugged, connection dropped). The port is
    // closed by the time this arrives.
    virtual void onPortFailed(const Error& error) = 0;
};

// Told by a port whose settings take effect only once the far end confirms them (an
// RFC 2217 server acknowledging a parity or baud change), at each confirmation of a
// change made while the port was open, in the order the changes were made.
class PortSettingsListener {
public:
    virtual ~PortSettingsListener() = default;
    virtual void onParityConfirmed() = 0;
    virtual void onBaudConfirmed() = 0;
};

class Port {
public:
    virtual ~Port() = default;

    // The name this port was created from, for messages ("/dev/ttyUSB0", "sim:5").
    virtual std::string name() const = 0;

    // Opens with the current baud and parity, RTS on and DTR on.
    virtual Result<void> open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // True after open() while a port that opens in the background (a network
    // connection) is still being set up. Meanwhile writes and settings wait, and a
    // failure of the set-up arrives as onPortFailed with its cause.
    virtual bool connecting() const { return false; }

    // Applies at once when open, else at the next open.
    virtual Result<void> setBaud(int rate) = 0;
    virtual int baud() const = 0;
    virtual Result<void> setParity(Parity parity) = 0;
    virtual Parity parity() const = 0;

    virtual void setRts(bool on) = 0;
    virtual bool rts() const = 0;
    virtual bool cts() const = 0;

    virtual void writeByte(std::uint8_t byte) = 0;
    // What was written (bytes and line changes) but has not left the program yet, in
    // the port's own units; 0 where every write leaves at once. A transfer is complete
    // only when this is 0: what is still held back when the port closes is lost.
    virtual std::size_t unsentBytes() const { return 0; }
    virtual std::size_t bytesWaiting() const = 0;
    virtual std::optional<std::uint8_t> readByte() = 0;

    // Receives the events of this port; nullptr detaches.
    virtual void setListener(PortListener* listener) = 0;

    // True for a port whose settings wait for the far end's confirmation; what is
    // written after a parity change is then held back until it is confirmed.
    virtual bool confirmsSettings() const { return false; }
    virtual void setSettingsListener(PortSettingsListener* /*listener*/) {}
};

} // namespace ctl
