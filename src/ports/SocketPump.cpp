#include "ports/SocketPump.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/app/MessageTexts.h"

namespace ctl::tcp {

SocketPump::SocketPump() {
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
}

SocketPump::~SocketPump() {
    std::lock_guard lock(mutex_);
    closeSocket(fd_);
    closeSocket(wake_[0]);
    closeSocket(wake_[1]);
}

Result<void> SocketPump::connect(const Endpoint& endpoint, int timeoutMs) {
    if (stopped_) return makeError(Tx(msgConnectionCancelled, {endpoint.text()}));
    auto connected = connectTo(endpoint, timeoutMs, wake_[0]);
    if (!connected) return connected.error();
    attach(*connected);
    return {};
}

bool SocketPump::waitReadable(int fd) {
    while (!stopped_) {
        pollfd fds[2] = {{wake_[0], POLLIN, 0}, {fd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (fds[0].revents) drainWaker();
        if (fds[1].revents) return !stopped_;
    }
    return false;
}

void SocketPump::attach(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    // A handshake line has a few bytes in flight; a fixed, modest kernel buffer keeps
    // what a stalled peer costs small and lets the stall show soon.
    int sendBuffer = static_cast<int>(kSocketSendBuffer);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    std::lock_guard lock(mutex_);
    closeSocket(fd_);
    fd_ = fd;
    queue_.clear();
    queued_ = false;
    failure_.clear();
    reading_ = true;
}

void SocketPump::resumeReading() {
    reading_ = true;
    wake();
}

int SocketPump::socket() const {
    std::lock_guard lock(mutex_);
    return fd_;
}

SocketPump::Received SocketPump::receive(std::span<std::uint8_t> buffer) {
    const int fd = socket();
    if (fd < 0) return {0, true};
    for (;;) {
        const ssize_t n = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
        if (n > 0) return {static_cast<std::size_t>(n), false};
        if (n == 0) return {0, true};
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {0, false};
        if (errno != ECONNRESET) {
            std::lock_guard lock(mutex_);
            failure_ = std::strerror(errno);
        }
        return {0, true};
    }
}

SocketPump::Sent SocketPump::send(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    if (fd_ < 0) return Sent::Closed;
    if (!queue_.empty()) {
        if (queue_.size() + bytes.size() > kMaxQueuedBytes) return Sent::QueueFull;
        queue_.insert(queue_.end(), bytes.begin(), bytes.end());
        return Sent::Ok; // the serving thread already waits to write
    }
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            return Sent::Closed; // the serving thread sees the error too and ends
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    if (bytes.empty()) return Sent::Ok;
    if (bytes.size() > kMaxQueuedBytes) return Sent::QueueFull;
    queue_.assign(bytes.begin(), bytes.end());
    queued_ = true;
    wake(); // the serving thread now waits for room to write as well
    return Sent::Ok;
}

std::size_t SocketPump::queuedBytes() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

bool SocketPump::flushLocked() {
    std::size_t sent = 0;
    while (sent < queue_.size()) {
        const ssize_t n = ::send(fd_, queue_.data() + sent, queue_.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) break;
            failure_ = std::strerror(errno);
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(sent));
    queued_ = !queue_.empty();
    return true;
}

SocketPump::End SocketPump::run(const std::function<void(std::span<const std::uint8_t>)>& onReceived) {
    int fd;
    {
        std::lock_guard lock(mutex_);
        fd = fd_;
    }
    End end = End::Stopped;
    std::uint8_t buffer[16384];
    while (fd >= 0 && !stopped_) {
        const bool wantWrite = queued_;
        const bool wantRead = reading_;
        // While another thread reads, the socket is left out unless there is something
        // to write: its hang-up would otherwise end every wait at once.
        pollfd fds[2] = {{wake_[0], POLLIN, 0},
                         {fd, static_cast<short>((wantRead ? POLLIN : 0) | (wantWrite ? POLLOUT : 0)), 0}};
        if (poll(fds, wantRead || wantWrite ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            failure_ = std::strerror(errno);
            end = End::Failed;
            break;
        }
        if (fds[0].revents) drainWaker();
        if (fds[1].revents & POLLOUT) {
            std::lock_guard lock(mutex_);
            if (!flushLocked()) {
                end = End::Failed;
                break;
            }
        }
        if (!wantRead && (fds[1].revents & (POLLHUP | POLLERR)) && !(fds[1].revents & POLLOUT)) {
            std::lock_guard lock(mutex_);
            if (!flushLocked()) {
                end = End::Failed;
                break;
            }
        }
        if (wantRead && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
                failure_ = std::strerror(errno);
                end = errno == ECONNRESET ? End::PeerClosed : End::Failed;
                break;
            }
            if (n == 0) {
                end = End::PeerClosed;
                break;
            }
            onReceived(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)));
        }
    }
    if (stopped_) end = End::Stopped;
    std::lock_guard lock(mutex_);
    closeSocket(fd_);
    queue_.clear();
    queued_ = false;
    return end;
}

void SocketPump::disconnect() {
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

void SocketPump::stop() {
    stopped_ = true;
    wake();
}

void SocketPump::wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wake_[1], &byte, 1); // a full pipe is awake already
}

void SocketPump::drainWaker() {
    char sink[64];
    while (::read(wake_[0], sink, sizeof sink) > 0) {}
}

} // namespace ctl::tcp
