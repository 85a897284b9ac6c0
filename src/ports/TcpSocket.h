// The few TCP calls the RFC 2217 client and server need, with errors a user can act on.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/common/Result.h"

namespace ctl::tcp {

// "host:port" or "[v6-address]:port" split into its parts.
struct Endpoint {
    std::string host;
    int port = 0;
    std::string text() const;
};
Result<Endpoint> parseEndpoint(const std::string& text);

// Connects with TCP_NODELAY set; waits at most `timeoutMs`. When `cancelFd` (a pipe's
// read end) becomes readable the wait ends at once with an error.
Result<int> connectTo(const Endpoint& endpoint, int timeoutMs, int cancelFd = -1);
// A listening socket; port 0 picks a free port.
Result<int> listenOn(const Endpoint& endpoint);
int localPort(int fd);
void setNoDelay(int fd);
// Sends every byte (blocking); false when the connection is gone.
bool sendAll(int fd, std::span<const std::uint8_t> bytes);
void closeSocket(int& fd);

} // namespace ctl::tcp
