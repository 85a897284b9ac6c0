#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "core/common/LinkConstants.h"
#include "core/link/RealtimeLoop.h"
#include "support/ForwardingScheduler.h"
#include "ports/Rfc2217Port.h"
#include "ports/Rfc2217Protocol.h"
#include "ports/Rfc2217Server.h"
#include "ports/SocketPump.h"
#include "sim/ControllerCommands.h"
#include "sim/SimulatorName.h"
#include "support/FloodingPeer.h"
#include "support/RecordingPortListener.h"

namespace ctl {
namespace {

using namespace std::chrono_literals;
namespace r = rfc2217;

// The stream holds five events: the byte A, a doubled IAC that stands for one data byte 0xFF, a
// DO, a modem state answer and the byte B. The parser has to keep its state between calls, as no
// call brings more than one byte.
TEST(TelnetParser, SplitsDataNegotiationAndSubnegotiationAcrossPieces) {
    std::vector<std::uint8_t> stream = {'A', r::kIac, r::kIac, r::kIac, r::kDo, r::kOptionComPort};
    // The value is 0xFF on purpose: it equals IAC, so it travels doubled and must come out once,
    // without ending the subnegotiation early.
    r::appendSubnegotiation(stream, r::kServerReply + r::kNotifyModemstate, std::uint8_t{0xFF});
    stream.push_back('B');
    r::TelnetParser parser;
    std::vector<r::TelnetEvent> events;
    for (std::uint8_t b : stream) { // one byte at a time: the worst split
        parser.feed(std::span<const std::uint8_t>(&b, 1), [&](const r::TelnetEvent& e) { events.push_back(e); });
    }
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].byte, 'A');
    EXPECT_EQ(events[1].kind, r::TelnetEvent::Kind::Data);
    EXPECT_EQ(events[1].byte, 0xFF);
    EXPECT_EQ(events[2].kind, r::TelnetEvent::Kind::Negotiation);
    EXPECT_EQ(events[2].option, r::kOptionComPort);
    EXPECT_EQ(events[3].kind, r::TelnetEvent::Kind::Subnegotiation);
    // The payload starts with the command, here 100 + 7 = 107 for a server's modem state answer;
    // the option byte before it is not part of it.
    EXPECT_EQ(events[3].payload, (std::vector<std::uint8_t>{107, 0xFF}));
    EXPECT_EQ(events[4].byte, 'B');
}

TEST(TelnetParser, AnEndlessSubnegotiationKeepsBoundedMemory) {
    std::vector<std::uint8_t> stream = {r::kIac, r::kSb, r::kOptionComPort};
    stream.insert(stream.end(), 5000, 0x01);
    stream.insert(stream.end(), {r::kIac, r::kSe, 'X'});
    r::TelnetParser parser;
    std::vector<r::TelnetEvent> events;
    parser.feed(stream, [&](const r::TelnetEvent& e) { events.push_back(e); });
    ASSERT_EQ(events.size(), 2u);
    // Of the 5000 bytes those past the limit are dropped, but the parser still looks for the
    // closing IAC SE, so the X after it counts as data again.
    EXPECT_EQ(events[0].payload.size(), r::TelnetParser::kMaxSubnegotiation);
    EXPECT_EQ(events[1].byte, 'X');
}

// The real-time loop as a loop that cannot wait on sockets (as the GUI's): the port's
// network thread then goes on reading and posts what arrives.
class PostingOnlyLoop final : public ctl::testing::ForwardingScheduler {
public:
    using ForwardingScheduler::ForwardingScheduler;
};

// A simulated controller served on 127.0.0.1 and a client port connected to it, both on
// one real-time loop that the test drives.
struct Rfc2217Fixture : ::testing::Test {
    // Brings up the server, then the client, and returns once the port is open. A test that wants
    // the network thread to read has to set clientCannotWatch before this call.
    void start(const std::string& simulatorName) {
        auto setup = sim::parseSimulatorName(simulatorName);
        ASSERT_TRUE(setup.ok());
        server = std::make_unique<Rfc2217Server>(loop, *setup);
        // Port 0 lets the system choose a free port; server->port() then tells which.
        ASSERT_TRUE(server->listen({"127.0.0.1", 0}).ok());
        server->simulator().setTraceEnabled(true);
        const std::string name = "rfc2217://127.0.0.1:" + std::to_string(server->port());
        // The two loops are of different types, so the cast gives the conditional a common one.
        Scheduler& clientLoop = clientCannotWatch ? static_cast<Scheduler&>(postingOnly) : loop;
        port = std::make_unique<Rfc2217Port>(name, tcp::Endpoint{"127.0.0.1", server->port()}, clientLoop);
        // The recorder is attached before open() so that it also catches a failure during the
        // set-up.
        recorder = std::make_unique<test::RecordingPortListener>(*port);
        auto opened = port->open();
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        // connecting() turns false on success and on failure alike, hence the separate check of
        // isOpen().
        ASSERT_TRUE(waitFor([&] { return !port->connecting(); }));
        ASSERT_TRUE(port->isOpen()) << recorder->failure;
    }
    // The client leaves first and the loop then runs for a moment, so that the server can deal
    // with the departure before it is stopped. The null checks cover a start() that ended early.
    void TearDown() override {
        if (port) port->close();
        loop.runFor(20ms);
        if (server) server->stop();
    }
    // The limit holds for a single wait; a full cycle() makes up to three of them.
    bool waitFor(const std::function<bool()>& done) { return loop.runUntil(done, 3s); }

    // One handshake cycle; returns the answer when one is expected.
    std::optional<std::uint8_t> cycle(std::uint8_t byte, Parity parity, bool answer) {
        // Old bytes are dropped first so that front() below is this cycle's answer. An empty
        // result means that CTS did not rise, that no answer came, or that none was asked for.
        recorder->bytes.clear();
        port->setRts(true);
        if (!waitFor([&] { return port->cts(); })) return std::nullopt;
        EXPECT_TRUE(port->setParity(parity).ok());
        port->writeByte(byte);
        std::optional<std::uint8_t> result;
        if (answer && waitFor([&] { return !recorder->bytes.empty(); })) result = recorder->bytes.front();
        port->setRts(false);
        // Without this wait the next cycle could take the old high level of CTS for its own and
        // send too early.
        waitFor([&] { return !port->cts(); });
        return result;
    }

    // Members are destroyed in reverse order: the recorder goes before its port, and the loop
    // outlives the server and the port that run on it.
    RealtimeLoop loop;
    PostingOnlyLoop postingOnly{loop};
    bool clientCannotWatch = false;
    std::unique_ptr<Rfc2217Server> server;
    std::unique_ptr<Rfc2217Port> port;
    std::unique_ptr<test::RecordingPortListener> recorder;
};

struct ContactAndIdentity : Rfc2217Fixture, ::testing::WithParamInterface<bool> {};

// The client reads the socket on the loop where the loop can wait on it, and on its
// network thread where not: the same bytes either way.
TEST_P(ContactAndIdentity, OverTheNetwork) {
    clientCannotWatch = GetParam();
    start("digi32u,serial=0xFFFFFFFF");
    port->setRts(false);
    for (std::uint8_t poll : link_constants::kContactPoll) port->writeByte(poll);
    ASSERT_TRUE(waitFor([&] { return recorder->bytes.size() >= 3; }));
    EXPECT_EQ(std::string(recorder->bytes.begin(), recorder->bytes.end()), "VCT");

    std::vector<std::uint8_t> identity;
    recorder->ctsLevels.clear(); // open() raised RTS for a moment; count the cycles' edges only
    for (int i = 0; i < 16; ++i) {
        // The first byte of the request goes out with mark parity, the fifteen after it with space
        // parity; each cycle brings back one byte of the identity.
        auto answer = cycle(0x02, i == 0 ? Parity::Mark : Parity::Space, true);
        ASSERT_TRUE(answer.has_value()) << i;
        identity.push_back(*answer);
    }
    EXPECT_EQ(identity[0], 39);
    EXPECT_EQ(identity[1], 5);
    // Serial bytes 0xFF travel as IAC IAC and arrive as single bytes.
    EXPECT_EQ((std::vector<std::uint8_t>(identity.begin() + 12, identity.end())),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(recorder->ctsLevels.size(), 32u); // up and down for each of the 16 cycles
}

INSTANTIATE_TEST_SUITE_P(Rfc2217, ContactAndIdentity, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NetworkThreadReads" : "LoopReads"; });

TEST_F(Rfc2217Fixture, ParityChangeReachesTheLineBeforeTheNextDataByte) {
    start("digi32u");
    port->setRts(false);
    // Alternate the parity on every byte, 0xFF among them, with no pause in between.
    const std::vector<std::uint8_t> bytes = {0x10, 0xFF, 0x12, 0x13, 0xFF, 0x15};
    // Even positions use space and odd ones mark, so the 0xFF at 1 is sent with mark and the one
    // at 4 with space: the doubled byte is checked under both parities.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ASSERT_TRUE(port->setParity(i % 2 ? Parity::Mark : Parity::Space).ok());
        port->writeByte(bytes[i]);
    }
    const auto& trace = server->simulator().trace();
    // The trace is held by reference and grows while waitFor runs the loop; start() switched it on
    // before the client connected.
    ASSERT_TRUE(waitFor([&] { return trace.size() >= bytes.size(); }));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_EQ(trace[i].byte, bytes[i]) << i;
        EXPECT_EQ(trace[i].parity, i % 2 ? Parity::Mark : Parity::Space) << i;
    }
}

TEST_F(Rfc2217Fixture, BaudSwitchThroughTheServer) {
    start("kv8");
    cycle(0x0B, Parity::Mark, false);
    // The switch takes 1 + 16 + 1 = 18 cycles, all at the old rate. The guard bytes depend on
    // their index, which counts from 1.
    for (int i = 1; i <= 16; ++i) cycle(sim::guardByte(i, link_constants::kSeedBaudSwitch), Parity::Space, false);
    cycle(4, Parity::Space, false);
    EXPECT_EQ(server->simulator().controllerBaud(), 57600);
    // The client changes its rate only after the controller has changed; doing so earlier would
    // send the rest of the sequence at a rate the controller does not yet use. The answer to 0x02
    // then proves that both ends agree again.
    ASSERT_TRUE(port->setBaud(57600).ok());
    auto answer = cycle(0x02, Parity::Mark, true);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, 0); // basic layout: type high byte
}

TEST_F(Rfc2217Fixture, DroppedConnectionFailsThePort) {
    start("digi32u,drop-at=1");
    port->setRts(true); // the controller would raise CTS for byte 1: the line drops instead
    ASSERT_TRUE(waitFor([&] { return !recorder->failure.empty(); }));
    EXPECT_NE(recorder->failure.find("closed the connection"), std::string::npos) << recorder->failure;
    EXPECT_FALSE(port->isOpen());
}

TEST_F(Rfc2217Fixture, ClientLeavingBringsTheControllerBackToContact) {
    start("kv8");
    cycle(0x02, Parity::Mark, true);
    EXPECT_TRUE(server->simulator().contacted());
    // The server learns of the departure later, while the loop runs. TearDown closes the port a
    // second time, so close() has to accept a port that is already closed.
    port->close();
    ASSERT_TRUE(waitFor([&] { return !server->simulator().contacted(); }));
}

// A hand-driven server: accepts one client, answers the set-up, records the data bytes
// it receives and acknowledges parity changes only when told to.
struct ManualServer {
    ManualServer() {
        auto listening = tcp::listenOn({"127.0.0.1", 0});
        EXPECT_TRUE(listening.ok());
        if (listening) listenSocket = *listening;
        port = tcp::localPort(listenSocket);
        thread = std::thread([this] {
            if (!pump.waitReadable(listenSocket)) return;
            std::string peer;
            pump.attach(tcp::acceptConnection(listenSocket, peer));
            r::TelnetParser parser;
            pump.run([&](std::span<const std::uint8_t> bytes) {
                parser.feed(bytes, [&](const r::TelnetEvent& e) {
                    std::lock_guard lock(mutex);
                    if (e.kind == r::TelnetEvent::Kind::Data) data.push_back(e.byte);
                    if (e.kind == r::TelnetEvent::Kind::Negotiation && e.option == r::kOptionComPort) {
                        const std::vector<std::uint8_t> accept = {r::kIac, r::kDo, r::kOptionComPort};
                        pump.send(accept);
                    }
                    if (e.kind == r::TelnetEvent::Kind::Subnegotiation && e.payload.size() == 2 &&
                        e.payload[0] == r::kSetParity) {
                        parityRequests.push_back(e.payload[1]);
                        if (parityRequests.size() == 1) acknowledgeParity(e.payload[1]); // set-up
                    }
                });
            });
        });
    }
    ~ManualServer() {
        pump.stop();
        thread.join();
        tcp::closeSocket(listenSocket);
    }
    void acknowledgeParity(std::uint8_t value) {
        std::vector<std::uint8_t> ack;
        r::appendSubnegotiation(ack, r::kServerReply + r::kSetParity, value);
        pump.send(ack);
    }
    std::vector<std::uint8_t> received() {
        std::lock_guard lock(mutex);
        return data;
    }
    void notifyCts(bool level) {
        std::vector<std::uint8_t> notify;
        r::appendSubnegotiation(notify, r::kServerReply + r::kNotifyModemstate,
                                static_cast<std::uint8_t>((level ? r::kModemCts : 0) | r::kModemDeltaCts));
        pump.send(notify);
    }
    tcp::SocketHandle listenSocket = tcp::kNoSocket;
    int port = 0;
    tcp::SocketPump pump;
    std::thread thread;
    std::mutex mutex;
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> parityRequests;
};

TEST(Rfc2217Port, HoldsDataBackUntilTheParityChangeIsAcknowledged) {
    RealtimeLoop loop;
    ManualServer server;
    Rfc2217Port port("rfc2217://test", {"127.0.0.1", server.port}, loop);
    auto opened = port.open();
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    port.writeByte(0x41); // same parity: goes at once
    ASSERT_TRUE(port.setParity(Parity::Mark).ok());
    // Both bytes come after the change, so they wait for its acknowledgement. The 0xFF also checks
    // that a held byte is still doubled on its way out, as the server receives it once.
    port.writeByte(0x42);
    port.writeByte(0xFF);
    loop.runFor(50ms);
    EXPECT_EQ(server.received(), (std::vector<std::uint8_t>{0x41}));
    {
        // The lock ends with this block, because received() below takes the same mutex. The two
        // requests are the set-up's and the change to mark.
        std::lock_guard lock(server.mutex);
        ASSERT_EQ(server.parityRequests.size(), 2u);
        EXPECT_EQ(server.parityRequests[1], r::kParityMark);
        server.acknowledgeParity(r::kParityMark);
    }
    // Waits at most 200 times 10 ms, so 2 s, and stops as soon as the third byte is in.
    for (int i = 0; i < 200 && server.received().size() < 3; ++i) loop.runFor(10ms);
    EXPECT_EQ(server.received(), (std::vector<std::uint8_t>{0x41, 0x42, 0xFF}));
    port.close();
}

// A server that withholds the acknowledgement of a parity change and toggles CTS: no
// change reaches the listener while the byte and RTS change behind the parity change
// wait, so a transfer cannot move on past a byte that never left; what is held back
// shows in unsentBytes(), which a transfer checks before it calls itself ready.
TEST(Rfc2217Port, ACtsStormWhileAParityChangeWaitsMovesNothingOn) {
    RealtimeLoop loop;
    ManualServer server;
    Rfc2217Port port("rfc2217://test", {"127.0.0.1", server.port}, loop);
    test::RecordingPortListener recorder(port);
    ASSERT_TRUE(port.open().ok());
    ASSERT_TRUE(loop.runUntil([&] { return !port.connecting(); }, 3s));
    server.notifyCts(true);
    ASSERT_TRUE(loop.runUntil([&] { return recorder.ctsLevels.size() == 1; }, 2s));
    EXPECT_EQ(port.unsentBytes(), 0u);

    ASSERT_TRUE(port.setParity(Parity::Mark).ok()); // the send handler of a cycle
    port.writeByte(0x42);
    port.setRts(false);
    EXPECT_GT(port.unsentBytes(), 0u);
    for (int i = 0; i < 20; ++i) server.notifyCts(i % 2 == 1);
    loop.runFor(100ms);
    EXPECT_EQ(recorder.ctsLevels, std::vector<bool>{true});
    EXPECT_TRUE(server.received().empty());
    EXPECT_GT(port.unsentBytes(), 0u);

    // Acknowledged: the byte leaves, and the controller's next change counts again.
    server.acknowledgeParity(r::kParityMark);
    ASSERT_TRUE(loop.runUntil([&] { return server.received().size() == 1; }, 2s));
    EXPECT_EQ(port.unsentBytes(), 0u);
    server.notifyCts(false);
    ASSERT_TRUE(loop.runUntil([&] { return recorder.ctsLevels.size() == 2; }, 2s));
    EXPECT_EQ(recorder.ctsLevels, (std::vector<bool>{true, false}));
    EXPECT_TRUE(recorder.failure.empty()) << recorder.failure;
    port.close();
}

TEST(Rfc2217Port, MissingParityAcknowledgementFailsThePort) {
    RealtimeLoop loop;
    ManualServer server;
    Rfc2217Port port("rfc2217://test", {"127.0.0.1", server.port}, loop);
    test::RecordingPortListener recorder(port);
    // In milliseconds. The set-up's parity request is acknowledged, so it is the later change to
    // mark that runs into this limit.
    port.setAnswerTimeout(200);
    ASSERT_TRUE(port.open().ok());
    ASSERT_TRUE(port.setParity(Parity::Mark).ok());
    port.writeByte(0x42);
    ASSERT_TRUE(loop.runUntil([&] { return !recorder.failure.empty(); }, 5s));
    EXPECT_NE(recorder.failure.find("did not acknowledge a parity change"), std::string::npos);
    // The held 0x42 must be dropped with the failure, not sent with the old parity.
    EXPECT_TRUE(server.received().empty());
}

TEST(Rfc2217Port, RefusedConnectionIsAClearError) {
    RealtimeLoop loop;
    // Find a free port, then make sure nobody listens on it.
    int freePort = 0;
    {
        auto fd = tcp::listenOn({"127.0.0.1", 0});
        ASSERT_TRUE(fd.ok());
        freePort = tcp::localPort(*fd);
        tcp::SocketHandle socket = *fd;
        tcp::closeSocket(socket);
    }
    Rfc2217Port port("rfc2217://127.0.0.1:" + std::to_string(freePort), {"127.0.0.1", freePort}, loop);
    test::RecordingPortListener recorder(port);
    ASSERT_TRUE(port.open().ok()); // the connection is made in the background
    ASSERT_TRUE(loop.runUntil([&] { return !recorder.failure.empty(); }, 5s));
    EXPECT_NE(recorder.failure.find("connection refused"), std::string::npos) << recorder.failure;
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.connecting());
}

TEST(Rfc2217Port, ServerWithoutComPortOptionIsRefused) {
    RealtimeLoop loop;
    auto fd = tcp::listenOn({"127.0.0.1", 0});
    ASSERT_TRUE(fd.ok());
    const int listenPort = tcp::localPort(*fd);
    // A plain Telnet server that declines COM-PORT-OPTION.
    std::thread plain([listenSocket = *fd] {
        std::string peer;
        tcp::SocketHandle client = tcp::acceptConnection(listenSocket, peer);
        const std::vector<std::uint8_t> refuse = {r::kIac, r::kDont, r::kOptionComPort};
        tcp::sendAll(client, refuse);
        std::uint8_t sink[256];
        // Reads on until the client hangs up. Closing with unread bytes could reset the connection
        // and lose the refusal before the client has seen it.
        while (tcp::receiveBytes(client, sink) > 0) {}
        tcp::closeSocket(client);
    });
    Rfc2217Port port("rfc2217://127.0.0.1:" + std::to_string(listenPort), {"127.0.0.1", listenPort}, loop);
    test::RecordingPortListener recorder(port);
    ASSERT_TRUE(port.open().ok());
    ASSERT_TRUE(loop.runUntil([&] { return !recorder.failure.empty(); }, 5s));
    EXPECT_NE(recorder.failure.find("COM-PORT-OPTION"), std::string::npos) << recorder.failure;
    // The failed port drops its connection, which ends the thread's read loop. The thread is
    // joined before the listening socket is closed.
    plain.join();
    tcp::SocketHandle listenSocket = *fd;
    tcp::closeSocket(listenSocket);
}

TEST(Rfc2217Port, AFloodingPeerThatNeverReadsNeitherStallsTheLoopNorGrowsIt) {
    test::FloodingPeer peer;
    RealtimeLoop loop;
    Rfc2217Port port("rfc2217://flood", {"127.0.0.1", peer.port()}, loop);
    test::RecordingPortListener recorder(port);
    ASSERT_TRUE(port.open().ok());
    ASSERT_TRUE(loop.runUntil([&] { return !port.connecting(); }, 5s));
    ASSERT_TRUE(port.isOpen()) << recorder.failure;
    // Every write returns at once; once the peer's buffers and the send queue are
    // full the port fails instead of blocking or queueing without end.
    for (int chunk = 0; chunk < 2000 && recorder.failure.empty(); ++chunk) {
        // At most 2000 times 500 bytes, so 1,000,000, are written. isOpen() is asked before each
        // byte because a write may be the one that fails the port.
        for (int i = 0; i < 500 && port.isOpen(); ++i) port.writeByte(0x55);
        loop.runFor(1ms);
        // The peer sends all the while and nobody takes the bytes out, so this checks the limit of
        // the receive side after every pass.
        EXPECT_LE(port.bytesWaiting(), Rfc2217Port::kMaxReceivedBytes);
    }
    EXPECT_NE(recorder.failure.find("does not read what is sent to it"), std::string::npos) << recorder.failure;
    EXPECT_GT(peer.bytesFlooded(), 0u);
    EXPECT_FALSE(port.isOpen());
}

TEST(Rfc2217Port, ClosesAtOnceWhilePeerIsSilent) {
    // The peer accepts the connection, but never answers the set-up.
    auto fd = tcp::listenOn({"127.0.0.1", 0});
    ASSERT_TRUE(fd.ok());
    tcp::SocketHandle listenFd = *fd;
    RealtimeLoop loop;
    Rfc2217Port port("rfc2217://silent", {"127.0.0.1", tcp::localPort(listenFd)}, loop);
    test::RecordingPortListener recorder(port);
    ASSERT_TRUE(port.open().ok());
    std::string peer;
    // Blocks until the port's background connection arrives, so from here on the client waits for
    // a set-up answer and no longer for the connection.
    tcp::SocketHandle accepted = tcp::acceptConnection(listenFd, peer);
    ASSERT_NE(accepted, tcp::kNoSocket);
    loop.runFor(50ms);
    EXPECT_TRUE(port.connecting());
    // Must not wait for the peer: the network thread waits in its receive.
    auto closing = std::async(std::launch::async, [&] { port.close(); });
    ASSERT_EQ(closing.wait_for(10s), std::future_status::ready) << "close() hangs";
    tcp::closeSocket(accepted);
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.connecting());
    // Gives a failure that was posted during the close the chance to arrive before the recorder is
    // checked.
    loop.runFor(10ms);
    EXPECT_TRUE(recorder.failure.empty()) << recorder.failure; // a close is no failure
    tcp::closeSocket(listenFd);
}

TEST(Rfc2217Port, SilentSetUpTimesOutWithAClearError) {
    // Nobody accepts here: the system completes the connection for a listening socket by itself,
    // so connecting works and only the answer to the set-up is missing.
    auto fd = tcp::listenOn({"127.0.0.1", 0});
    ASSERT_TRUE(fd.ok());
    tcp::SocketHandle listenFd = *fd;
    RealtimeLoop loop;
    Rfc2217Port port("rfc2217://silent", {"127.0.0.1", tcp::localPort(listenFd)}, loop);
    test::RecordingPortListener recorder(port);
    port.setAnswerTimeout(100);
    ASSERT_TRUE(port.open().ok());
    ASSERT_TRUE(loop.runUntil([&] { return !recorder.failure.empty(); }, 5s));
    EXPECT_NE(recorder.failure.find("did not answer the RFC 2217 set-up within 100 ms"), std::string::npos)
        << recorder.failure;
    tcp::closeSocket(listenFd);
}

} // namespace
} // namespace ctl
