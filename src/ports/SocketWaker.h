// Wakes a thread that waits on sockets (waitForSockets) from any other thread: its
// handle is waited on beside the sockets and becomes readable on wake(). A pipe on
// Linux; on Windows, whose select takes sockets only, a connected pair of loopback
// sockets. Closing or shutting down a socket does not wake a Windows thread that
// waits on it, so stopping a network thread always goes through a waker.
#pragma once

#include "ports/SocketSystem.h"

namespace ctl::tcp {

class SocketWaker {
public:
    SocketWaker();
    ~SocketWaker();
    SocketWaker(const SocketWaker&) = delete;
    SocketWaker& operator=(const SocketWaker&) = delete;

    // False when the pipe or socket pair could not be made (no handles left).
    bool usable() const { return waitHandle_ != kNoSocket; }
    // What the waiting thread waits on for kReadable.
    SocketHandle waitHandle() const { return waitHandle_; }
    // Any thread; never blocks (a waker that is full is awake already).
    void wake();
    // The waiting thread, once woken: makes the handle quiet again.
    void drain();

private:
    SocketHandle waitHandle_ = kNoSocket;
    SocketHandle wakeHandle_ = kNoSocket;
};

} // namespace ctl::tcp
