/*
 * Builds a connected loopback socket pair in the constructor and uses it as a one-way signal.
 * wake() sends a byte into one end; drain() empties the other. When the pair cannot be made, both
 * handles end up as kNoSocket, which usable() reports as false.
 */
#include "ports/SocketWaker.h"

#include <winsock2.h>
#include <ws2tcpip.h>


namespace ctl::tcp {
namespace {

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_port == b.sin_port && a.sin_addr.s_addr == b.sin_addr.s_addr;
}

// Connects a new socket to a loopback listener and accepts it. Another local program
// may connect to the listener in the short while it is open: only the connection whose
// far end is our own socket is taken.
bool makeLoopbackPair(SocketHandle& waitEnd, SocketHandle& wakeEnd) {
    auto addresses = resolveAddresses("127.0.0.1", 0, true);
    if (!addresses || addresses->empty()) return false;
    const SocketAddress& loopback = addresses->front();
    SocketHandle listener = openSocket(loopback, false);
    if (listener == kNoSocket) return false;
    bool paired = false;
    if (bindAndListen(listener, loopback) == 0) {
        auto target = loopback;
        // The address was resolved with port 0, so the system chose the port at bind; the connect
        // needs the real number.
        reinterpret_cast<sockaddr_in*>(target.bytes.data())->sin_port = htons(static_cast<u_short>(localPort(listener)));
        wakeEnd = openSocket(target, false);
        // The connection is completed by the listener's backlog before accept runs, so one thread
        // can make both ends.
        if (wakeEnd != kNoSocket && startConnect(wakeEnd, target) == 0) {
            sockaddr_in own{};
            int ownLength = sizeof own;
            getsockname(wakeEnd, reinterpret_cast<sockaddr*>(&own), &ownLength);
            // A foreign connection may be queued ahead of ours, so a mismatch is closed and the
            // next one tried, up to eight.
            for (int attempt = 0; attempt < 8 && !paired; ++attempt) {
                sockaddr_in peer{};
                int peerLength = sizeof peer;
                const SOCKET s = ::accept(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength);
                if (s == INVALID_SOCKET) break;
                if (peerLength == sizeof peer && sameAddress(peer, own)) {
                    waitEnd = s;
                    paired = true;
                } else {
                    closeHandle(s);
                }
            }
        }
    }
    closeHandle(listener);
    if (!paired) {
        if (wakeEnd != kNoSocket) closeHandle(wakeEnd);
        waitEnd = wakeEnd = kNoSocket;
        return false;
    }
    SetHandleInformation(reinterpret_cast<HANDLE>(waitEnd), HANDLE_FLAG_INHERIT, 0);
    setNonBlocking(waitEnd, true);
    // Non-blocking on both ends: a full buffer must not hold up wake(), and drain() must return
    // once nothing is left.
    setNonBlocking(wakeEnd, true);
    setNoDelay(wakeEnd);
    return true;
}

} // namespace

SocketWaker::SocketWaker() { makeLoopbackPair(waitHandle_, wakeHandle_); }

SocketWaker::~SocketWaker() {
    if (waitHandle_ != kNoSocket) closeHandle(waitHandle_);
    if (wakeHandle_ != kNoSocket) closeHandle(wakeHandle_);
}

void SocketWaker::wake() {
    const std::uint8_t byte = 1;
    sendNow(wakeHandle_, std::span<const std::uint8_t>(&byte, 1)); // full: awake already
}

void SocketWaker::drain() {
    std::uint8_t sink[64];
    while (receiveNow(waitHandle_, sink) > 0) {}
}

} // namespace ctl::tcp
