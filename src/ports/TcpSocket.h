// The few TCP calls the RFC 2217 client and server need, with errors a user can act on.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/common/Result.h"
#include "ports/SocketSystem.h"

namespace ctl::tcp {

// "host:port" or "[v6-address]:port" split into its parts.
struct Endpoint {
    std::string host;
    int port = 0;
    std::string text() const;
};
Result<Endpoint> parseEndpoint(const std::string& text);

// Connects with TCP_NODELAY set; waits at most `timeoutMs`. When `cancel` (a waker's
// handle, see SocketWaker) becomes readable the wait ends at once with an error.
Result<SocketHandle> connectTo(const Endpoint& endpoint, int timeoutMs, SocketHandle cancel = kNoSocket);
// A listening socket; port 0 picks a free port.
Result<SocketHandle> listenOn(const Endpoint& endpoint);
// Sends every byte (blocking); false when the connection is gone.
bool sendAll(SocketHandle socket, std::span<const std::uint8_t> bytes);
// Closes the socket, if any, and leaves kNoSocket in its place.
void closeSocket(SocketHandle& socket);

} // namespace ctl::tcp
