// What the port wrapper records, on a port that applies settings at once and on one
// whose far end confirms them (RFC 2217), where what waits behind a parity change is
// recorded when it leaves and what never left is marked unsent.
#include <gtest/gtest.h>

#include "core/link/FakeLine.h"
#include "core/trace/LineTrace.h"
#include "core/trace/TracingPort.h"

namespace ctl::test {
namespace {

// A port whose far end confirms settings only when the test says so: it keeps the listener it is
// given, and the test calls that listener at the virtual time it wants.
class ConfirmingPort : public FakePort {
public:
    using FakePort::FakePort;
    bool confirmsSettings() const override { return true; }
    void setSettingsListener(PortSettingsListener* listener) override { settings = listener; }
    PortSettingsListener* settings = nullptr;
};

struct Rig {
    explicit Rig(bool confirming) {
        trace = LineTrace::lastEventsInMemory(scheduler, {}, 1000);
        // The trace must exist by now, since the wrapper is built on a reference to it. `inner` is
        // taken before the fake moves into the wrapper and is a ConfirmingPort only when
        // `confirming` is true.
        auto fake = confirming ? std::make_unique<ConfirmingPort>(scheduler) : std::make_unique<FakePort>(scheduler);
        fake->ctsFollowsRts = false;
        inner = fake.get();
        port = std::make_unique<TracingPort>(std::move(fake), *trace);
    }
    // Takes an absolute time, not a step: at(340) after at(100) advances by 240. Times must not go
    // backwards.
    void at(Micros t) { scheduler.advanceBy(t - scheduler.now()); }
    // The events after the open, as "kind:detail@t".
    std::vector<std::string> events() const {
        // Byte 0x0F with Mark at 2400 baud, recorded at 100, reads "tx:15m2400@100". A setting
        // confirmed later also shows when it was requested, as in "parity:mark/asked100@340"; a
        // negative `requested` adds nothing.
        std::vector<std::string> out;
        for (const TraceEvent& e : trace->keptEvents()) {
            std::string text = traceKindName(e.kind);
            if (e.kind == TraceKind::Open) continue;
            if (e.kind == TraceKind::Tx) text += ":" + std::to_string(e.byte) + (e.parity == Parity::Mark ? "m" : "s") + std::to_string(e.value);
            if (e.kind == TraceKind::Rts) text += ":" + std::to_string(e.level);
            if (e.kind == TraceKind::Parity) text += e.parity == Parity::Mark ? ":mark" : ":space";
            if (e.kind == TraceKind::Baud) text += ":" + std::to_string(e.value);
            if (e.requested >= 0) text += "/asked" + std::to_string(e.requested);
            if (e.unsent) text += "/unsent";
            out.push_back(text + "@" + std::to_string(e.t));
        }
        return out;
    }
    VirtualScheduler scheduler;
    std::unique_ptr<LineTrace> trace;
    FakePort* inner = nullptr;
    std::unique_ptr<TracingPort> port;
};

TEST(TracingPort, SettingsOfAPlainPortAreRecordedAtOnce) {
    Rig rig(false);
    ASSERT_TRUE(rig.port->open().ok());
    rig.at(100);
    ASSERT_TRUE(rig.port->setParity(Parity::Mark).ok());
    // Each byte is recorded with the parity and baud in force when it is written: this one has
    // 2400, the one after setBaud() 9600.
    rig.port->writeByte(0x0F);
    rig.port->setRts(false);
    ASSERT_TRUE(rig.port->setBaud(9600).ok());
    rig.port->writeByte(0x01);
    rig.port->setRts(false); // no change: no event
    EXPECT_EQ(rig.events(), (std::vector<std::string>{"parity:mark@100", "tx:15m2400@100", "rts:0@100",
                                                      "baud:9600@100", "tx:1m9600@100"}));
}

TEST(TracingPort, ConfirmedSettingsAreRecordedWhenConfirmedWithWhatWaitedBehindThem) {
    Rig rig(true);
    ConfirmingPort& inner = static_cast<ConfirmingPort&>(*rig.inner);
    ASSERT_TRUE(rig.port->open().ok());
    rig.port->setRts(false);
    rig.at(100);
    ASSERT_TRUE(rig.port->setParity(Parity::Mark).ok());
    rig.port->setRts(true); // held behind the parity change, as the port holds it
    rig.port->writeByte(0x0F);
    rig.at(340);
    // Releases what waited since 100. The parity change comes first, then RTS and the byte in the
    // order they were called, all stamped 340, the time they left.
    inner.settings->onParityConfirmed();
    rig.at(400);
    ASSERT_TRUE(rig.port->setBaud(9600).ok()); // a baud change holds nothing back
    // Recorded at 400 without waiting, and already with 9600, although the baud event itself
    // follows only at 450.
    rig.port->writeByte(0x01);
    rig.at(450);
    inner.settings->onBaudConfirmed();
    EXPECT_EQ(rig.events(), (std::vector<std::string>{"rts:0@0", "parity:mark/asked100@340", "rts:1@340",
                                                      "tx:15m2400@340", "tx:1m9600@400", "baud:9600/asked400@450"}));
}

TEST(TracingPort, WhatThePortStillHeldAtTheCloseIsMarkedUnsent) {
    Rig rig(true);
    ASSERT_TRUE(rig.port->open().ok());
    rig.at(100);
    ASSERT_TRUE(rig.port->setParity(Parity::Mark).ok());
    rig.port->writeByte(0x13);
    rig.at(3100);
    // No confirmation ever came, so closing flushes the parity change and the byte behind it as
    // unsent, stamped with the close time 3100 and placed ahead of the close event. The byte
    // (0x13, 19) still shows the Mark it was waiting for.
    rig.port->close();
    EXPECT_EQ(rig.events(), (std::vector<std::string>{"parity:mark/asked100/unsent@3100", "tx:19m2400/unsent@3100",
                                                      "close@3100"}));
}

} // namespace
} // namespace ctl::test
