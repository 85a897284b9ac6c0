/*
 * Carries out the shared socket calls with Linux's own, keeping no state between them. An address
 * travels as raw bytes from the resolver to connect or bind, which cast it back to a sockaddr.
 * Failures come back either as an errno value or as -1 or kNoSocket with errno still set, so the
 * caller must read lastSocketError() before making another system call. The functions that set
 * socket options or modes report nothing.
 */
#include "ports/SocketSystem.h"

#include <arpa/inet.h>
#include <array>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ports/SocketAddressParts.h"

namespace ctl::tcp {

Result<std::vector<SocketAddress>> resolveAddresses(const std::string& host, int port, bool passive) {
    // The resolver has its own error codes, which strerror would turn into the wrong text.
    return address_parts::resolve(host, port, passive, [](int code) { return std::string(gai_strerror(code)); });
}

SocketHandle openSocket(const SocketAddress& address, bool nonBlocking) {
    // Passing the flags at creation leaves no moment in which another thread's fork and exec could
    // inherit the descriptor.
    const int fd = ::socket(address.family, address.type | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0),
                            address.protocol);
    return fd < 0 ? kNoSocket : fd;
}

namespace {
const sockaddr* rawAddress(const SocketAddress& address) {
    return reinterpret_cast<const sockaddr*>(address.bytes.data());
}
// The length differs by family, 16 bytes for IPv4 and 28 for IPv6, so it comes from the stored
// bytes.
socklen_t rawLength(const SocketAddress& address) { return static_cast<socklen_t>(address.bytes.size()); }
} // namespace

// On a non-blocking socket EINPROGRESS is the usual answer: the caller waits until the socket is
// writable, then asks pendingConnectError().
int startConnect(SocketHandle socket, const SocketAddress& address) {
    return ::connect(socket, rawAddress(address), rawLength(address)) == 0 ? 0 : errno;
}

int pendingConnectError(SocketHandle socket) {
    int error = 0;
    socklen_t length = sizeof error;
    // Reading SO_ERROR also clears it, so the outcome can be fetched just once.
    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

int bindAndListen(SocketHandle socket, const SocketAddress& address) {
    // Linux never lets two listening sockets share an address; this only allows a
    // restarted server to take its port back while old connections time out.
    int one = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The option above has to be set before bind to count. After a failure the socket stays open
    // and remains the caller's to close.
    if (::bind(socket, rawAddress(address), rawLength(address)) != 0 || ::listen(socket, 4) != 0) return errno;
    return 0;
}

SocketHandle acceptConnection(SocketHandle listening, std::string& peer) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // The new socket starts out blocking, whatever the listening one's mode, because Linux does
    // not pass that flag on. On failure `peer` is left untouched.
    const int fd = accept4(listening, reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
    if (fd < 0) return kNoSocket;
    peer = address_parts::hostText(address);
    return fd;
}

int localPort(SocketHandle socket) { return address_parts::boundPort<socklen_t>(socket); }

void setNonBlocking(SocketHandle socket, bool nonBlocking) {
    // The current flags are read first so that changing one keeps the others.
    const int flags = fcntl(socket, F_GETFL);
    fcntl(socket, F_SETFL, nonBlocking ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}

void setNoDelay(SocketHandle socket) {
    int one = 1;
    // Turns off Nagle's algorithm, so small writes leave at once instead of waiting for earlier
    // ones to be acknowledged.
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

void setSendBuffer(SocketHandle socket, int bytes) {
    setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

void setReceiveBuffer(SocketHandle socket, int bytes) {
    setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

IoCount sendBytes(SocketHandle socket, std::span<const std::uint8_t> bytes) {
    // Without MSG_NOSIGNAL, writing to a closed connection would by default kill the process; with
    // it the call fails with EPIPE.
    return ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

IoCount receiveBytes(SocketHandle socket, std::span<std::uint8_t> buffer) {
    // The buffer must not be empty: a read of zero bytes also returns 0, which callers take for a
    // closed connection.
    return ::recv(socket, buffer.data(), buffer.size(), 0);
}

IoCount sendNow(SocketHandle socket, std::span<const std::uint8_t> bytes) {
    return ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

IoCount receiveNow(SocketHandle socket, std::span<std::uint8_t> buffer) {
    return ::recv(socket, buffer.data(), buffer.size(), MSG_DONTWAIT);
}

void shutdownBoth(SocketHandle socket) { ::shutdown(socket, SHUT_RDWR); }

void closeHandle(SocketHandle socket) { ::close(socket); }

int lastSocketError() { return errno; }
// The two codes are equal on Linux, but POSIX lets them differ.
bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }
bool interrupted(int error) { return error == EINTR; }
bool connectPending(int error) { return error == EINPROGRESS; }
bool connectionReset(int error) { return error == ECONNRESET; }
bool connectionRefused(int error) { return error == ECONNREFUSED; }
std::string socketErrorText(int error) { return std::strerror(error); }

// Translates the waits to poll and back, for at most four sockets, which keeps the array on the
// stack. An entry that wants nothing still reports hang-ups and failures.
int waitForSockets(std::span<SocketWait> waits, int timeoutMs) {
    std::array<pollfd, 4> fds{};
    assert(waits.size() <= fds.size());
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const std::uint8_t wanted = waits[i].wanted;
        fds[i] = {waits[i].socket,
                  static_cast<short>(((wanted & SocketWait::kReadable) ? POLLIN : 0) |
                                     ((wanted & SocketWait::kWritable) ? POLLOUT : 0)),
                  0};
    }
    const int rc = ::poll(fds.data(), waits.size(), timeoutMs);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        // After a time-out or a failure each entry gets 0, so no result of an earlier wait
        // survives. A peer that hung up with bytes still unread can give POLLIN and POLLHUP
        // together, which becomes 1 + 4 = 5.
        const short r = rc > 0 ? fds[i].revents : 0;
        waits[i].ready = static_cast<std::uint8_t>(((r & POLLIN) ? SocketWait::kReadable : 0) |
                                                   ((r & POLLOUT) ? SocketWait::kWritable : 0) |
                                                   ((r & POLLHUP) ? SocketWait::kHungUp : 0) |
                                                   ((r & (POLLERR | POLLNVAL)) ? SocketWait::kFailed : 0));
    }
    // A signal also gives -1, with EINTR in errno; callers tell it apart with interrupted() and
    // wait again.
    return rc;
}

std::optional<int> loopDescriptor(SocketHandle socket) { return socket; }

} // namespace ctl::tcp
