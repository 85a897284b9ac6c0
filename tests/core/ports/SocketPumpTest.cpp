// The waker and the pump's ways out of a wait: a serving thread must come back whatever
// the peer does, on Windows too, where closing or shutting a socket down does not wake
// a thread waiting on it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "ports/SocketPump.h"
#include "ports/SocketWaker.h"
#include "ports/TcpSocket.h"

namespace ctl::tcp {
namespace {

using namespace std::chrono_literals;

// Far beyond any wake-up; only a thread that never returns reaches it.
constexpr auto kHung = 10s;

bool readableNow(SocketHandle socket) {
    SocketWait wait{socket, SocketWait::kReadable};
    return waitForSockets(std::span(&wait, 1), 0) == 1 && (wait.ready & SocketWait::kReadable);
}

TEST(SocketWaker, WakeMakesItReadableUntilDrained) {
    SocketWaker waker;
    ASSERT_TRUE(waker.usable());
    EXPECT_FALSE(readableNow(waker.waitHandle()));
    for (int round = 0; round < 2; ++round) {
        waker.wake();
        SocketWait wait{waker.waitHandle(), SocketWait::kReadable};
        ASSERT_EQ(waitForSockets(std::span(&wait, 1), 2000), 1) << round;
        waker.drain();
        EXPECT_FALSE(readableNow(waker.waitHandle())) << round;
    }
}

// A peer that accepts the connection and never sends a byte.
struct SilentPeer {
    SilentPeer() {
        auto listening = listenOn({"127.0.0.1", 0});
        EXPECT_TRUE(listening.ok());
        if (listening) listenSocket = *listening;
    }
    ~SilentPeer() {
        closeSocket(accepted);
        closeSocket(listenSocket);
    }
    void accept() {
        std::string peer;
        accepted = acceptConnection(listenSocket, peer);
        ASSERT_NE(accepted, kNoSocket);
    }
    Endpoint endpoint() const { return {"127.0.0.1", localPort(listenSocket)}; }
    SocketHandle listenSocket = kNoSocket;
    SocketHandle accepted = kNoSocket;
};

struct PumpOnSilentPeer : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(pump.usable());
        ASSERT_TRUE(pump.connect(peer.endpoint(), 2000).ok());
        peer.accept();
        serving = std::async(std::launch::async, [this] { return pump.run([](auto) {}); });
        EXPECT_EQ(serving.wait_for(20ms), std::future_status::timeout); // it waits on the peer
    }
    SilentPeer peer;
    SocketPump pump;
    std::future<SocketPump::End> serving;
};

TEST_F(PumpOnSilentPeer, StopEndsTheRunAtOnce) {
    pump.stop();
    ASSERT_EQ(serving.wait_for(kHung), std::future_status::ready);
    EXPECT_EQ(serving.get(), SocketPump::End::Stopped);
}

TEST_F(PumpOnSilentPeer, DisconnectEndsTheRunAsAClosedConnection) {
    pump.disconnect();
    ASSERT_EQ(serving.wait_for(kHung), std::future_status::ready);
    EXPECT_EQ(serving.get(), SocketPump::End::PeerClosed);
    EXPECT_EQ(pump.send(std::vector<std::uint8_t>{1}), SocketPump::Sent::Closed);
}

TEST(SocketPump, StopEndsTheWaitForAConnectionToAccept) {
    SilentPeer listener; // nobody connects to it
    SocketPump pump;
    auto waiting = std::async(std::launch::async, [&] { return pump.waitReadable(listener.listenSocket); });
    EXPECT_EQ(waiting.wait_for(20ms), std::future_status::timeout);
    pump.stop();
    ASSERT_EQ(waiting.wait_for(kHung), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
}

TEST(TcpSocket, ASecondServerOnAPortInUseIsRefused) {
    auto first = listenOn({"127.0.0.1", 0});
    ASSERT_TRUE(first.ok());
    SocketHandle socket = *first;
    const int port = localPort(socket);
    auto second = listenOn({"127.0.0.1", port});
    ASSERT_FALSE(second.ok());
    EXPECT_NE(second.error().message.find("127.0.0.1:" + std::to_string(port)), std::string::npos)
        << second.error().message;
    closeSocket(socket);
    EXPECT_EQ(socket, kNoSocket);
}

} // namespace
} // namespace ctl::tcp
