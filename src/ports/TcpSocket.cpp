/*
 * Turns "host:port" text into an Endpoint and an Endpoint into a connected or listening socket.
 * connectTo() and listenOn() both resolve the host and try its addresses in order until one works,
 * closing each socket that fails and keeping the latest reason for the error message. The socket
 * they return belongs to the caller, who ends it with closeSocket().
 */
#include "ports/TcpSocket.h"

#include <charconv>

#include "core/common/MessageTexts.h"

namespace ctl::tcp {
namespace {

std::string reasonFor(int error) {
    return connectionRefused(error) ? "connection refused" : socketErrorText(error);
}

} // namespace

// An IPv6 host gets brackets so that its own colons stay apart from the port's: "::1" and 80 give
// "[::1]:80", which parseEndpoint() reads back.
std::string Endpoint::text() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

Result<Endpoint> parseEndpoint(const std::string& text) {
    Endpoint e;
    std::string portText;
    if (!text.empty() && text.front() == '[') {
        const auto close = text.find(']');
        // The bracket must be followed by a colon: "[::1]" alone is refused.
        if (close == std::string::npos || close + 1 >= text.size() || text[close + 1] != ':') {
            return makeError(Tx(msgNotHostPort, {text}));
        }
        e.host = text.substr(1, close - 1);
        portText = text.substr(close + 2);
    } else {
        const auto colon = text.rfind(':');
        if (colon == std::string::npos || colon == 0) {
            return makeError(Tx(msgNotHostPort, {text}));
        }
        e.host = text.substr(0, colon);
        portText = text.substr(colon + 1);
    }
    const char* end = portText.data() + portText.size();
    auto [ptr, ec] = std::from_chars(portText.data(), end, e.port);
    // from_chars stops at the first character that is no digit, so "80x" is caught by ptr != end.
    // 70000 fails the range test, while port 0 passes.
    if (portText.empty() || ec != std::errc() || ptr != end || e.port < 0 || e.port > 65535) {
        return makeError(Tx(msgNotTcpPort, {portText, text}));
    }
    return e;
}

// The time limit holds for each address, not the whole call: three silent addresses at 5000 ms
// take about 15 s. Neither it nor `cancel` covers resolving the name.
Result<SocketHandle> connectTo(const Endpoint& endpoint, int timeoutMs, SocketHandle cancel) {
    auto addresses = resolveAddresses(endpoint.host, endpoint.port, false);
    if (!addresses) return makeError(Tx(msgCannotFindHost, {endpoint.host, addresses.error().message}));
    std::string lastError = "no address";
    for (const SocketAddress& address : *addresses) {
        SocketHandle socket = openSocket(address, true);
        if (socket == kNoSocket) { lastError = socketErrorText(lastSocketError()); continue; }
        int error = startConnect(socket, address);
        if (error != 0 && connectPending(error)) {
            SocketWait waits[2] = {{socket, SocketWait::kWritable}, {cancel, SocketWait::kReadable}};
            int rc;
            do {
                // Without a cancel handle the span leaves out the second entry, whose ready then
                // stays 0.
                rc = waitForSockets(std::span(waits, cancel != kNoSocket ? 2 : 1), timeoutMs);
            } while (rc < 0 && interrupted(lastSocketError()));
            // Looked at first, so a cancel wins over a connect that finishes at the same moment,
            // and no further address is tried.
            if (cancel != kNoSocket && waits[1].ready) {
                closeSocket(socket);
                return makeError(Tx(msgConnectionCancelled, {endpoint.text()}));
            }
            if (rc == 0) {
                lastError = "no answer within " + std::to_string(timeoutMs / 1000) + " s";
                closeSocket(socket);
                continue;
            }
            // Writable only means that the attempt is over; the socket's own error code tells
            // whether it succeeded.
            error = rc < 0 ? lastSocketError() : pendingConnectError(socket);
        }
        if (error != 0) {
            lastError = reasonFor(error);
            closeSocket(socket);
            continue;
        }
        // Non-blocking mode served the wait above; callers get a blocking socket, as sendAll()
        // needs.
        setNonBlocking(socket, false);
        setNoDelay(socket);
        return socket;
    }
    return makeError(Tx(msgCannotConnect, {endpoint.text(), lastError}));
}

Result<SocketHandle> listenOn(const Endpoint& endpoint) {
    auto addresses = resolveAddresses(endpoint.host, endpoint.port, true);
    if (!addresses) return makeError(Tx(msgCannotFindHost, {endpoint.host, addresses.error().message}));
    std::string lastError = "no address";
    for (const SocketAddress& address : *addresses) {
        SocketHandle socket = openSocket(address, false);
        if (socket == kNoSocket) { lastError = socketErrorText(lastSocketError()); continue; }
        const int error = bindAndListen(socket, address);
        // The first address that can be bound wins, so only one of the host's addresses is
        // listened on.
        if (error == 0) return socket;
        lastError = socketErrorText(error);
        closeSocket(socket);
    }
    return makeError(Tx(msgCannotListen, {endpoint.text(), lastError}));
}

// Expects a blocking socket: on a non-blocking one a full send buffer would end it with false.
// After false, part of the bytes may already have gone out.
bool sendAll(SocketHandle socket, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const IoCount n = sendBytes(socket, bytes);
        if (n < 0) {
            if (interrupted(lastSocketError())) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

// Resets the caller's own variable, so closing twice does nothing and cannot hit a handle the
// system has since given out again.
void closeSocket(SocketHandle& socket) {
    if (socket != kNoSocket) closeHandle(socket);
    socket = kNoSocket;
}

} // namespace ctl::tcp
