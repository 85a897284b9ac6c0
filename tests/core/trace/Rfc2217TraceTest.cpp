// A trace from each end of an RFC 2217 link: the program's (TracingPort on the client
// port) and the controller's (the simulator's server). Every byte the program sent is
// what the server passed to the controller, with the same ninth bit, and every answer
// came back; parity changes carry the time they were asked for and acknowledged.
#include <gtest/gtest.h>

#include <thread>

#include "core/common/Language.h"
#include "core/link/Connection.h"
#include "core/link/FakeLine.h"
#include "core/link/RealtimeLoop.h"
#include "core/trace/LineTrace.h"
#include "core/trace/TracingPort.h"
#include "ports/PortFactory.h"
#include "ports/Rfc2217Server.h"
#include "sim/SimulatorName.h"

namespace ctl {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::pair<std::uint8_t, Parity>>;

Bytes bytesOf(const LineTrace& trace, TraceKind kind) {
    Bytes bytes;
    for (const TraceEvent& e : trace.keptEvents()) {
        if (e.kind == kind && !e.unsent) bytes.emplace_back(e.byte, e.parity);
    }
    return bytes;
}

TEST(Rfc2217Trace, BothEndsRecordTheSameBytesWithTheSameNinthBits) {
    setCurrentLanguage(Language::English);
    RealtimeLoop serverLoop;
    TraceHeader serverHeader;
    serverHeader.side = "controller";
    auto serverTrace = LineTrace::lastEventsInMemory(serverLoop, serverHeader, 1'000'000);
    Rfc2217Server server(serverLoop, *sim::parseSimulatorName("digi32u,wire=fast"));
    server.setTrace(serverTrace.get());
    ASSERT_TRUE(server.listen({"127.0.0.1", 0}).ok());
    std::thread serving([&] { serverLoop.run(); });

    RealtimeLoop loop;
    auto trace = LineTrace::lastEventsInMemory(loop, {}, 1'000'000);
    auto created = createPort("rfc2217://127.0.0.1:" + std::to_string(server.port()), loop);
    ASSERT_TRUE(created.ok());
    TracingPort port(std::move(*created), *trace);
    {
        SerialLink link(loop, &port);
        link.trace().attach(trace.get());
        test::RecordingMainView mainView;
        test::RecordingContactView contactView;
        Connection connection(link, mainView);
        std::optional<bool> identified;
        connection.setIdentifiedHandler([&](const Result<void>& r) { identified = r.ok(); });
        ASSERT_TRUE(connection.startContact(contactView).ok());
        loop.runUntil([&] { return identified.has_value(); }, 20s);
        ASSERT_TRUE(identified.value_or(false));
        bool closed = false;
        connection.disconnect([&] { closed = true; });
        loop.runUntil([&] { return closed; }, 10s);
        ASSERT_TRUE(closed);
    }
    loop.runFor(50ms);
    serverLoop.post([&] {
        server.stop();
        server.setTrace(nullptr);
        serverLoop.quit();
    });
    serving.join();

    const Bytes sent = bytesOf(*trace, TraceKind::Tx);
    EXPECT_GT(sent.size(), 150u); // polls, 128 + 7 identity clocks, 18 disconnect bytes
    EXPECT_EQ(bytesOf(*serverTrace, TraceKind::Rx), sent);
    EXPECT_EQ(bytesOf(*serverTrace, TraceKind::Tx).size(), bytesOf(*trace, TraceKind::Rx).size());
    int parityChanges = 0;
    for (const TraceEvent& e : trace->keptEvents()) {
        if (e.kind != TraceKind::Parity) continue;
        ++parityChanges;
        EXPECT_GE(e.requested, 0);
        EXPECT_GE(e.t, e.requested);
        EXPECT_FALSE(e.unsent);
    }
    EXPECT_GE(parityChanges, 4); // mark at the contact, and back and forth in each phase
    EXPECT_EQ(serverTrace->header().side, "controller");
    ASSERT_FALSE(serverTrace->keptEvents().empty());
    EXPECT_EQ(serverTrace->keptEvents().front().kind, TraceKind::Open);
}

} // namespace
} // namespace ctl
