/*
 * Serves one connection at a time: connect() or attach() installs the socket, run() waits on it
 * beside the waker and closes it when its loop ends. send() writes directly while the queue is
 * empty; what does not fit is queued and run() flushes it. The socket, the queue and the failure
 * text are shared under mutex_, while atomic flags tell the loop what to wait for. A thread that
 * changes a flag the loop must notice sets it first and wakes the waker afterwards.
 */
#include "ports/SocketPump.h"

#include "core/common/MessageTexts.h"

namespace ctl::tcp {

SocketPump::SocketPump() = default;

SocketPump::~SocketPump() {
    std::lock_guard lock(mutex_);
    closeSocket(socket_);
}

Result<void> SocketPump::connect(const Endpoint& endpoint, int timeoutMs) {
    // The waker alone is not enough here: an earlier wait may already have drained the wake that
    // stop() left.
    if (stopped_) return makeError(Tx(msgConnectionCancelled, {endpoint.text()}));
    auto connected = connectTo(endpoint, timeoutMs, waker_.waitHandle());
    if (!connected) return connected.error();
    attach(*connected);
    return {};
}

bool SocketPump::waitReadable(SocketHandle listening) {
    while (!stopped_) {
        SocketWait waits[2] = {{waker_.waitHandle(), SocketWait::kReadable}, {listening, SocketWait::kReadable}};
        if (waitForSockets(waits, -1) < 0) {
            if (interrupted(lastSocketError())) continue;
            return false;
        }
        // A wake without stop(), from send() for instance, is only drained; the loop then tests
        // stopped_ and waits again.
        if (waits[0].ready) waker_.drain();
        if (waits[1].ready) return !stopped_;
    }
    return false;
}

void SocketPump::attach(SocketHandle socket) {
    // connectTo() hands over a blocking socket. On Windows sendNow() and receiveNow() rely on this
    // mode, and both run while mutex_ is held.
    setNonBlocking(socket, true);
    // A handshake line has a few bytes in flight; a fixed, modest kernel buffer keeps
    // what a stalled peer costs small and lets the stall show soon.
    setSendBuffer(socket, static_cast<int>(kSocketSendBuffer));
    std::lock_guard lock(mutex_);
    closeSocket(socket_);
    socket_ = socket;
    queue_.clear();
    queued_ = false;
    failure_.clear();
    // A pause or a disconnect() meant for the previous connection must not carry over to this one.
    reading_ = true;
    disconnecting_ = false;
}

void SocketPump::resumeReading() {
    reading_ = true;
    waker_.wake();
}

SocketHandle SocketPump::socket() const {
    std::lock_guard lock(mutex_);
    return socket_;
}

SocketPump::Received SocketPump::receive(std::span<std::uint8_t> buffer) {
    // Under the lock: the serving thread closes the socket when the connection fails,
    // and a read must never reach a closed descriptor or one the system gave anew.
    // The read never blocks, so the lock is held only for a moment.
    std::lock_guard lock(mutex_);
    if (socket_ == kNoSocket) return {0, true};
    for (;;) {
        const IoCount n = receiveNow(socket_, buffer);
        if (n > 0) return {static_cast<std::size_t>(n), false};
        if (n == 0) return {0, true};
        const int error = lastSocketError();
        if (interrupted(error)) continue;
        // Nothing to read at the moment: a count of 0 with ended false, so the caller waits and
        // tries again.
        if (wouldBlock(error)) return {0, false};
        // A reset counts as the peer closing, so it leaves no failure text here.
        if (!connectionReset(error)) failure_ = socketErrorText(error);
        return {0, true};
    }
}

std::string SocketPump::failure() const {
    std::lock_guard lock(mutex_);
    return failure_;
}

void SocketPump::noteFailure(int error) {
    std::string text = socketErrorText(error);
    std::lock_guard lock(mutex_);
    failure_ = std::move(text);
}

SocketPump::Sent SocketPump::send(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    if (socket_ == kNoSocket) return Sent::Closed;
    if (!queue_.empty()) {
        // All or nothing once a queue exists: with 65000 bytes waiting, 600 more would make 65600,
        // over 65536, and none of them is taken. Writing them directly instead would put them
        // ahead of the queued bytes.
        if (queue_.size() + bytes.size() > kMaxQueuedBytes) return Sent::QueueFull;
        queue_.insert(queue_.end(), bytes.begin(), bytes.end());
        return Sent::Ok; // the serving thread already waits to write
    }
    while (!bytes.empty()) {
        const IoCount n = sendNow(socket_, bytes);
        if (n < 0) {
            const int error = lastSocketError();
            if (interrupted(error)) continue;
            if (wouldBlock(error)) break;
            return Sent::Closed; // the serving thread sees the error too and ends
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    if (bytes.empty()) return Sent::Ok;
    if (bytes.size() > kMaxQueuedBytes) return Sent::QueueFull;
    // Only the unsent tail is kept: if the kernel took 1000 of 1500 bytes, the last 500 wait here.
    queue_.assign(bytes.begin(), bytes.end());
    queued_ = true;
    waker_.wake(); // the serving thread now waits for room to write as well
    return Sent::Ok;
}

std::size_t SocketPump::queuedBytes() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool SocketPump::flushLocked() {
    std::size_t sent = 0;
    while (sent < queue_.size()) {
        const IoCount n = sendNow(socket_, std::span(queue_).subspan(sent));
        if (n < 0) {
            const int error = lastSocketError();
            if (interrupted(error)) continue;
            if (wouldBlock(error)) break;
            failure_ = socketErrorText(error);
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    // Drops what went out even when the socket filled up midway: with 10 bytes queued and 4 sent,
    // 6 stay and queued_ remains true, so run() keeps waiting for room.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(sent));
    queued_ = !queue_.empty();
    return true;
}

SocketPump::End SocketPump::run(const std::function<void(std::span<const std::uint8_t>)>& onReceived,
                                SocketHandle listening, const std::function<void()>& onListening) {
    const SocketHandle socket = this->socket();
    End end = End::Stopped;
    std::uint8_t buffer[16384];
    while (socket != kNoSocket && !stopped_) {
        // Both flags are read once per pass, so the events handled below match those waited for. A
        // change made during the wait comes with a wake and counts from the next pass.
        const bool wantWrite = queued_;
        const bool wantRead = reading_;
        // While another thread reads, the socket is left out unless there is something
        // to write: its hang-up would otherwise end every wait at once.
        // The waker first, then the socket when it is waited on, then the listener.
        SocketWait waits[3] = {
            {waker_.waitHandle(), SocketWait::kReadable},
            {socket, static_cast<std::uint8_t>((wantRead ? SocketWait::kReadable : 0) |
                                               (wantWrite ? SocketWait::kWritable : 0))},
            {listening, SocketWait::kReadable}};
        std::size_t count = wantRead || wantWrite ? 2 : 1;
        SocketWait* listenWait = nullptr;
        if (listening != kNoSocket && onListening) {
            // Closes the gap when the socket is left out: with reading paused and nothing queued,
            // count is 1, so the listener moves to slot 1 and count becomes 2.
            waits[count] = waits[2];
            listenWait = &waits[count++];
        }
        if (waitForSockets(std::span(waits, count), -1) < 0) {
            const int error = lastSocketError();
            if (interrupted(error)) continue;
            noteFailure(error);
            end = End::Failed;
            break;
        }
        if (waits[0].ready) waker_.drain();
        // Tested before any socket event, so neither received nor queued bytes are handled once
        // disconnect() has set the flag.
        if (disconnecting_) {
            end = End::PeerClosed;
            break;
        }
        if (listenWait && listenWait->ready) onListening();
        // Slot 1 may hold the listener, whose events must not be taken for the connection's.
        const std::uint8_t ready = count > 1 && &waits[1] != listenWait ? waits[1].ready : 0;
        if (ready & SocketWait::kWritable) {
            std::lock_guard lock(mutex_);
            if (!flushLocked()) {
                end = End::Failed;
                break;
            }
        }
        // Only reached with bytes queued, as otherwise a paused socket is not waited on. Trying to
        // send brings out the error that ends the loop.
        if (!wantRead && (ready & (SocketWait::kHungUp | SocketWait::kFailed)) && !(ready & SocketWait::kWritable)) {
            std::lock_guard lock(mutex_);
            if (!flushLocked()) {
                end = End::Failed;
                break;
            }
        }
        if (wantRead && (ready & (SocketWait::kReadable | SocketWait::kHungUp | SocketWait::kFailed))) {
            const IoCount n = receiveBytes(socket, buffer);
            if (n < 0) {
                const int error = lastSocketError();
                // The socket is non-blocking, so a wake-up with nothing to read ends up here and
                // the loop waits again.
                if (interrupted(error) || wouldBlock(error)) continue;
                noteFailure(error);
                end = connectionReset(error) ? End::PeerClosed : End::Failed;
                break;
            }
            if (n == 0) {
                end = End::PeerClosed;
                break;
            }
            // Called without mutex_, so the callback may itself call send() or disconnect(). The
            // bytes lie in the local buffer, which the next read overwrites.
            onReceived(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
        }
    }
    // stop() takes precedence over whatever else ended the loop in the same pass.
    if (stopped_) end = End::Stopped;
    // Under the lock, send() and receive() on other threads find either an open socket or
    // kNoSocket. failure_ is kept for the caller to read.
    std::lock_guard lock(mutex_);
    closeSocket(socket_);
    queue_.clear();
    queued_ = false;
    return end;
}

void SocketPump::disconnect() {
    std::lock_guard lock(mutex_);
    if (socket_ == kNoSocket) return;
    // Only shuts down: run() may still be waiting on this handle, so closing it is left to that
    // thread.
    shutdownBoth(socket_);
    disconnecting_ = true;
    waker_.wake();
}

void SocketPump::stop() {
    // Set before the wake, or the serving thread could drain it, see no stop and wait again
    // without limit. Nothing resets the flag.
    stopped_ = true;
    waker_.wake();
}

} // namespace ctl::tcp
