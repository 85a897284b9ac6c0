// The socket calls of the operating system, one file per system behind this header
// (BSD sockets on Linux, Winsock on Windows), so that the TCP code above it is shared.
// Every call is thin: error codes are the system's own (errno, WSAGetLastError), read
// with lastSocketError() right after the call that failed, and turned into text for
// messages with socketErrorText().
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/common/Result.h"

namespace ctl::tcp {

// A socket: a file descriptor on Linux, a SOCKET (a pointer-sized handle) on Windows.
// Never narrow it to an int: a Windows handle does not fit.
#ifdef _WIN32
using SocketHandle = std::uintptr_t;
#else
using SocketHandle = int;
#endif
inline constexpr SocketHandle kNoSocket = static_cast<SocketHandle>(-1);

// One address the resolver gave, ready for openSocket, connect and bind.
struct SocketAddress {
    int family = 0;
    int type = 0;
    int protocol = 0;
    std::vector<std::byte> bytes; // the system's sockaddr
};
// The addresses of `host` (empty: any local address when `passive`, else loopback) and
// `port`. The error's message is the resolver's reason.
Result<std::vector<SocketAddress>> resolveAddresses(const std::string& host, int port, bool passive);

// A new socket, not inherited by child processes; kNoSocket on failure.
SocketHandle openSocket(const SocketAddress& address, bool nonBlocking);
// 0 when connected, else the error code (see connectPending).
int startConnect(SocketHandle socket, const SocketAddress& address);
// After a pending connect has become writable (or failed): 0 or the error code.
int pendingConnectError(SocketHandle socket);
// Binds and listens with a small backlog; 0 or the error code. The address may be
// taken again at once after a restart, but never by two live servers at a time.
int bindAndListen(SocketHandle socket, const SocketAddress& address);
// The next waiting connection (kNoSocket when none or on failure), with the peer's
// numeric address in `peer`.
SocketHandle acceptConnection(SocketHandle listening, std::string& peer);
int localPort(SocketHandle socket);

void setNonBlocking(SocketHandle socket, bool nonBlocking);
void setNoDelay(SocketHandle socket);
void setSendBuffer(SocketHandle socket, int bytes);
void setReceiveBuffer(SocketHandle socket, int bytes);

// What send and receive calls return: bytes moved, 0 for a closed connection (receive
// only), or -1 with lastSocketError() telling why. Never raises SIGPIPE.
using IoCount = std::ptrdiff_t;
// Blocks as the socket's mode says.
IoCount sendBytes(SocketHandle socket, std::span<const std::uint8_t> bytes);
IoCount receiveBytes(SocketHandle socket, std::span<std::uint8_t> buffer);
// Never blocks: on Linux by a flag of the call itself, on Windows because the caller
// made the socket non-blocking beforehand (setNonBlocking), as SocketPump does.
IoCount sendNow(SocketHandle socket, std::span<const std::uint8_t> bytes);
IoCount receiveNow(SocketHandle socket, std::span<std::uint8_t> buffer);

// Ends both directions, waking a poll on the socket (not, on Windows, a blocked recv).
void shutdownBoth(SocketHandle socket);
void closeHandle(SocketHandle socket);

int lastSocketError();
bool wouldBlock(int error);
bool interrupted(int error);
bool connectPending(int error);
bool connectionReset(int error);
bool connectionRefused(int error);
// The system's text for `error`, in UTF-8.
std::string socketErrorText(int error);

// Waiting on several sockets at once (a waker among them).
struct SocketWait {
    enum Events : std::uint8_t { kReadable = 1, kWritable = 2, kHungUp = 4, kFailed = 8 };
    SocketHandle socket = kNoSocket;
    std::uint8_t wanted = 0; // kReadable | kWritable
    std::uint8_t ready = 0;  // what happened; kHungUp and kFailed come unasked
};
// Waits until one of `waits` is ready or `timeoutMs` passed (negative: no limit).
// Returns how many are ready, 0 on time-out, -1 on failure (lastSocketError()).
int waitForSockets(std::span<SocketWait> waits, int timeoutMs);

// The descriptor a loop can watch for the socket (Scheduler::watchReadable): on Linux
// the socket itself; none on Windows, whose loop watches no descriptors.
std::optional<int> loopDescriptor(SocketHandle socket);

} // namespace ctl::tcp
