#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

#include "core/common/LinkConstants.h"
#include "core/link/RealtimeLoop.h"
#include "ports/Rfc2217Port.h"
#include "ports/Rfc2217Protocol.h"
#include "ports/Rfc2217Server.h"
#include "sim/SimulatorName.h"

namespace ctl {
namespace {

using namespace std::chrono_literals;
namespace r = rfc2217;
using Bytes = std::vector<std::uint8_t>;

// A bare Telnet client on the server, for requests the program's own port never sends.
class RawClient {
public:
    explicit RawClient(int port) {
        auto fd = tcp::connectTo({"127.0.0.1", port}, 1000);
        EXPECT_TRUE(fd.ok());
        if (fd) fd_ = *fd;
    }
    ~RawClient() { tcp::closeSocket(fd_); }
    void send(const Bytes& bytes) { tcp::sendAll(fd_, bytes); }

    // The value of the server's next answer to `command`, waiting at most `waitMs`
    // for each piece of the stream.
    std::optional<Bytes> answerTo(std::uint8_t command, int waitMs = 2000) {
        const std::uint8_t expected = r::kServerReply + command;
        std::uint8_t buffer[512];
        for (;;) {
            for (auto it = answers_.begin(); it != answers_.end(); ++it) {
                if (it->front() == expected) {
                    Bytes value(it->begin() + 1, it->end());
                    answers_.erase(it);
                    return value;
                }
            }
            tcp::SocketWait wait{fd_, tcp::SocketWait::kReadable};
            if (tcp::waitForSockets(std::span(&wait, 1), waitMs) <= 0) return std::nullopt;
            const tcp::IoCount n = tcp::receiveBytes(fd_, buffer);
            if (n <= 0) return std::nullopt;
            parser_.feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)),
                         [&](const r::TelnetEvent& e) {
                if (e.kind == r::TelnetEvent::Kind::Subnegotiation && !e.payload.empty()) answers_.push_back(e.payload);
            });
        }
    }

private:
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
    RawClient client(server->port());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        client.send(request(steps[i].command, steps[i].value));
        const auto answer = client.answerTo(steps[i].command);
        ASSERT_TRUE(answer.has_value()) << i;
        EXPECT_EQ(*answer, steps[i].answer) << i;
    }
}

TEST_F(ServerFixture, ModemStatePollIsAnswered) {
    RawClient client(server->port());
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

TEST_F(ServerFixture, AFloodOfDataIsBoundedAndALeavingClientFreesTheLine) {
    {
        RawClient flooder(server->port());
        const Bytes block(64 * 1024, 0x11);
        for (int i = 0; i < 16; ++i) flooder.send(block); // 1 MB, far beyond what the line takes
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
