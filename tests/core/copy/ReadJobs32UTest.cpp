// The 32U read jobs against a simulated controller with a seeded memory: every file job
// gives exactly the payload ranges of its kind, the list jobs fill the transfer buffer.
#include "ReadRig.h"

#include "core/families/DataFilePayload.h"

namespace ctl {
namespace {

using test::ReadRig;

class Digi32URead : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(rig.identify()); }
    ReadRig rig{"digi32u"};
};

TEST_F(Digi32URead, EveryFileJobGivesItsKindsPayload) {
    struct Case {
        DataKind kind;
        int n;
        int steps; // s of the list entry, for the jobs that write it first
    };
    // All data is the one full-size read; the units and programs are large runs of the
    // same kind, checked against the payload tables without a transfer.
    const Case cases[] = {
        {DataKind::AllData, 0, 0},     {DataKind::OneUnit, 99, 0},    {DataKind::AllShapes, 0, 0},
        {DataKind::OneShape, 17, 0},   {DataKind::AllSequences, 0, 0}, {DataKind::OneSequence, 3, 0},
        {DataKind::AllPresets, 0, 0},  {DataKind::OnePreset, 32, 0},  {DataKind::AllRecords, 0, 0},
        {DataKind::OneRecord, 1, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> expected = rig.expectedPayload(c.kind, c.n);
        ReadItem item{c.n, 0};
        if (c.kind == DataKind::OneSequence || c.kind == DataKind::OneRecord) item.stepsMinusOne = expected.front();
        const auto outcome = rig.run(std::string(readJobName(kindCode(c.kind))), item);
        ASSERT_TRUE(outcome && outcome->ready()) << int(kindCode(c.kind)) << " " << (outcome ? outcome->detail : "");
        EXPECT_EQ(rig.read.fileBytes(), expected) << "kind " << int(kindCode(c.kind));
        EXPECT_EQ(rig.read.fileBytes().size(), expectedPayloadSize(kindCode(c.kind), 5, "x").value());
    }
}

TEST_F(Digi32URead, OneRecordWithFiveStepsWritesFourFirst) {
    rig.memory().at(0x407 * 256 + 128 + 1).write(128 + 4); // record 2: status - 127 = 5 steps
    const auto outcome = rig.run("EgyRecordFajlba", {2, 4});
    ASSERT_TRUE(outcome && outcome->ready());
    ASSERT_EQ(rig.read.fileBytes().size(), 1u + 264 + 16);
    EXPECT_EQ(rig.read.fileBytes()[0], 4);
    EXPECT_EQ(rig.read.fileBytes(), rig.expectedPayload(DataKind::OneRecord, 2));
}

TEST_F(Digi32URead, UnitListFillsSeventeenBytesPerSlot) {
    const auto outcome = rig.run(std::string(kUnitListJob));
    ASSERT_TRUE(outcome && outcome->ready());
    const auto buffer = rig.read.buffer();
    for (std::uint32_t k = 0; k < 99; ++k) {
        const auto name = rig.memoryAt(0x05F100 + 256 * k, 16);
        EXPECT_TRUE(std::equal(name.begin(), name.end(), buffer.begin() + 17 * k)) << k;
        EXPECT_EQ(buffer[17 * k + 16], rig.memoryAt(0x05F191 + 256 * k, 1)[0]) << k;
    }
    EXPECT_EQ(buffer[1683], 0); // nothing past position 1683
    EXPECT_EQ(rig.view.cancelVisible, false);
    EXPECT_TRUE(rig.read.fileBytes().empty());
}

TEST_F(Digi32URead, ItemListHoldsStatusBytesAndTheGroupsNames) {
    const auto outcome = rig.run(std::string(kItemListJob), {4}); // presets
    ASSERT_TRUE(outcome && outcome->ready());
    const auto buffer = rig.read.buffer();
    const auto status = rig.memoryAt(0x040700, 160);
    EXPECT_TRUE(std::equal(status.begin(), status.end(), buffer.begin()));
    const auto names = rig.memoryAt(0x044C00, 520);
    EXPECT_TRUE(std::equal(names.begin(), names.end(), buffer.begin() + 256));
    // Name 17 begins the second name page, 264 bytes after name 1.
    EXPECT_TRUE(std::equal(names.begin() + 264, names.begin() + 280, rig.memoryAt(0x044D00, 16).begin()));
}

TEST_F(Digi32URead, SendsAddressAndClocksWithTheirParities) {
    rig.port.simulator().setTraceEnabled(true);
    const auto outcome = rig.run("EgyShapeFaljba", {7});
    ASSERT_TRUE(outcome && outcome->ready());
    std::vector<std::pair<std::uint8_t, Parity>> sent;
    for (const auto& r : rig.port.simulator().trace()) {
        if (r.toController) sent.emplace_back(r.byte, r.parity);
    }
    // load 040800: 0F 00 08 04 12; then entry bytes at 04080C: 0F 0C 08 04 12 12.
    const std::vector<std::pair<std::uint8_t, Parity>> start = {
        {0x0F, Parity::Mark},  {0x00, Parity::Space}, {0x08, Parity::Space}, {0x04, Parity::Space},
        {0x12, Parity::Mark},  {0x0F, Parity::Mark},  {0x0C, Parity::Space}, {0x08, Parity::Space},
        {0x04, Parity::Space}, {0x12, Parity::Mark},  {0x12, Parity::Space}};
    ASSERT_GE(sent.size(), start.size());
    EXPECT_TRUE(std::equal(start.begin(), start.end(), sent.begin()));
    EXPECT_EQ(sent.size(), bytesSent(rig.window(), *resolveReadJob(rig.window(), "EgyShapeFaljba", {7})));
    EXPECT_EQ(rig.view.last.sent, sent.size());
    EXPECT_EQ(rig.view.last.expectedTotal, 284u);
}

TEST(ReadJobTable32U, RefusesUnknownJobsAndItemsOutOfRange) {
    const ReadWindow& family = *familyOfController(5)->read;
    EXPECT_FALSE(resolveReadJob(family, "EgyProgramFajlba", {1}).ok()); // programs only together
    EXPECT_FALSE(resolveReadJob(family, "EgyShapeFaljba", {0}).ok());
    EXPECT_FALSE(resolveReadJob(family, "EgyShapeFaljba", {33}).ok());
    EXPECT_FALSE(resolveReadJob(family, "EgyEgysegFajlba", {100}).ok());
    EXPECT_TRUE(resolveReadJob(family, "EgyEgysegFajlba", {99}).ok());
    // The list of units is 198 phases: a name and a status byte per slot.
    EXPECT_EQ(resolveReadJob(family, kUnitListJob)->phases.size(), 198u);
}

} // namespace
} // namespace ctl
