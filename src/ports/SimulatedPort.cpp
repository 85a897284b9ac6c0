/*
 * Forwards port calls to the simulator's host side and turns its callbacks into buffered bytes and
 * listener notifications. Baud and parity may be set while closed; open() hands them over again.
 * Both close() and a dropped line clear open_ and discard unread bytes.
 */
#include "ports/SimulatedPort.h"

#include "core/common/MessageTexts.h"

namespace ctl {

SimulatedPort::SimulatedPort(std::string name, Scheduler& scheduler, sim::SimulatorSetup setup)
    : name_(std::move(name)), simulator_(scheduler, std::move(setup)) {
    simulator_.setHostListener(this);
}

// Members die in reverse order, received_ before simulator_, so callbacks are detached first.
SimulatedPort::~SimulatedPort() { simulator_.setHostListener(nullptr); }

Result<void> SimulatedPort::open() {
    if (open_) return {};
    simulator_.hostOpen();
    simulator_.hostSetBaud(baud_);
    simulator_.hostSetParity(parity_);
    // Must precede setRts(), which does nothing on a closed port.
    open_ = true;
    setRts(true);
    return {};
}

void SimulatedPort::close() {
    if (!open_) return;
    open_ = false;
    rts_ = false;
    received_.clear();
    readPosition_ = 0;
    simulator_.hostClose();
}

Result<void> SimulatedPort::setBaud(int rate) {
    // Any positive rate passes, even 12345, unlike on the serial device.
    if (rate <= 0) return makeError(Tx(msgBaudNotValid, {std::to_string(rate)}));
    baud_ = rate;
    simulator_.hostSetBaud(rate);
    return {};
}

// Each byte carries the parity in force when it was written, as a drained real port does.
Result<void> SimulatedPort::setParity(Parity parity) {
    parity_ = parity;
    simulator_.hostSetParity(parity);
    return {};
}

void SimulatedPort::setRts(bool on) {
    if (!open_) return;
    rts_ = on;
    simulator_.hostSetRts(on);
}

void SimulatedPort::writeByte(std::uint8_t byte) {
    if (open_) simulator_.hostWrite(byte);
}

std::optional<std::uint8_t> SimulatedPort::readByte() {
    if (readPosition_ == received_.size()) return std::nullopt;
    const std::uint8_t byte = received_[readPosition_++];
    // With two bytes stored, the second read brings readPosition_ to 2, the size, and both start
    // over.
    if (readPosition_ == received_.size()) {
        received_.clear();
        readPosition_ = 0;
    }
    return byte;
}

void SimulatedPort::onByteFromController(std::uint8_t byte, Parity) {
    if (!open_) return;
    // Stored before the notification, so the listener can read it inside the callback.
    received_.push_back(byte);
    if (listener_) listener_->onDataAvailable();
}

void SimulatedPort::onCtsChanged(bool) {
    if (open_ && listener_) listener_->onCtsChanged();
}

void SimulatedPort::onLineDropped(const std::string& reason) {
    // Remembered because the reset comes first: the listener then finds the port closed.
    const bool wasOpen = open_;
    open_ = false;
    rts_ = false;
    received_.clear();
    readPosition_ = 0;
    if (wasOpen && listener_) {
        listener_->onPortFailed(Error{Tx(msgLineLost, {name_, reason})});
    }
}

} // namespace ctl
