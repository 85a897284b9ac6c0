// The engine reading from a controller: cancel, silence, a flood of unasked bytes, line
// loss, progress and estimate.
#include "ReadRig.h"

#include "core/copy/DeviceToFile.h"

#include "core/link/DeviceTypes.h"

namespace ctl {
namespace {

using test::kSecond;
using test::ReadRig;

constexpr const char* kJob = "EgyShapeFaljba"; // 284 bytes sent in five phases

// Handshake bytes the simulated 32U takes for contact and identification.
std::uint64_t identificationBytes() {
    ReadRig rig("digi32u");
    EXPECT_TRUE(rig.identify());
    return rig.port.simulator().handshakeBytesReceived();
}

// A job cut short must leave the link idle: RTS low, no flag, no waiting input.
void expectIdleLink(ReadRig& rig) {
    EXPECT_FALSE(rig.link.anyOp());
    EXPECT_FALSE(rig.port.rts());
    EXPECT_EQ(rig.port.bytesWaiting(), 0u);
    EXPECT_FALSE(rig.view.busy);
    EXPECT_TRUE(rig.view.closed);
}

TEST(EngineRead, CancelActsAtOnceAndAgainReadsCleanly) {
    // At the first byte, in the middle (right after a clock byte, with its answer on its
    // way) and at the last byte.
    for (std::uint64_t at : {1u, 150u, 284u}) {
        ReadRig rig("digi32u");
        ASSERT_TRUE(rig.identify());
        rig.port.simulator().setTraceEnabled(true);
        ASSERT_TRUE(rig.start(kJob, {5}));
        rig.scheduler.runUntil([&] { return rig.read.progress().sent >= at; }, 60 * kSecond);
        rig.read.cancel();
        ASSERT_TRUE(rig.outcome.has_value()) << at; // at once, not at the next handshake
        EXPECT_EQ(rig.outcome->outcome, TransferOutcome::Cancelled);
        expectIdleLink(rig);

        rig.scheduler.advanceBy(kSecond); // a late answer arrives and must be dropped
        const auto again = rig.run(kJob, {5});
        ASSERT_TRUE(again && again->ready()) << at;
        EXPECT_EQ(rig.read.fileBytes(), rig.expectedPayload(DataKind::OneShape, 5)) << at;
    }
}

TEST(EngineRead, SilentControllerEndsTheReadAfterTenSeconds) {
    const std::uint64_t base = identificationBytes();
    for (std::uint64_t after : {1u, 140u, 283u}) {
        ReadRig rig("digi32u,silent-after=" + std::to_string(base + after));
        ASSERT_TRUE(rig.identify());
        ASSERT_TRUE(rig.start(kJob, {5}));
        rig.finish(60 * kSecond);
        ASSERT_TRUE(rig.outcome.has_value()) << after;
        EXPECT_EQ(rig.outcome->outcome, TransferOutcome::Lost);
        EXPECT_NE(rig.outcome->detail.find("gave no handshake for 10 s"), std::string::npos) << rig.outcome->detail;
        expectIdleLink(rig);
    }
}

TEST(EngineRead, SilenceTimeoutIsAdjustable) {
    ReadRig rig("digi32u,silent-after=" + std::to_string(identificationBytes() + 10));
    ASSERT_TRUE(rig.identify());
    rig.timeouts.silenceMs = 2500;
    const Micros started = rig.scheduler.now();
    ASSERT_TRUE(rig.start(kJob, {5}));
    rig.finish(60 * kSecond);
    ASSERT_TRUE(rig.outcome.has_value());
    EXPECT_EQ(rig.outcome->outcome, TransferOutcome::Lost);
    EXPECT_LT(rig.scheduler.now() - started, 3 * kSecond);
}

// A controller that stops its handshake and babbles: bytes nobody asked for are no
// handshake, so the read ends at the silence limit after the last answer it asked
// for, however long the flood lasts.
TEST(EngineRead, AFloodOfUnaskedBytesDoesNotKeepTheReadAlive) {
    ReadRig rig("digi32u,flood-after=" + std::to_string(identificationBytes() + 1000) + ",flood-for=600000");
    ASSERT_TRUE(rig.identify());
    rig.timeouts.silenceMs = 3000;
    ASSERT_TRUE(rig.start("OsszesAdatFaljba"));
    const Micros start = rig.scheduler.now();
    rig.finish(700 * kSecond);
    ASSERT_TRUE(rig.outcome);
    EXPECT_EQ(rig.outcome->outcome, TransferOutcome::Lost) << rig.outcome->detail;
    EXPECT_NE(rig.outcome->detail.find("gave no handshake for 3 s"), std::string::npos) << rig.outcome->detail;
    // About 1000 cycles at 2400 baud, then the 3 s: far from the ten minutes of flood.
    EXPECT_LT(rig.scheduler.now() - start, 30 * kSecond);
    EXPECT_LT(rig.read.fileBytes().size(), 1000u);
    expectIdleLink(rig);
}

TEST(EngineRead, LostLineEndsTheRead) {
    ReadRig rig("digi32u,drop-at=" + std::to_string(identificationBytes() + 100));
    ASSERT_TRUE(rig.identify());
    ASSERT_TRUE(rig.start(kJob, {5}));
    rig.finish(60 * kSecond);
    ASSERT_TRUE(rig.outcome.has_value());
    EXPECT_EQ(rig.outcome->outcome, TransferOutcome::LineFailed);
    EXPECT_FALSE(rig.link.anyOp());
    EXPECT_TRUE(rig.view.closed);

    // Another read on the closed port ends at once.
    ASSERT_TRUE(rig.start(kJob, {5}));
    ASSERT_TRUE(rig.outcome.has_value());
    EXPECT_EQ(rig.outcome->outcome, TransferOutcome::LineFailed);
    EXPECT_NE(rig.outcome->detail.find("is closed"), std::string::npos);
}

TEST(EngineRead, WindowTextsProgressAndEstimate) {
    ReadRig rig("digi32u");
    ASSERT_TRUE(rig.identify());
    ASSERT_TRUE(rig.start("OsszesShapeFajlba"));
    EXPECT_EQ(rig.view.line1, "Data copy from device is in progress...");
    EXPECT_EQ(rig.view.line2, "Please wait");
    EXPECT_EQ(rig.view.cancelVisible, true);
    EXPECT_TRUE(rig.view.busy);
    EXPECT_EQ(rig.view.remaining.front(), "--:--:--");
    rig.finish();
    ASSERT_TRUE(rig.outcome && rig.outcome->ready());
    EXPECT_EQ(rig.view.last.expectedTotal, 9072u);
    EXPECT_EQ(rig.view.last.sent, 9072u + 4 * 4); // four phases of 0F and three address bytes
    // 9072 bytes at 2400 baud take minutes: the estimate counts down to 0.
    EXPECT_GT(rig.view.remaining.size(), 10u);
    EXPECT_EQ(rig.view.remaining.back(), "0:0:0");
}

TEST(ReadWindowTitle, FollowsTheFamilysStyle) {
    setCurrentLanguage(Language::English);
    EXPECT_EQ(readWindowTitle(*familyOfController(17)->read, 17, 5), "Data copy from device");
    EXPECT_EQ(readWindowTitle(*familyOfController(4)->read, 4, 2), "Data copy from device - Tobrin");
    EXPECT_EQ(readWindowTitle(*familyOfController(5)->read, 5, 5),
              "Data copy from device - " + OperationTypeName(5));
}

TEST(TransferProgress, EstimatesTheRemainingTime) {
    struct Case {
        std::uint64_t expected, sent;
        int ticks;
        const char* text;
    };
    const Case cases[] = {
        {100, 0, 5, "--:--:--"},     // nothing sent: no estimate, and no time counted
        {100, 25, 1, "0:0:3"},       // 1 s for a quarter: 3 s to go
        {518760, 1000, 7, "1:0:24"}, // 7 x 518.76 - 7 = 3624.3 s
        {100, 104, 30, "0:0:0"},     // command bytes push the count past the total
        {1000000, 1, 1, "255:59:59"},
    };
    for (const Case& c : cases) {
        TransferProgress progress;
        progress.restart(c.expected);
        progress.addSent(c.sent);
        for (int i = 0; i < c.ticks; ++i) progress.tick();
        EXPECT_EQ(remainingTimeText(progress.state()), c.text) << c.expected << "/" << c.sent;
    }
    TransferProgress progress;
    progress.restart(518760);
    progress.addSent(12);
    EXPECT_EQ(progressText(progress.state()), "518760 / 12");
}

} // namespace
} // namespace ctl
