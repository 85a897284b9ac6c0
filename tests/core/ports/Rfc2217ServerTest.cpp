#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <optional>
#include <vector>

#include "core/common/LinkConstants.h"
#include "core/link/RealtimeLoop.h"
#include "ports/Rfc2217Port.h"
#include "ports/Rfc2217Protocol.h"
#include "ports/Rfc2217Server.h"
#include "sim/SimulatorName.h"
#include "support/RecordingPortListener.h"

namespace ctl {
namespace {

using namespace std::chrono_literals;
namespace r = rfc2217;
using Bytes = std::vector<std::uint8_t>;

// A bare Telnet client on the server, for requests the program's own port never sends.
// While it waits it turns the loop, which serves the server.
class RawClient {
public:
    RawClient(RealtimeLoop& loop, int port) : loop_(loop) {
        auto fd = tcp::connectTo({"127.0.0.1", port}, 1000);
        EXPECT_TRUE(fd.ok());
        if (fd) fd_ = *fd;
    }
    ~RawClient() { tcp::closeSocket(fd_); }
    void send(const Bytes& bytes) { tcp::sendAll(fd_, bytes); }

    // What one read of the socket gives once something arrived, turning the loop for
    // at most `waitMs`; empty after a time-out, nullopt once the server closed.
    std::optional<Bytes> readOnce(int waitMs = 2000) {
        for (int waited = 0; waited <= waitMs; ++waited) {
            tcp::SocketWait wait{fd_, tcp::SocketWait::kReadable};
            if (tcp::waitForSockets(std::span(&wait, 1), 0) > 0) {
                std::uint8_t buffer[512];
                const tcp::IoCount n = tcp::receiveBytes(fd_, buffer);
                if (n <= 0) return std::nullopt;
                return Bytes(buffer, buffer + n);
            }
            loop_.runFor(1ms);
        }
        return Bytes{};
    }

    // The value of the server's next answer to `command`.
    std::optional<Bytes> answerTo(std::uint8_t command, int waitMs = 2000) {
        const std::uint8_t expected = r::kServerReply + command;
        for (;;) {
            for (auto it = answers_.begin(); it != answers_.end(); ++it) {
                if (it->front() == expected) {
                    Bytes value(it->begin() + 1, it->end());
                    answers_.erase(it);
                    return value;
                }
            }
            const auto got = readOnce(waitMs);
            if (!got || got->empty()) return std::nullopt;
            feed(*got);
        }
    }
    // The subnegotiations in `bytes`, as payloads.
    std::vector<Bytes> feed(const Bytes& bytes) {
        std::vector<Bytes> found;
        parser_.feed(bytes, [&](const r::TelnetEvent& e) {
            if (e.kind == r::TelnetEvent::Kind::Subnegotiation && !e.payload.empty()) {
                answers_.push_back(e.payload);
                found.push_back(e.payload);
            }
        });
        return found;
    }

private:
    RealtimeLoop& loop_;
    tcp::SocketHandle fd_ = tcp::kNoSocket;
    r::TelnetParser parser_;
    std::vector<Bytes> answers_;
};

struct ServerFixture : ::testing::Test {
    void SetUp() override {
        server = std::make_unique<Rfc2217Server>(loop, *sim::parseSimulatorName("digi32u"));
        ASSERT_TRUE(server->listen({"127.0.0.1", 0}).ok());
    }
    void TearDown() override {
        loop.runFor(10ms);
        server->stop();
    }
    RealtimeLoop loop;
    std::unique_ptr<Rfc2217Server> server;
};

Bytes request(std::uint8_t command, Bytes value) {
    Bytes out;
    r::appendSubnegotiation(out, command, value);
    return out;
}

Bytes baud(std::uint32_t rate) {
    return {static_cast<std::uint8_t>(rate >> 24), static_cast<std::uint8_t>(rate >> 16),
            static_cast<std::uint8_t>(rate >> 8), static_cast<std::uint8_t>(rate)};
}

TEST_F(ServerFixture, ZeroQueriesTheCurrentValueAndEveryParityIsTaken) {
    struct Step {
        std::uint8_t command;
        Bytes value;
        Bytes answer;
    };
    const std::vector<Step> steps = {
        {r::kSetBaudrate, baud(0), baud(2400)}, // the line's rate when a client arrives
        {r::kSetBaudrate, baud(9600), baud(9600)},
        {r::kSetBaudrate, baud(0), baud(9600)},
        {r::kSetDatasize, {0}, {8}},
        {r::kSetDatasize, {7}, {8}}, // not possible on this line: the size in use
        {r::kSetStopsize, {0}, {1}},
        {r::kSetParity, {0}, {r::kParitySpace}},
        {r::kSetParity, {r::kParityMark}, {r::kParityMark}},
        {r::kSetParity, {0}, {r::kParityMark}},
        {r::kSetParity, {r::kParityNone}, {r::kParityNone}}, // a client's default parity
        {r::kSetParity, {2}, {2}},                           // odd
        {r::kSetParity, {3}, {3}},                           // even
        {r::kSetParity, {0}, {3}},
        {r::kSetParity, {9}, {3}}, // no such parity: the one in use
    };
    RawClient client(loop, server->port());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        client.send(request(steps[i].command, steps[i].value));
        const auto answer = client.answerTo(steps[i].command);
        ASSERT_TRUE(answer.has_value()) << i;
        EXPECT_EQ(*answer, steps[i].answer) << i;
    }
}

TEST_F(ServerFixture, ModemStatePollIsAnswered) {
    RawClient client(loop, server->port());
    client.send(request(r::kNotifyModemstate, {}));
    std::optional<Bytes> answer;
    // The answer comes from the loop, which owns the simulated line.
    for (int i = 0; i < 50 && !answer; ++i) {
        loop.runFor(5ms);
        answer = client.answerTo(r::kNotifyModemstate, 5);
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->size(), 1u);
}

// The controller answers an RTS change with a CTS change; the server sends both in one
// message, so that a handshake cycle costs the client no extra wake-up.
TEST_F(ServerFixture, AnRtsChangeIsAcknowledgedTogetherWithTheCtsChangeItLedTo) {
    RawClient client(loop, server->port());
    client.send(request(r::kSetModemstateMask, {r::kModemCts}));
    ASSERT_TRUE(client.answerTo(r::kSetModemstateMask).has_value());
    ASSERT_TRUE(client.answerTo(r::kNotifyModemstate).has_value()); // CTS low at first
    for (const std::uint8_t control : {r::kControlRtsOn, r::kControlRtsOff}) {
        client.send(request(r::kSetControl, {control}));
        const auto got = client.readOnce();
        ASSERT_TRUE(got && !got->empty());
        const auto answers = client.feed(*got);
        ASSERT_EQ(answers.size(), 2u) << "RTS " << (control == r::kControlRtsOn ? "on" : "off");
        EXPECT_EQ(answers[0], (Bytes{r::kServerReply + r::kSetControl, control}));
        EXPECT_EQ(answers[1][0], r::kServerReply + r::kNotifyModemstate);
        EXPECT_EQ((answers[1][1] & r::kModemCts) != 0, control == r::kControlRtsOn);
    }
}

// One client at a time: a second one is told at once that the port is in use (the
// program's port reports it in those words), and the first keeps the line.
TEST_F(ServerFixture, ASecondClientIsToldAtOnceThatThePortIsInUse) {
    RawClient first(loop, server->port());
    first.send(request(r::kSetBaudrate, baud(0)));
    ASSERT_TRUE(first.answerTo(r::kSetBaudrate).has_value());

    Rfc2217Port second("rfc2217://second", {"127.0.0.1", server->port()}, loop);
    test::RecordingPortListener listener(second);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(second.open().ok());
    ASSERT_TRUE(loop.runUntil([&] { return !listener.failure.empty(); }, 2s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_NE(listener.failure.find("port in use"), std::string::npos) << listener.failure;
    EXPECT_FALSE(second.isOpen());

    first.send(request(r::kSetBaudrate, baud(9600)));
    const auto answer = first.answerTo(r::kSetBaudrate);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, baud(9600));
}

TEST_F(ServerFixture, AFloodOfDataIsBoundedAndALeavingClientFreesTheLine) {
    {
        RawClient flooder(loop, server->port());
        const Bytes block(64 * 1024, 0x11);
        std::atomic<bool> sent{false};
        std::thread sender([&] { // the loop reads meanwhile
            for (int i = 0; i < 16; ++i) flooder.send(block); // 1 MB, far beyond what the line takes
            sent = true;
        });
        loop.runUntil([&] { return sent.load(); }, 10s);
        sender.join();
        loop.runFor(200ms);
        EXPECT_GT(server->simulator().hostBytesInFlight(), 1000u);
        EXPECT_LE(server->simulator().hostBytesInFlight(), Rfc2217Server::kMaxReceiveBacklog);
    }
    // The next client finds the line free at once, not behind the last one's bytes
    // (4096 bytes at 2400 baud would take 19 s).
    ASSERT_TRUE(loop.runUntil([&] { return server->simulator().hostBytesInFlight() == 0; }, 2s));
    Rfc2217Port port("rfc2217://next", {"127.0.0.1", server->port()}, loop);
    ASSERT_TRUE(port.open().ok());
    ASSERT_TRUE(loop.runUntil([&] { return !port.connecting(); }, 3s));
    ASSERT_TRUE(port.isOpen());
    port.setRts(false);
    for (std::uint8_t poll : link_constants::kContactPoll) port.writeByte(poll);
    ASSERT_TRUE(loop.runUntil([&] { return port.bytesWaiting() >= 3; }, 2s));
    std::string answer;
    while (auto b = port.readByte()) answer.push_back(static_cast<char>(*b));
    EXPECT_EQ(answer.substr(0, 3), "VCT");
    port.close();
}

} // namespace
} // namespace ctl
