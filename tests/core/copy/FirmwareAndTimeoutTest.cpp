// Firmware upgrade paths, the time-outs of the engine and the acceptance test.
#include <gtest/gtest.h>

#include "core/copy/FileAcceptance.h"
#include "core/copy/TransferProgress.h"
#include "core/copy/UpgradeRig.h"

namespace ctl::test {
namespace {

std::vector<std::uint8_t> commandsSent(UpgradeRig& rig) {
    std::vector<std::uint8_t> commands;
    for (const auto& r : rig.sim().trace()) {
        if (r.toController && r.parity == Parity::Mark) commands.push_back(r.byte);
    }
    return commands;
}

TEST(Upgrade32U, WithoutFirmwareRunsAllFourPhasesAndInstallsTheNewLoader) {
    UpgradeRig rig("digi32u,firmware=missing,loader=1");
    ASSERT_TRUE(rig.identify());
    const auto s1 = std::vector<std::uint8_t>{9, 1, 2, 3};
    const auto s3 = randomBytes(12672 + 100, 5); // into the second sector write
    const auto image = firmwareImage(39, 5, 9, s1, randomBytes(50, 6), s3);
    const TransferResult r = rig.copy(image);
    ASSERT_EQ(r.outcome, TransferOutcome::Ready) << r.detail;
    EXPECT_TRUE(rig.sim().firmwarePresent());
    EXPECT_EQ(rig.sim().loaderCode(), 9);
    EXPECT_EQ(rig.memoryAt(0x045000, 12672), std::vector<std::uint8_t>(s3.begin(), s3.begin() + 12672));
    EXPECT_EQ(rig.memoryAt(0x042D00, 100), std::vector<std::uint8_t>(s3.begin() + 12672, s3.end()));
    EXPECT_EQ(rig.link.LinkBaud(), rig.link.gBaudRate); // phase 2 switched the line
}

TEST(Upgrade32U, SameLoaderStartsWithPhaseThreeAndEmptySection3SendsOnlyTheAddressCommand) {
    UpgradeRig rig("digi32u,loader=4");
    ASSERT_TRUE(rig.identify());
    rig.sim().clearTrace();
    rig.sim().setTraceEnabled(true);
    const TransferResult r = rig.copy(firmwareImage(39, 5, 4, {1, 2}, {7, 8, 9}, {}));
    ASSERT_EQ(r.outcome, TransferOutcome::Ready) << r.detail;
    EXPECT_EQ(commandsSent(rig), (std::vector<std::uint8_t>{0x05, 0x0F}));
    EXPECT_EQ(rig.sim().firmwareInstalls(), 1);
}

TEST(Upgrade32U, OtherLoaderRestartsIntoTheLoaderAndAsksForANewContact) {
    UpgradeRig rig("digi32u,loader=4");
    ASSERT_TRUE(rig.identify());
    const TransferResult r = rig.copy(firmwareImage(39, 5, 5, {1}, {2}, {3}));
    EXPECT_EQ(r.outcome, TransferOutcome::Recontact);
    EXPECT_FALSE(rig.link.LinkIsOpen());
    EXPECT_FALSE(rig.sim().firmwarePresent());
    EXPECT_FALSE(rig.link.anyOp());
}

TEST(Upgrade32U, SectionThreeLongerThanItsAreaIsRefused) {
    const auto image = firmwareImage(39, 5, 1, {}, {}, std::vector<std::uint8_t>(17953, 0));
    const auto accepted = acceptFile(5, "fw.bin", image);
    ASSERT_FALSE(accepted.ok());
    EXPECT_NE(accepted.error().message.find("section 3 of the image"), std::string::npos) << accepted.error().message;
    EXPECT_TRUE(acceptFile(5, "fw.bin", firmwareImage(39, 5, 1, {}, {}, std::vector<std::uint8_t>(17952, 0))).ok());
}

TEST(OnePhaseUpgrade, SendsTheSectionTwiceAndTheControllerTakesIt) {
    UpgradeRig rig("halcyra8");
    ASSERT_TRUE(rig.identify());
    std::vector<std::uint8_t> image = firmwareImage(0, 17, 0, {}, randomBytes(300, 8), {});
    const TransferResult r = rig.copy(image);
    ASSERT_EQ(r.outcome, TransferOutcome::Ready) << r.detail;
    EXPECT_EQ(r.sent, 17 + 600);
    // The stream is complete once the next command (the disconnect) begins.
    bool closed = false;
    rig.connection.disconnect([&] { closed = true; });
    ASSERT_TRUE(rig.scheduler.runUntil([&] { return closed; }, 5 * kSecond));
    EXPECT_EQ(rig.sim().firmwareInstalls(), 1);
}

TEST(TransferTimeouts, ASilentOrBabblingControllerEndsTheDataCopyAsLostWithTheLinkIdle) {
    // The controller stops its handshake during the copy: falls silent, or sends bytes
    // nobody asked for for ten minutes. No time-out of the window's own covers data
    // mode, and unasked bytes are no handshake: about 2 s of bytes, then 10 s of silence.
    for (const char* model : {"digi32u,silent-after=400", "digi32u,flood-after=400,flood-for=600000"}) {
        UpgradeRig rig(model);
        ASSERT_TRUE(rig.identify());
        const Micros start = rig.scheduler.now();
        const TransferResult r = rig.copy(dataFile(14, 5, randomBytes(282, 1)), CopyTarget{0, 3}, {}, 700 * kSecond);
        EXPECT_EQ(r.outcome, TransferOutcome::Lost) << model;
        EXPECT_LT(rig.scheduler.now() - start, 14 * kSecond) << model;
        EXPECT_FALSE(rig.link.anyOp()) << model;
        EXPECT_FALSE(rig.port.rts()) << model;
    }
}

TEST(TransferTimeouts, PhaseFourKeepsTheSlowFlashInterval) {
    UpgradeRig rig("digi64u,loader=2,silent-after=300");
    ASSERT_TRUE(rig.identify());
    const Micros start = rig.scheduler.now();
    const TransferResult r = rig.copy(firmwareImage(39, 18, 2, {}, {1}, randomBytes(2000, 3)), {}, {}, 1000 * kSecond);
    EXPECT_EQ(r.outcome, TransferOutcome::Lost);
    EXPECT_GE(rig.scheduler.now() - start, 400 * kSecond);
}

struct AcceptCase {
    int connected;
    std::uint8_t fileType;
    std::uint8_t kind;
    bool accepted;
};

TEST(FileAcceptance, TypePairsKindsAndMendedRefusals) {
    const AcceptCase cases[] = {
        {5, 6, 14, true},    // same family, one shape
        {5, 5, 16, false},   // the 32U window has no program row
        {24, 18, 12, true},  // a 64U unit on a VANTREL 768: the 64U rows
        {24, 24, 14, false}, // no VANTREL 768 row for shapes
        {25, 18, 10, false}, // would overwrite the QZ1's firmware
        {5, 18, 10, false},  // other family
        {17, 17, 21, true},
        {17, 17, 13, false},
    };
    for (const AcceptCase& c : cases) {
        std::size_t size = 0;
        if (const Family* family = familyOfController(c.fileType)) {
            if (auto parts = payloadParts(family->id, *dataKindFromCode(c.kind), 1)) size = payloadSize(*parts);
            else if (auto p32 = payloadParts(ControllerFamily::Digi32U, *dataKindFromCode(c.kind), 1)) size = payloadSize(*p32);
        }
        const auto file = dataFile(c.kind, c.fileType, std::vector<std::uint8_t>(size, 0));
        EXPECT_EQ(acceptFile(c.connected, "a.bin", file).ok(), c.accepted)
            << c.connected << " " << int(c.fileType) << " " << int(c.kind);
    }
    const auto shape = dataFile(14, 5, std::vector<std::uint8_t>(282, 0));
    EXPECT_FALSE(acceptFile(5, "a.Bin", shape).ok());
    EXPECT_FALSE(acceptFile(5, "a.bin", dataFile(14, 5, std::vector<std::uint8_t>(281, 0))).ok()); // short
    EXPECT_FALSE(acceptFile(2, "p.bin", dataFile(1, 2, std::vector<std::uint8_t>(600, 0))).ok()); // kind 1 of type 2
}

// Mended: the pairing table lets a 64U-family all-data file (1892352 bytes from address
// 0) into a QZ1 or an Outdoor 1, where it would overwrite the firmware kept from
// 0x100000; every such file is refused, while their own all-data files and the whole-
// file firmware images still go in.
TEST(FileAcceptance, QzOneAndOutdoorOneRefuseEvery64UAllDataFileMend) {
    for (const int connected : {25, 27}) {
        for (int fileType = 18; fileType <= 24; ++fileType) {
            const auto file = dataFile(10, static_cast<std::uint8_t>(fileType), std::vector<std::uint8_t>(1892352, 0));
            EXPECT_FALSE(acceptFile(connected, "all.bin", file).ok()) << connected << " " << fileType;
        }
        const auto own = dataFile(10, static_cast<std::uint8_t>(connected), std::vector<std::uint8_t>(1081344, 0));
        EXPECT_TRUE(acceptFile(connected, "all.bin", own).ok()) << connected;
        EXPECT_TRUE(acceptFile(connected, "fw.bin", firmwareImage(39, 26, 0, {}, {}, {1, 2, 3})).ok()) << connected;
    }
    EXPECT_TRUE(acceptFile(28, "fw.bin", firmwareImage(0, 15, 0, {}, {}, {1, 2, 3})).ok());
}

TEST(FileAcceptance, SkipTableSendsOneItemKindsThroughThePlacePage) {
    EXPECT_TRUE(skipsPlacePage(5, 10));
    EXPECT_FALSE(skipsPlacePage(5, 14));
    EXPECT_TRUE(skipsPlacePage(4, 21));
    EXPECT_FALSE(skipsPlacePage(4, 22));
    EXPECT_FALSE(skipsPlacePage(0, 1));
}

TEST(RemainingTime, TheCopyWindowsRoundHalfToEven) {
    // elapsed x total / sent - elapsed: 2 x 5/4 - 2 = 0.5 and 6 x 5/4 - 6 = 1.5.
    const auto estimateAfter = [](int seconds) {
        TransferProgress p;
        p.restart(5, EstimateRounding::HalfToEven);
        p.addSent(4);
        for (int i = 0; i < seconds; ++i) p.tick();
        return p.state().remainingSeconds.value_or(-1);
    };
    EXPECT_EQ(estimateAfter(2), 0);
    EXPECT_EQ(estimateAfter(6), 2);
    EXPECT_EQ(estimateAfter(10), 2); // 2.5
}

} // namespace
} // namespace ctl::test

namespace ctl::test {
namespace {

// A link on a scripted fake line, open, with RTS off.
struct FakeLink {
    FakeLink() {
        EXPECT_TRUE(link.LinkOpen().ok());
        link.LinkRegisterCtsTrigger();
        link.LinkDropRts();
    }
    VirtualScheduler scheduler;
    FakePort port{scheduler};
    SerialLink link{scheduler, &port};
};

TEST(TransferEngineLine, TakesOnlyTheAnswersItAskedForAndEndsIdleAfterATimeout) {
    FakeLink line;
    VirtualScheduler& scheduler = line.scheduler;
    FakePort& port = line.port;
    SerialLink& link = line.link;
    port.controller = [](std::uint8_t b, Parity) -> std::vector<std::uint8_t> {
        return b == 0x12 ? std::vector<std::uint8_t>{0xAB} : std::vector<std::uint8_t>{};
    };
    TransferEngine engine(link, windowOfFile(5));
    TransferPlan plan;
    plan.steps.push_back(sectorWriteFromFile(0x040700, 4, 0));
    plan.steps.push_back(byteRead(0x040700, 2, 10));
    std::optional<TransferResult> result;
    scheduler.postDelayed(3000, [&] { port.inject(0x77); }); // unasked, during the write
    engine.run(plan, {1, 2, 3, 4}, {}, nullptr, [&](const TransferResult& r) { result = r; });
    ASSERT_TRUE(scheduler.runUntil([&] { return result.has_value(); }, 60 * kSecond));
    ASSERT_EQ(result->outcome, TransferOutcome::Ready);
    const auto b = engine.buffer();
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 9, b.begin() + 14), (std::vector<std::uint8_t>{0, 0xAB, 0xAB, 0xAB, 0}));

    // Silent from now on: the watchdog ends the next job, the link is left idle.
    port.ctsFollowsRts = false;
    result.reset();
    const Micros start = scheduler.now();
    engine.run(plan, {1, 2, 3, 4}, {}, nullptr, [&](const TransferResult& r) { result = r; });
    ASSERT_TRUE(scheduler.runUntil([&] { return result.has_value(); }, 60 * kSecond));
    EXPECT_EQ(result->outcome, TransferOutcome::Lost);
    EXPECT_EQ(scheduler.now() - start, 10 * kSecond);
    EXPECT_FALSE(link.anyOp());
    EXPECT_FALSE(port.rts());
}

TEST(TransferEngineLine, BytesWaitingAtTheEndAreDiscardedBeforeTheOutcome) {
    FakeLink line;
    VirtualScheduler& scheduler = line.scheduler;
    FakePort& port = line.port;
    SerialLink& link = line.link;
    int clocks = 0;
    port.controller = [&](std::uint8_t b, Parity) -> std::vector<std::uint8_t> {
        if (b != 0x12) return {};
        if (++clocks == 2) { // the last answer, and a byte nobody asked for just after it
            scheduler.postDelayed(port.answerDelay + 50, [&] { port.arriveUnnotified(0x99, 5000); });
        }
        return {0xAB};
    };
    TransferEngine engine(link, windowOfFile(5));
    TransferPlan plan;
    plan.steps.push_back(byteRead(0x040700, 1, 0));
    std::optional<std::size_t> waitingAtTheOutcome;
    engine.run(plan, {}, {}, nullptr, [&](const TransferResult&) { waitingAtTheOutcome = port.bytesWaiting(); });
    ASSERT_TRUE(scheduler.runUntil([&] { return waitingAtTheOutcome.has_value(); }, 60 * kSecond));
    EXPECT_EQ(clocks, 2);
    EXPECT_EQ(*waitingAtTheOutcome, 0u); // nothing of this job is left for the next
}

TEST(TransferEngineLine, ACtsDropWithoutTheOwedAnswerEndsTheCopyAtOnce) {
    // The controller takes the read's clock, keeps its answer and ends the cycle: it
    // will not answer any more, so the copy ends now, not at the silence limit.
    VirtualScheduler scheduler;
    FakePort port(scheduler);
    SerialLink link(scheduler, &port);
    ASSERT_TRUE(link.LinkOpen().ok());
    link.LinkRegisterCtsTrigger();
    link.LinkDropRts();
    int clocks = 0;
    port.controller = [&](std::uint8_t b, Parity) -> std::vector<std::uint8_t> {
        if (b == 0x12 && ++clocks == 2) {
            port.ctsFollowsRts = false;
            scheduler.postDelayed(500, [&] { port.driveCts(false); });
            return {};
        }
        return b == 0x12 ? std::vector<std::uint8_t>{0xAB} : std::vector<std::uint8_t>{};
    };
    TransferEngine engine(link, windowOfFile(5));
    TransferPlan plan;
    plan.steps.push_back(byteRead(0x040700, 4, 0));
    std::optional<TransferResult> result;
    const Micros start = scheduler.now();
    engine.run(plan, {}, {}, nullptr, [&](const TransferResult& r) { result = r; });
    ASSERT_TRUE(scheduler.runUntil([&] { return result.has_value(); }, 60 * kSecond));
    EXPECT_EQ(result->outcome, TransferOutcome::Lost);
    EXPECT_LT(scheduler.now() - start, kSecond);
    EXPECT_FALSE(link.anyOp());
    EXPECT_FALSE(port.rts());
}

TEST(TransferEngineLine, AStepPastTheEndOfTheFileFailsTheCopy) {
    UpgradeRig rig("digi32u");
    ASSERT_TRUE(rig.identify());
    TransferEngine engine(rig.link, windowOfFile(5));
    TransferPlan plan;
    plan.steps.push_back(sectorWriteFromFile(0x000000, 100, 320));
    std::optional<TransferResult> result;
    engine.run(plan, std::vector<std::uint8_t>(350, 0), {}, nullptr, [&](const TransferResult& r) { result = r; });
    ASSERT_TRUE(rig.scheduler.runUntil([&] { return result.has_value(); }, 60 * kSecond));
    EXPECT_EQ(result->outcome, TransferOutcome::Failed);
}

TEST(Upgrade32U, PhasesOneToThreeGiveUpAfterTheWindowsOwnFourSeconds) {
    UpgradeRig rig("digi32u,firmware=missing,silent-after=40");
    ASSERT_TRUE(rig.identify());
    const Micros start = rig.scheduler.now();
    const TransferResult r = rig.copy(firmwareImage(39, 5, 1, randomBytes(100, 1), {1}, {2}));
    EXPECT_EQ(r.outcome, TransferOutcome::Lost);
    EXPECT_LT(rig.scheduler.now() - start, 5 * kSecond);
}

} // namespace
} // namespace ctl::test

namespace ctl::test {
namespace {

// A classic profile: `channels` channels, each preset list ended by a 255 record.
std::vector<std::uint8_t> classicProfile(int channelIndex, int channelsWithLists) {
    std::vector<std::uint8_t> payload(778 - 320, 0);
    payload[529 - 320] = static_cast<std::uint8_t>(channelIndex);
    for (int c = 0; c < channelsWithLists; ++c) {
        std::vector<std::uint8_t> record(46, 0);
        payload.insert(payload.end(), record.begin(), record.end());
        record[0] = 255;
        payload.insert(payload.end(), record.begin(), record.end());
    }
    return dataFile(1, 0, payload);
}

TEST(FileAcceptance, AProfileIsCheckedBeforeTheFirstByte) {
    EXPECT_TRUE(acceptFile(2, "p.bin", classicProfile(3, 4)).ok());
    const auto tooMany = acceptFile(2, "p.bin", classicProfile(20, 21));
    ASSERT_FALSE(tooMany.ok());
    EXPECT_NE(tooMany.error().message.find("529"), std::string::npos);
    const auto shortLists = acceptFile(2, "p.bin", classicProfile(3, 3)); // the fourth list is missing
    ASSERT_FALSE(shortLists.ok());
    EXPECT_NE(shortLists.error().message.find("channel 4"), std::string::npos);
}

} // namespace
} // namespace ctl::test

namespace ctl::test {
namespace {

TEST(FileAcceptance, TypeTextsNameTheKindAndTheFirmwareOfOtherControllers) {
    setCurrentLanguage(Language::English);
    EXPECT_EQ(fileTypeText(10, 28), "All data");
    EXPECT_EQ(fileTypeText(39, 26), "Software update - Blendara");
    EXPECT_EQ(fileTypeText(12, 15), "One Projector - Quarnel12");
    EXPECT_EQ(fileTypeText(22, 5), "One Record");
    EXPECT_EQ(fileTypeText(2, 5), std::nullopt);
}

} // namespace
} // namespace ctl::test
