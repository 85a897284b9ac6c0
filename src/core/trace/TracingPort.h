// A Port that records everything that passes through it in a LineTrace, then does it
// on the port it wraps: opens and closes, RTS and CTS edges, every byte sent and read
// with its ninth bit and baud, parity and baud changes, and failures. A received
// byte's ninth bit is the parity the port receives with (no port here reports the
// bit itself).
//
// On a port that confirms settings (RFC 2217), a parity or baud change is recorded
// when the server confirms it, with the time it was asked for; what the program
// writes after a parity change waits in the port until then and is recorded when it
// leaves. Anything still held when the port closes is recorded as unsent.
#pragma once

#include <deque>
#include <memory>

#include "core/link/Port.h"
#include "core/trace/LineTrace.h"

namespace ctl {

class TracingPort final : public Port, private PortListener, private PortSettingsListener {
public:
    TracingPort(std::unique_ptr<Port> inner, LineTrace& trace);
    ~TracingPort() override;

    Port& inner() { return *inner_; }

    std::string name() const override { return inner_->name(); }
    Result<void> open() override;
    void close() override;
    bool isOpen() const override { return inner_->isOpen(); }
    bool connecting() const override { return inner_->connecting(); }
    Result<void> setBaud(int rate) override;
    int baud() const override { return inner_->baud(); }
    Result<void> setParity(Parity parity) override;
    Parity parity() const override { return inner_->parity(); }
    void setRts(bool on) override;
    bool rts() const override { return inner_->rts(); }
    bool cts() const override { return inner_->cts(); }
    void writeByte(std::uint8_t byte) override;
    std::size_t unsentBytes() const override { return inner_->unsentBytes(); }
    std::size_t bytesWaiting() const override { return inner_->bytesWaiting(); }
    std::optional<std::uint8_t> readByte() override;
    void setListener(PortListener* listener) override { listener_ = listener; }
    bool confirmsSettings() const override { return confirms_; }
    void setSettingsListener(PortSettingsListener* listener) override { settingsListener_ = listener; }

private:
    // What a confirming port has not put on the line yet, in order.
    struct Held {
        TraceKind kind; // Parity (waits for its confirmation), Baud, Rts or Tx
        std::uint8_t byte = 0;
        Parity parity = Parity::Space;
        int value = 0; // the baud, or the RTS level
        Micros requestedAt = 0;
    };

    void onDataAvailable() override;
    void onCtsChanged() override;
    void onPortFailed(const Error& error) override;
    void onParityConfirmed() override;
    void onBaudConfirmed() override;

    // Records `item` now, or holds it behind an unconfirmed parity change.
    void pass(const Held& item);
    void recordLeft(const Held& item);
    // The line ended: what was still held is recorded as unsent.
    void dropHeld();

    std::unique_ptr<Port> inner_;
    LineTrace& trace_;
    const bool confirms_;
    PortListener* listener_ = nullptr;
    PortSettingsListener* settingsListener_ = nullptr;
    bool rts_ = false;
    bool cts_ = false;
    std::deque<Held> held_;        // front: a parity change awaiting its confirmation
    std::deque<Held> sentBauds_;   // baud changes on the line, awaiting confirmation
};

} // namespace ctl
