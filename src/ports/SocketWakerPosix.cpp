/*
 * Carries each wake as one byte through a pipe that the waiting thread empties.
 */
#include "ports/SocketWaker.h"

#include <fcntl.h>
#include <unistd.h>

namespace ctl::tcp {

SocketWaker::SocketWaker() {
    int ends[2];
    // O_NONBLOCK keeps wake() from blocking on a full pipe and lets drain() stop once it is empty.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    waitHandle_ = ends[0];
    wakeHandle_ = ends[1];
}

SocketWaker::~SocketWaker() {
    if (waitHandle_ != kNoSocket) ::close(waitHandle_);
    if (wakeHandle_ != kNoSocket) ::close(wakeHandle_);
}

void SocketWaker::wake() {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeHandle_, &byte, 1); // full: awake already
}

void SocketWaker::drain() {
    char sink[64];
    while (::read(waitHandle_, sink, sizeof sink) > 0) {}
}

} // namespace ctl::tcp
