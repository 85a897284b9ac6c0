#include "core/trace/TracingPort.h"

namespace ctl {

TracingPort::TracingPort(std::unique_ptr<Port> inner, LineTrace& trace)
    : inner_(std::move(inner)), trace_(trace), confirms_(inner_->confirmsSettings()) {
    inner_->setListener(this);
    inner_->setSettingsListener(this);
}

TracingPort::~TracingPort() {
    inner_->setListener(nullptr);
    inner_->setSettingsListener(nullptr);
}

Result<void> TracingPort::open() {
    const bool wasOpen = inner_->isOpen();
    auto opened = inner_->open();
    if (!opened) {
        trace_.portError(opened.error().message);
        return opened;
    }
    if (!wasOpen) {
        rts_ = inner_->rts();
        cts_ = inner_->cts();
        trace_.opened({rts_, cts_, inner_->baud(), inner_->parity()});
    }
    return opened;
}

void TracingPort::close() {
    if (!inner_->isOpen()) return;
    inner_->close();
    dropHeld();
    trace_.closed();
}

Result<void> TracingPort::setBaud(int rate) {
    const int before = inner_->baud();
    auto set = inner_->setBaud(rate);
    if (!set) {
        trace_.portError(set.error().message);
    } else if (inner_->isOpen() && inner_->baud() != before) {
        pass({TraceKind::Baud, 0, Parity::Space, inner_->baud(), trace_.now()});
    }
    return set;
}

Result<void> TracingPort::setParity(Parity parity) {
    const Parity before = inner_->parity();
    auto set = inner_->setParity(parity);
    if (!set) {
        trace_.portError(set.error().message);
    } else if (inner_->isOpen() && inner_->parity() != before) {
        if (confirms_) {
            held_.push_back({TraceKind::Parity, 0, parity, 0, trace_.now()});
        } else {
            trace_.paritySet(parity);
        }
    }
    return set;
}

void TracingPort::setRts(bool on) {
    inner_->setRts(on);
    if (!inner_->isOpen() || on == rts_) return;
    rts_ = on;
    pass({TraceKind::Rts, 0, Parity::Space, on ? 1 : 0, 0});
}

void TracingPort::writeByte(std::uint8_t byte) {
    if (!inner_->isOpen()) return;
    const Held item{TraceKind::Tx, byte, inner_->parity(), inner_->baud(), 0};
    inner_->writeByte(byte);
    pass(item);
}

std::optional<std::uint8_t> TracingPort::readByte() {
    const auto byte = inner_->readByte();
    if (byte) trace_.received(*byte, inner_->parity(), inner_->baud());
    return byte;
}

void TracingPort::pass(const Held& item) {
    if (!held_.empty()) {
        held_.push_back(item);
        return;
    }
    recordLeft(item);
}

void TracingPort::recordLeft(const Held& item) {
    switch (item.kind) {
    case TraceKind::Tx: trace_.sent(item.byte, item.parity, item.value); break;
    case TraceKind::Rts: trace_.rts(item.value != 0); break;
    case TraceKind::Baud:
        if (confirms_) {
            sentBauds_.push_back(item);
        } else {
            trace_.baudSet(item.value);
        }
        break;
    default: break;
    }
}

void TracingPort::onParityConfirmed() {
    if (!held_.empty() && held_.front().kind == TraceKind::Parity) {
        trace_.paritySet(held_.front().parity, held_.front().requestedAt);
        held_.pop_front();
        while (!held_.empty() && held_.front().kind != TraceKind::Parity) {
            recordLeft(held_.front());
            held_.pop_front();
        }
    }
    if (settingsListener_) settingsListener_->onParityConfirmed();
}

void TracingPort::onBaudConfirmed() {
    if (!sentBauds_.empty()) {
        trace_.baudSet(sentBauds_.front().value, sentBauds_.front().requestedAt);
        sentBauds_.pop_front();
    }
    if (settingsListener_) settingsListener_->onBaudConfirmed();
}

void TracingPort::dropHeld() {
    for (const Held& item : sentBauds_) trace_.baudSet(item.value, item.requestedAt, false);
    sentBauds_.clear();
    for (const Held& item : held_) {
        switch (item.kind) {
        case TraceKind::Parity: trace_.paritySet(item.parity, item.requestedAt, false); break;
        case TraceKind::Baud: trace_.baudSet(item.value, item.requestedAt, false); break;
        case TraceKind::Tx: trace_.sent(item.byte, item.parity, item.value, true); break;
        case TraceKind::Rts: trace_.rts(item.value != 0, true); break;
        default: break;
        }
    }
    held_.clear();
}

void TracingPort::onDataAvailable() {
    if (listener_) listener_->onDataAvailable();
}

void TracingPort::onCtsChanged() {
    const bool level = inner_->cts();
    if (inner_->isOpen() && level != cts_) {
        cts_ = level;
        trace_.cts(level);
    }
    if (listener_) listener_->onCtsChanged();
}

void TracingPort::onPortFailed(const Error& error) {
    dropHeld();
    trace_.portError(error.message);
    trace_.closed();
    if (listener_) listener_->onPortFailed(error);
}

} // namespace ctl
