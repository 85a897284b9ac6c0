#include "ports/ThreadedPort.h"

#include "core/common/MessageTexts.h"

namespace ctl {

std::size_t ThreadedPort::bytesWaiting() const {
    if (!shared_) return 0;
    std::lock_guard lock(shared_->mutex);
    return shared_->received.size();
}

std::optional<std::uint8_t> ThreadedPort::readByte() {
    if (!shared_) return std::nullopt;
    std::lock_guard lock(shared_->mutex);
    if (shared_->received.empty()) return std::nullopt;
    const std::uint8_t byte = shared_->received.front();
    shared_->received.pop_front();
    return byte;
}

void ThreadedPort::queueReceived(LineState& state, const std::uint8_t* bytes, std::size_t count) {
    std::lock_guard lock(state.mutex);
    state.received.insert(state.received.end(), bytes, bytes + count);
}

void ThreadedPort::postDataAvailable(const std::shared_ptr<LineState>& state) {
    postToPort<ThreadedPort>(state, [](ThreadedPort& port) {
        // Asked again on the loop, because an earlier notice may already have led the listener to
        // empty the queue.
        if (port.listener_ && port.bytesWaiting() > 0) port.listener_->onDataAvailable();
    });
}

void ThreadedPort::ctsArrived(bool level) {
    if (cts_ == level) return;
    cts_ = level;
    if (listener_) listener_->onCtsChanged();
}

void ThreadedPort::failLater(const std::string& why) {
    postToPort<ThreadedPort>(shared_, [why](ThreadedPort& port) { port.fail(why); });
}

void ThreadedPort::fail(const std::string& why) {
    failWith(Tx(msgLineLost, {name_, why}));
}

void ThreadedPort::failWith(const std::string& message) {
    // Several failures may be posted for one lost line; once the port is closed, later ones are
    // dropped.
    if (!isOpen()) return;
    close();
    if (listener_) listener_->onPortFailed(Error{message});
}

} // namespace ctl
