// A hostile RFC 2217 server for tests: it accepts one client, lets the set-up succeed
// (accepts COM-PORT-OPTION, acknowledges the first parity), then floods the client
// with Telnet option requests and CTS notifications and never reads again. A client
// that blocks on its writes, or queues a reply per request, hangs or grows with it.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <string>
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
        tcp::setReceiveBuffer(listenFd_, 4096);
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
        tcp::SocketHandle client = tcp::kNoSocket;
        while (!stop_ && client == tcp::kNoSocket) {
            tcp::SocketWait wait{listenFd_, tcp::SocketWait::kReadable};
            std::string peer;
            if (tcp::waitForSockets(std::span(&wait, 1), 50) > 0) client = tcp::acceptConnection(listenFd_, peer);
        }
        if (client == tcp::kNoSocket) return;
        std::vector<std::uint8_t> hello = {r::kIac, r::kDo, r::kOptionComPort};
        r::appendSubnegotiation(hello, r::kServerReply + r::kSetParity, r::kParitySpace);
        tcp::sendAll(client, hello);
        tcp::setNonBlocking(client, true); // the flood never blocks

        std::vector<std::uint8_t> flood;
        for (int option = 1; option < 256; ++option) {
            if (option == r::kOptionComPort || option == r::kOptionSuppressGoAhead || option == r::kIac) continue;
            r::appendNegotiation(flood, r::kDo, static_cast<std::uint8_t>(option));
            r::appendNegotiation(flood, r::kWill, static_cast<std::uint8_t>(option));
            r::appendSubnegotiation(flood, r::kServerReply + r::kNotifyModemstate,
                                    static_cast<std::uint8_t>(option & 1 ? r::kModemCts : 0));
        }
        while (!stop_) {
            tcp::SocketWait wait{client, tcp::SocketWait::kWritable};
            if (tcp::waitForSockets(std::span(&wait, 1), 50) <= 0) continue;
            const tcp::IoCount n = tcp::sendNow(client, flood);
            if (n < 0) {
                const int error = tcp::lastSocketError();
                if (!tcp::wouldBlock(error) && !tcp::interrupted(error)) break; // the client left
            }
            if (n > 0) flooded_ += static_cast<std::uint64_t>(n);
        }
        tcp::closeSocket(client);
    }

    tcp::SocketHandle listenFd_ = tcp::kNoSocket;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> flooded_{0};
    std::thread thread_;
};

} // namespace ctl::test
