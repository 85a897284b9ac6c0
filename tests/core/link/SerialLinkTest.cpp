/*
 * Checks the serial link on a fake port whose time comes from a virtual scheduler, so no hardware
 * or real waiting is involved. Constants and flag names are pinned first, since the later tests
 * build their expected bytes and call strings from them. The dispatch tests set flags, then inject
 * a byte or drive CTS, and compare the list of recorded handler calls with the expected order. The
 * command tests let the scheduler run the baud switch and the loader restart to the end and
 * compare the bytes sent. The link has to be open and its CTS trigger registered before a CTS
 * change reaches a handler.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/common/LinkConstants.h"
#include "core/link/SerialLink.h"
#include "core/link/FakeLine.h"

namespace ctl {
namespace {

using test::FakePort;
using test::SentByte;
namespace lc = link_constants;

// Guard bytes count from 1 and are the table entry plus the seed, kept to one byte: the fourth is
// C3 + 44 = 107, which leaves 07. The expected list counts from 0, hence the i - 1.
TEST(LinkConstantsUse, GuardBytesAndBaudCodes) {
    const std::vector<std::uint8_t> expected = {0x9E, 0xE9, 0x80, 0x07, 0xAD, 0xDA, 0x53, 0x34,
                                                0x62, 0x25, 0x71, 0x16, 0x8F, 0xF8, 0xBC, 0xCB};
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(GuardByte(i, lc::kSeedBaudSwitch), expected[i - 1]) << i;
    // Rates without a code of their own, here 4800 and 0, share code 0 with 2400. Code 0 on the
    // line therefore cannot tell an unknown rate from a wanted 2400.
    const std::vector<std::pair<int, int>> codes = {{2400, 0},  {9600, 1},   {19200, 2}, {38400, 3},
                                                    {57600, 4}, {115200, 5}, {4800, 0},  {0, 0}};
    for (auto [rate, code] : codes) EXPECT_EQ(BaudCode(rate), code) << rate;
}

// The values every controller, file and the simulator share, typed from the table of
// link constants (the simulator uses the same header, so only this catches a change).
TEST(LinkConstantsUse, GuardTableSeedsAndContactBytesAreTheFixedValues) {
    const std::array<std::uint8_t, 16> guardTable = {0x5A, 0xA5, 0x3C, 0xC3, 0x69, 0x96, 0x0F, 0xF0,
                                                     0x1E, 0xE1, 0x2D, 0xD2, 0x4B, 0xB4, 0x78, 0x87};
    EXPECT_EQ(lc::kGuardTable, guardTable);
    // The file signature has to hold the same 16 bytes as the guard table, so a change to either
    // one fails here.
    EXPECT_EQ(lc::kFileSignature, guardTable);
    const std::pair<std::uint8_t, std::uint8_t> seeds[] = {
        {lc::kSeedStream05, 0x11},     {lc::kSeedUnitFirmwareStep3, 0x22}, {lc::kSeedEepromWrite, 0x33},
        {lc::kSeedBaudSwitch, 0x44},   {lc::kSeedUnitFirmwareSection2, 0x55}, {lc::kSeedSectorWrite, 0x66},
        {lc::kSeedDisconnect, 0x77},   {lc::kSeedBootEnter, 0x88},        {lc::kSeedAlphabeticalSort, 0x99},
    };
    for (const auto& [seed, expected] : seeds) EXPECT_EQ(seed, expected);
    EXPECT_EQ(GuardByte(16, 0x99), 0x20); // 87 + 99, taken as a byte
    EXPECT_EQ(lc::kContactPoll, (std::array<std::uint8_t, 3>{0x55, 0x3C, 0xC3}));
    EXPECT_EQ(lc::kAnswerFirmware, (std::array<std::uint8_t, 3>{0x56, 0x43, 0x54}));
    EXPECT_EQ(lc::kAnswerLoader, (std::array<std::uint8_t, 3>{0x4C, 0x44, 0x52}));
}

// The set drops duplicates, so its size equals the flag count only if no two flags share a name.
// That matters to the tests below, which tell handlers apart by these names alone.
TEST(OpFlags, EveryFlagHasItsOwnName) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < kOpFlagCount; ++i) {
        const char* name = opFlagName(static_cast<OpFlag>(i));
        // ASSERT rather than EXPECT: building a std::string from a null name on the next step
        // would be undefined behaviour, so the test has to stop here.
        ASSERT_NE(name, nullptr) << i;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), kOpFlagCount);
    // A fixed count makes adding or removing a flag a deliberate step: whoever does it has to come
    // here and can look at the group orders below as well.
    EXPECT_EQ(kOpFlagCount, 51u);
    EXPECT_STREQ(opFlagName(OpFlag::opUpgrQz1Data), "opUpgrQz1Data");
}

// A link on a fake port, open, with the CTS notification registered, as after contact.
class LinkFixture : public ::testing::Test {
protected:
    LinkFixture() : port(scheduler), link(scheduler, &port) {
        // With CTS cut loose from RTS, the link's own RTS changes cause no CTS edges. The edges in
        // these tests come from driveCts(), which keeps the recorded calls exact.
        port.ctsFollowsRts = false;
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(link.LinkOpen().ok());
        link.LinkDropRts();
        link.LinkRegisterCtsTrigger();
    }
    // Records each handler call as "flag:send|after|byte".
    void record(OpFlag flag, std::function<void()> extraAfter = {}) {
        // The handlers keep their own copy of the name. A received byte is noted as "name:byte7",
        // a CTS rise as "name:send" and a CTS fall as "name:after".
        const std::string name = opFlagName(flag);
        link.setHandlers(flag, {[this, name](std::uint8_t b) { calls.push_back(name + ":byte" + std::to_string(b)); },
                                [this, name] { calls.push_back(name + ":send"); },
                                [this, name, extraAfter] {
                                    // The call is noted before extraAfter runs, so when that
                                    // changes flags and a further handler follows, the list still
                                    // shows the true order.
                                    calls.push_back(name + ":after");
                                    if (extraAfter) extraAfter();
                                }});
    }

    // Sets the flags together without clearing them. A test that goes through several groups has
    // to clear each group's flags itself before it sets the next.
    void recordAndSet(const std::vector<OpFlag>& flags) {
        for (OpFlag f : flags) {
            record(f);
            link.setOp(f, true);
        }
    }

    VirtualScheduler scheduler;
    FakePort port;
    SerialLink link;
    std::vector<std::string> calls;
};

// Handlers are registered here but their flags stay clear: a handler alone is not enough to be
// called, the flag decides.
TEST_F(LinkFixture, CtsChangeWithNoFlagSetReachesNoHandler) {
    for (std::size_t i = 0; i < kOpFlagCount; ++i) {
        if (static_cast<OpFlag>(i) != OpFlag::opBaudSwitch && static_cast<OpFlag>(i) != OpFlag::opBootEnter)
            record(static_cast<OpFlag>(i));
    }
    port.driveCts(true);
    port.driveCts(false);
    port.inject(0x41);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(link.gCtsTrigger); // still registered for the next change
    EXPECT_EQ(port.bytesWaiting(), 0u); // the byte was taken, and reached no handler
}

// The dispatcher looks at the opLetoltes5 flag after group A has run, not at a copy taken when the
// notification began. One CTS fall thus gives two calls; with a copy, opLetoltes5 would have to
// wait for another edge.
TEST_F(LinkFixture, AfterHandlerOfGroupASettingOpLetoltes5RunsItInTheSameNotification) {
    record(OpFlag::opLetoltes1, [this] {
        link.setOp(OpFlag::opLetoltes1, false);
        link.setOp(OpFlag::opLetoltes5, true);
    });
    record(OpFlag::opLetoltes5);
    record(OpFlag::opLetoltes6);
    link.setOp(OpFlag::opLetoltes1, true);
    port.driveCts(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"opLetoltes1:after", "opLetoltes5:after"}));
}

// Six flags are set but four handlers run. opLetoltes5 and opLetoltes6 are served beside groups A
// and C and do not compete with them or with each other, and the calls come in the order A, 5, 6,
// C.
TEST_F(LinkFixture, ModemGroupsServeTheirFirstSetFlagOnly) {
    for (OpFlag f : {OpFlag::opIdentRead, OpFlag::opLetoltes3, OpFlag::opLetoltes5, OpFlag::opLetoltes6,
                     OpFlag::opUpgrQz1Data, OpFlag::opDisconnect}) {
        record(f);
        link.setOp(f, true);
    }
    port.driveCts(true);
    // opLetoltes3 loses to opIdentRead in group A; opDisconnect to opUpgrQz1Data in group C.
    EXPECT_EQ(calls, (std::vector<std::string>{"opIdentRead:send", "opLetoltes5:send", "opLetoltes6:send",
                                               "opUpgrQz1Data:send"}));
}

// The full flag order of each dispatcher group, as the link's protocol lays it down:
// with every flag of a group set, only the first is served; once it is cleared, the
// next; and so on to the last.
using F = OpFlag;
const std::vector<std::vector<OpFlag>> kDataGroupsInOrder = {
    {F::opContact, F::opIdentRead, F::opBootInfoRead, F::opLetoltes2},
    {F::opLetoltes7, F::opLetoltes8, F::opLetoltes9, F::opLetoltes10, F::opLetoltes11, F::opLetoltes12,
     F::opLetoltes13},
    {F::opKv8AdatOlv, F::opUpgrDorv12Data, F::opDorv12AdatOlv, F::opUpgrHalc8Data, F::opHalc8AdatOlv,
     F::opTamDig32uAdatOlv, F::opTamDig64uAdatOlv, F::opUpgrTamDigiData, F::opUpgrTamDigi64Data, F::opQz1AdatOlv},
};
// opLetoltes5 and opLetoltes6 are absent because they are served on their own between these two
// groups, as the test above shows. A flag moved within a list changes which operation wins when
// two are set.
const std::vector<std::vector<OpFlag>> kModemGroupsInOrder = {
    {F::opBaudSwitch, F::opIdentRead, F::opBootInfoRead, F::opLetoltes1, F::opLetoltes2, F::opLetoltes3,
     F::opLetoltes4},
    {F::opLetoltes7, F::opLetoltes8, F::opLetoltes9, F::opLetoltes10, F::opLetoltes11, F::opLetoltes12,
     F::opLetoltes13, F::opUpgrKv8Ph1, F::opUpgrKv8Data, F::opKv8AdatOlv, F::opUpgrDorv12Ph1, F::opUpgrDorv12Data,
     F::opDorv12AdatOlv, F::opUpgrHalc8Ph1, F::opUpgrHalc8Data, F::opHalc8AdatOlv, F::opBootEnter,
     F::opUpgrTamDigiPh1, F::opUpgrTamDigiPh2, F::opUpgrTamDigiPh3, F::opTamDig32uAdatOlv, F::opUpgrTamDigiPh4,
     F::opUpgrTamDigiData, F::opUpgrTamDigi64Ph1, F::opUpgrTamDigi64Ph2, F::opUpgrTamDigi64Ph3,
     F::opTamDig64uAdatOlv, F::opUpgrTamDigi64Ph4, F::opUpgrTamDigi64Data, F::opUpgrVnt768Ph1, F::opUpgrVnt768Ph2,
     F::opUpgrVnt768Ph3, F::opUpgrVnt768Ph4, F::opUpgrVnt768Data, F::opUpgrQz1Ph1, F::opUpgrQz1Ph2, F::opUpgrQz1Ph3,
     F::opUpgrQz1Ph4, F::opQz1AdatOlv, F::opUpgrQz1Data, F::opDisconnect},
};

TEST_F(LinkFixture, DataDispatchServesEachGroupInItsFullOrder) {
    for (const auto& group : kDataGroupsInOrder) {
        // The inner loop has cleared the whole previous group by the time the next one is set.
        // Without that, one byte would be served once per group and the comparison with a single
        // call would fail.
        recordAndSet(group);
        for (OpFlag f : group) {
            calls.clear();
            port.inject(1);
            EXPECT_EQ(calls, (std::vector<std::string>{std::string(opFlagName(f)) + ":byte1"}));
            link.setOp(f, false);
        }
    }
}

// The flag stays set over both edges and is cleared after them, so the rise has to give its send
// and the fall its after, with no call from the flags waiting behind it.
TEST_F(LinkFixture, ModemDispatchServesEachGroupInItsFullOrderOnBothEdges) {
    for (const auto& group : kModemGroupsInOrder) {
        recordAndSet(group);
        for (OpFlag f : group) {
            calls.clear();
            port.driveCts(true);
            port.driveCts(false);
            const std::string name = opFlagName(f);
            EXPECT_EQ(calls, (std::vector<std::string>{name + ":send", name + ":after"}));
            link.setOp(f, false);
        }
    }
    // opContact belongs to the data dispatch only.
    recordAndSet({F::opContact});
    calls.clear();
    port.driveCts(true);
    EXPECT_TRUE(calls.empty());
}

// opDisconnect stands last in its group, so a disconnect asked for during a transfer waits until
// the transfer's flag is cleared.
TEST_F(LinkFixture, GroupCFlagAndDisconnectBothSetOnlyGroupCRuns) {
    record(OpFlag::opTamDig32uAdatOlv);
    record(OpFlag::opDisconnect);
    link.setOp(OpFlag::opTamDig32uAdatOlv, true);
    link.setOp(OpFlag::opDisconnect, true);
    port.driveCts(true);
    port.driveCts(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"opTamDig32uAdatOlv:send", "opTamDig32uAdatOlv:after"}));
}

// One byte can reach several handlers, one per group. opLetoltes2 loses to opIdentRead and
// opLetoltes12 to opLetoltes9, while opLetoltes1 gets nothing because it stands in no data group.
TEST_F(LinkFixture, DataDispatchReadsOneByteAndServesOneFlagPerGroup) {
    for (OpFlag f : {OpFlag::opIdentRead, OpFlag::opLetoltes2, OpFlag::opLetoltes9, OpFlag::opLetoltes12,
                     OpFlag::opQz1AdatOlv, OpFlag::opLetoltes1}) {
        record(f);
        link.setOp(f, true);
    }
    port.inject(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"opIdentRead:byte7", "opLetoltes9:byte7", "opQz1AdatOlv:byte7"}));
}

TEST_F(LinkFixture, BurstReportedOnceIsStillDispatchedOneByteAtATime) {
    record(OpFlag::opContact);
    link.setOp(OpFlag::opContact, true);
    // The port announces three bytes with one notification. The first is handled at once and the
    // other two wait for the scheduler, so a link that relied on one notification per byte would
    // leave them unread.
    port.injectBurst({1, 2, 3});
    EXPECT_EQ(calls, (std::vector<std::string>{"opContact:byte1"})); // one byte per dispatch
    EXPECT_EQ(port.bytesWaiting(), 2u);
    scheduler.runUntilIdle();
    EXPECT_EQ(calls, (std::vector<std::string>{"opContact:byte1", "opContact:byte2", "opContact:byte3"}));
}

// Closing and opening again does not bring back the registration made by the fixture. After each
// open, LinkRegisterCtsTrigger() has to be called again before CTS changes count.
TEST_F(LinkFixture, CtsChangesBeforeTheTriggerIsRegisteredAreIgnored) {
    record(OpFlag::opIdentRead);
    link.setOp(OpFlag::opIdentRead, true);
    link.LinkClose();
    ASSERT_TRUE(link.LinkOpen().ok());
    port.driveCts(true);
    EXPECT_TRUE(calls.empty());
}

// The baud switch and the restart into the loader, on a line whose CTS follows RTS.
class LinkCommandFixture : public ::testing::Test {
protected:
    // CTS follows RTS here, so the link's own handshakes drive the commands forward. Running the
    // scheduler until idle clears what opening and dropping RTS left queued, so a test starts on a
    // quiet line.
    LinkCommandFixture() : port(scheduler), link(scheduler, &port) {
        EXPECT_TRUE(link.LinkOpen().ok());
        link.LinkDropRts();
        link.LinkRegisterCtsTrigger();
        scheduler.runUntilIdle();
    }
    // Builds the expected 18 bytes: the command with mark parity, 16 guard bytes from the seed and
    // a last byte, these 17 with space parity. The baud rate is part of the comparison, so a rate
    // changed too early shows up.
    static std::vector<SentByte> guarded(std::uint8_t command, std::uint8_t seed, std::uint8_t last, int baud) {
        std::vector<SentByte> bytes{{command, Parity::Mark, baud}};
        for (int i = 1; i <= 16; ++i) bytes.push_back({GuardByte(i, seed), Parity::Space, baud});
        bytes.push_back({last, Parity::Space, baud});
        return bytes;
    }
    VirtualScheduler scheduler;
    FakePort port;
    SerialLink link;
};

TEST_F(LinkCommandFixture, BaudSwitchTo57600SendsCommandGuardsAndCodeThenSwitches) {
    link.gBaudRate = 57600;
    bool done = false;
    link.startBaudSwitch([&] { done = true; });
    scheduler.runUntilIdle();
    EXPECT_TRUE(done);
    // 57600 has code 4, the last byte. All 18 bytes are expected at 2400, so the port may change
    // its rate only after the code has gone out.
    EXPECT_EQ(port.sent, guarded(0x0B, lc::kSeedBaudSwitch, 0x04, 2400));
    EXPECT_EQ(port.baud(), 57600);
    EXPECT_FALSE(link.op(OpFlag::opBaudSwitch));
    EXPECT_FALSE(port.rts());
    // The step counter ends at 18, equal to the number of bytes sent.
    EXPECT_EQ(link.gBaudStep, 18);
}

// Code 0 asks the controller for 2400 baud; the port follows it there, so a controller
// contacted at 9600 stays reachable.
TEST_F(LinkCommandFixture, BaudSwitchToAnUnknownRateSendsCodeZeroAndFollowsTo2400) {
    // Starting from 9600 shows that the port really moves. 14400 has no code, so 0 is sent, still
    // at 9600, and the port then goes to 2400 instead of staying or taking 14400.
    ASSERT_TRUE(port.setBaud(9600).ok());
    link.gBaudRate = 14400;
    link.startBaudSwitch();
    scheduler.runUntilIdle();
    EXPECT_EQ(port.sent, guarded(0x0B, lc::kSeedBaudSwitch, 0x00, 9600));
    EXPECT_EQ(port.baud(), 2400);
}

// A disconnect is already pending when the restart begins. It ranks behind opBootEnter and gets no
// turn: just the restart's 18 bytes go out, and both flags are clear at the end.
TEST_F(LinkCommandFixture, RestartIntoTheLoaderSends18BytesAndClosesThePort) {
    link.setOp(OpFlag::opDisconnect, true);
    bool done = false;
    link.startBootEnter([&] { done = true; });
    scheduler.runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_EQ(port.sent, guarded(0x14, lc::kSeedBootEnter, 0x00, 2400));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(link.op(OpFlag::opBootEnter));
    EXPECT_FALSE(link.op(OpFlag::opDisconnect));
}

// The failure reaches the running operation first and the line-lost handler second, once each and
// with the same message. Flags are cleared too, so nothing of the broken switch is left for a
// later connection.
TEST_F(LinkCommandFixture, PortFailureEndsTheOperationAndClearsEveryFlag) {
    std::vector<std::string> failures;
    link.beginOperation({[&](const Error& e) { failures.push_back("op: " + e.message); }, {}, {}});
    link.setLineLostHandler([&](const Error& e) { failures.push_back("line: " + e.message); });
    link.startBaudSwitch();
    scheduler.advanceBy(1000);
    port.failLine("device gone");
    scheduler.runUntilIdle();
    EXPECT_EQ(failures, (std::vector<std::string>{"op: device gone", "line: device gone"}));
    EXPECT_FALSE(link.anyOp());
}

// The third callback belongs to the operation being replaced and is its one sign that it lost the
// link. Its flag is cleared as well, or the new operation would share the dispatcher with a
// leftover phase.
TEST_F(LinkCommandFixture, BeginOperationClearsAnAbandonedPhaseAndTellsItsOwner) {
    bool superseded = false;
    link.beginOperation({{}, {}, [&] { superseded = true; }});
    link.setOp(OpFlag::opIdentRead, true);
    link.beginOperation({});
    EXPECT_TRUE(superseded);
    EXPECT_FALSE(link.anyOp());
}

} // namespace
} // namespace ctl

namespace ctl {
namespace {

// The fine timer tick (Windows' 1 ms) is held while a line is open, and only then: a
// closed or failed line gives it back.
TEST(FineTimer, HeldWhileTheLineIsOpen) {
    VirtualScheduler scheduler;
    test::FakePort port(scheduler);
    SerialLink link(scheduler, &port);
    // Counts are compared with the value found at the start, not with zero, so a hold taken
    // elsewhere in the process does not upset the test.
    const int before = FineTimerHold::active();
    ASSERT_TRUE(link.LinkOpen().ok());
    EXPECT_EQ(FineTimerHold::active(), before + 1);
    ASSERT_TRUE(link.LinkOpen().ok()); // open already: no second hold
    EXPECT_EQ(FineTimerHold::active(), before + 1);
    link.LinkClose();
    EXPECT_EQ(FineTimerHold::active(), before);
    ASSERT_TRUE(link.LinkOpen().ok());
    port.failLine("unplugged");
    // The hold is checked after the scheduler has run, once the link has dealt with the failure.
    // LinkClose() above gives it back without that step.
    scheduler.runUntilIdle();
    EXPECT_FALSE(link.LinkIsOpen());
    EXPECT_EQ(FineTimerHold::active(), before);
}

} // namespace
} // namespace ctl
