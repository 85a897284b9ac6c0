/*
 * Runs ports made from "sim:" names on a virtual scheduler, where events come out only while a
 * test runs it. Recorder is the listener: on each event it reads the port and keeps the bytes, the
 * CTS levels and the failure text. Tests set it before opening, so that nothing is missed, then
 * make port calls and run the scheduler to let the answers through.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/common/LinkConstants.h"
#include "core/link/VirtualScheduler.h"
#include "ports/PortFactory.h"
#include "ports/SimulatedPort.h"

namespace ctl {
namespace {

// inCall is raised by the test around its port calls. A port that called back from inside one of
// them would fail the assertion, since users rely on events not re-entering their own code.
struct Recorder : PortListener {
    explicit Recorder(Port& p) : port(p) {}
    void onDataAvailable() override {
        ASSERT_FALSE(inCall) << "event delivered from inside a port call";
        while (auto b = port.readByte()) bytes.push_back(*b);
    }
    void onCtsChanged() override {
        ASSERT_FALSE(inCall) << "event delivered from inside a port call";
        cts.push_back(port.cts());
    }
    void onPortFailed(const Error& error) override { failure = error.message; }
    Port& port;
    bool inCall = false;
    std::vector<std::uint8_t> bytes;
    std::vector<bool> cts;
    std::string failure;
};

std::unique_ptr<Port> make(const char* name, Scheduler& scheduler) {
    auto port = createPort(name, scheduler);
    EXPECT_TRUE(port.ok());
    return std::move(*port);
}

TEST(SimulatedPort, HandshakeThroughThePortWithEventsOnTheLoopOnly) {
    VirtualScheduler scheduler;
    auto port = make("sim:digi32u", scheduler);
    Recorder recorder(*port);
    port->setListener(&recorder);
    ASSERT_TRUE(port->open().ok());
    EXPECT_TRUE(port->rts());
    recorder.inCall = true;
    port->setRts(false);
    port->writeByte(link_constants::kContactPoll[0]);
    recorder.inCall = false;
    scheduler.runUntilIdle(100'000);
    EXPECT_EQ(recorder.bytes, (std::vector<std::uint8_t>{'V'}));

    // One identity cycle: RTS up, CTS up, command byte, answer, RTS down, CTS down.
    recorder.bytes.clear();
    recorder.inCall = true;
    port->setRts(true);
    recorder.inCall = false;
    // The command byte may go out only once CTS has answered RTS, so the test waits here before
    // writing.
    ASSERT_TRUE(scheduler.runUntil([&] { return port->cts(); }, 1'000'000));
    recorder.inCall = true;
    ASSERT_TRUE(port->setParity(Parity::Mark).ok());
    port->writeByte(0x02);
    recorder.inCall = false;
    ASSERT_TRUE(scheduler.runUntil([&] { return !recorder.bytes.empty(); }, 1'000'000));
    EXPECT_EQ(recorder.bytes.front(), 39);
    port->setRts(false);
    ASSERT_TRUE(scheduler.runUntil([&] { return !port->cts(); }, 1'000'000));
    // One cycle gives exactly one rise and one fall; a repeated level would make the list longer.
    EXPECT_EQ(recorder.cts, (std::vector<bool>{true, false}));
}

TEST(SimulatedPort, ADroppedLineFailsThePort) {
    VirtualScheduler scheduler;
    auto port = make("sim:5,drop-at=1", scheduler);
    Recorder recorder(*port);
    port->setListener(&recorder);
    ASSERT_TRUE(port->open().ok()); // RTS up: the controller would raise CTS for byte 1
    scheduler.runUntilIdle(1'000'000);
    // The drop takes the place of the rise in CTS, so the level stays low and the port closes
    // itself.
    EXPECT_FALSE(port->cts());
    EXPECT_FALSE(port->isOpen());
    EXPECT_NE(recorder.failure.find("Lost the line on sim:5"), std::string::npos) << recorder.failure;
}

TEST(SimulatedPort, DestroyedPortLeavesNoDanglingEvents) {
    VirtualScheduler scheduler;
    {
        // The inner scope destroys the port while its answer is still queued on the scheduler,
        // which lives on.
        auto port = make("sim:5", scheduler);
        Recorder recorder(*port);
        port->setListener(&recorder);
        ASSERT_TRUE(port->open().ok());
        port->setRts(false);
        port->writeByte(link_constants::kContactPoll[0]);
    }
    scheduler.runUntilIdle(1'000'000); // the answer's task finds the simulator gone
}

} // namespace
} // namespace ctl
