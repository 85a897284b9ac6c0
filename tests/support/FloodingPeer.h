// A hostile RFC 2217 server for tests: it accepts one client, lets the set-up succeed
// (accepts COM-PORT-OPTION, acknowledges the first parity), then floods the client
// with Telnet option requests and CTS notifications and never reads again. A client
// that blocks on its writes, or queues a reply per request, hangs or grows with it.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <vector>

#include "ports/Rfc2217Protocol.h"
#include "ports/TcpSocket.h"

namespace ctl::test {

class FloodingPeer {
public:
    FloodingPeer() {
        auto fd = tcp::listenOn({"127.0.0.1", 0});
        if (!fd) return;
        listenFd_ = *fd;
        // A small window (inherited by the accepted socket) fills the client's buffers soon.
        int small = 4096;
        setsockopt(listenFd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        port_ = tcp::localPort(listenFd_);
        thread_ = std::thread([this] { serve(); });
    }
    ~FloodingPeer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        tcp::closeSocket(listenFd_);
    }
    FloodingPeer(const FloodingPeer&) = delete;
    FloodingPeer& operator=(const FloodingPeer&) = delete;

    int port() const { return port_; }
    std::uint64_t bytesFlooded() const { return flooded_; }

private:
    void serve() {
        namespace r = rfc2217;
        int client = -1;
        while (!stop_ && client < 0) {
            pollfd p{listenFd_, POLLIN, 0};
            if (poll(&p, 1, 50) > 0) client = accept(listenFd_, nullptr, nullptr);
        }
        if (client < 0) return;
        std::vector<std::uint8_t> hello = {r::kIac, r::kDo, r::kOptionComPort};
        r::appendSubnegotiation(hello, r::kServerReply + r::kSetParity, r::kParitySpace);
        tcp::sendAll(client, hello);

        std::vector<std::uint8_t> flood;
        for (int option = 1; option < 256; ++option) {
            if (option == r::kOptionComPort || option == r::kOptionSuppressGoAhead || option == r::kIac) continue;
            r::appendNegotiation(flood, r::kDo, static_cast<std::uint8_t>(option));
            r::appendNegotiation(flood, r::kWill, static_cast<std::uint8_t>(option));
            r::appendSubnegotiation(flood, r::kServerReply + r::kNotifyModemstate,
                                    static_cast<std::uint8_t>(option & 1 ? r::kModemCts : 0));
        }
        while (!stop_) {
            pollfd p{client, POLLOUT, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = ::send(client, flood.data(), flood.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN && errno != EINTR) break; // the client left
            if (n > 0) flooded_ += static_cast<std::uint64_t>(n);
        }
        tcp::closeSocket(client);
    }

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> flooded_{0};
    std::thread thread_;
};

} // namespace ctl::test
