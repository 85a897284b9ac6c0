// One TCP connection at a time, served by the thread that calls run(): it waits on the
// socket and on a waker (SocketWaker) together, hands every batch of received bytes (one recv)
// to a callback, and writes out what send() could not write at once.
//
// send() may be called from any thread and never blocks: it writes what the socket
// takes straight away (the usual case costs one system call and no thread hop) and
// queues the rest for the serving thread, up to kMaxQueuedBytes; beyond that it
// refuses, so a peer that stops reading cannot grow the memory or stall the caller.
// stop() wakes the serving thread whatever the peer does, so closing never hangs.
//
//   SocketPump pump;                                   // owner's thread
//   ... serving thread:  pump.connect(endpoint, ms); pump.run(onReceived);
//   ... any thread:      pump.send(bytes);
//   ... owner:           pump.stop(); thread.join();
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/common/Result.h"
#include "ports/SocketWaker.h"
#include "ports/TcpSocket.h"

namespace ctl::tcp {

class SocketPump {
public:
    // Far more than a handshake line ever has in flight; what a stalled peer may cost.
    static constexpr std::size_t kMaxQueuedBytes = 64 * 1024;
    // The kernel's send buffer for the socket (the kernel doubles it for its overhead).
    static constexpr std::size_t kSocketSendBuffer = 32 * 1024;

    SocketPump();
    ~SocketPump();
    SocketPump(const SocketPump&) = delete;
    SocketPump& operator=(const SocketPump&) = delete;

    // False when the waker could not be made (no file descriptors left).
    bool usable() const { return waker_.usable(); }

    // Serving thread: connects and makes the connection the current one. stop() ends
    // the wait at once.
    Result<void> connect(const Endpoint& endpoint, int timeoutMs);
    // Serving thread: waits until `listening` (a listening socket) is readable; false
    // once stop() was called.
    bool waitReadable(SocketHandle listening);
    // Makes a connected socket the current one (the pump closes it when run() ends).
    void attach(SocketHandle socket);

    enum class Sent : std::uint8_t { Ok, QueueFull, Closed };
    // Any thread: writes `bytes` after everything sent before. QueueFull and Closed
    // leave nothing of `bytes` queued.
    Sent send(std::span<const std::uint8_t> bytes);
    std::size_t queuedBytes() const;

    enum class End : std::uint8_t { PeerClosed, Failed, Stopped };
    // Serving thread: serves the current connection until the peer closes it, it
    // fails, disconnect() or stop(); then closes it. `onReceived` runs on this thread.
    // With `listening` given, `onListening` runs on this thread too whenever that
    // listening socket is readable meanwhile (a server turning a second client away).
    End run(const std::function<void(std::span<const std::uint8_t>)>& onReceived,
            SocketHandle listening = kNoSocket, const std::function<void()>& onListening = {});
    // After run() returned Failed: the reason, for messages.
    // Safe from any thread: the serving thread and a loop reading with receive() may
    // both set it.
    std::string failure() const;

    // Hands the reading to another thread (a loop that waits on socket() itself):
    // from inside onReceived, run() stops reading after this batch and then only writes
    // what send() queued and waits for stop(). resumeReading() (any thread) undoes it.
    void pauseReading() { reading_ = false; }
    void resumeReading();
    // The current connection's socket, kNoSocket when none: for a loop that reads it
    // with receive() while the reading is handed over.
    SocketHandle socket() const;
    struct Received {
        std::size_t count = 0; // bytes put into the buffer
        bool ended = false;    // the peer closed the connection, or it failed
    };
    // Reads what the socket holds, up to the buffer's size, without blocking. After an
    // end, failure() says why when the connection failed (empty when the peer closed).
    Received receive(std::span<std::uint8_t> buffer);

    // Any thread: ends the current connection (run() returns PeerClosed).
    void disconnect();
    // Any thread: ends connect(), waitReadable() and run(), now and from then on.
    void stop();
    bool stopped() const { return stopped_; }

private:
    bool flushLocked();          // with mutex_ held: false when the connection failed
    void noteFailure(int error); // takes mutex_

    SocketWaker waker_;
    std::atomic<bool> stopped_{false};
    std::atomic<bool> reading_{true};
    mutable std::mutex mutex_; // guards socket_ and queue_
    SocketHandle socket_ = kNoSocket;
    // disconnect() asked run() to end the current connection: a shutdown alone does
    // not wake a Windows thread that waits on the socket.
    std::atomic<bool> disconnecting_{false};
    std::vector<std::uint8_t> queue_;
    // Set while queue_ holds bytes: read by the serving thread before each wait without
    // the mutex, which the sender may hold at that moment.
    std::atomic<bool> queued_{false};
    std::string failure_; // under mutex_
};

} // namespace ctl::tcp
