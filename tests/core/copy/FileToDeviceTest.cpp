// FileToDevice against the simulator: what each way a copy ends means for the outcome
// and for the contact.
#include <gtest/gtest.h>

#include "core/copy/FileToDevice.h"
#include "core/copy/UpgradeRig.h"
#include "core/families/Family.h"
#include "core/link/Disconnect.h"

namespace ctl::test {
namespace {

struct EndCase {
    const char* name;
    std::string model;
    bool verify;
    CopyTarget target;
    CopyOutcome::Kind kind;
    bool keepsContact;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class CopyEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(CopyEnd, SaysHowItEndedAndEndsTheContactOnlyWhenTheControllerIsGone) {
    const EndCase& c = GetParam();
    UpgradeRig rig(c.model);
    rig.expectRefusals = true; // a corrupted write is the controller's doing
    ASSERT_TRUE(rig.identify());
    FileToDevice copy(rig.connection);
    const auto program = dataFile(16, 3, randomBytes(254 + 1024, 4));
    ASSERT_TRUE(copy.choose("program.bin", program).ok());
    SilentTransferView view;
    std::optional<CopyOutcome> outcome;
    copy.copy({c.target, c.verify}, view, [&](const CopyOutcome& o) { outcome = o; });
    ASSERT_TRUE(rig.scheduler.runUntil([&] { return outcome.has_value() && !rig.connection.disconnecting(); },
                                       600 * kSecond));
    EXPECT_EQ(outcome->kind, c.kind) << outcome->detail;
    EXPECT_EQ(rig.link.LinkIsOpen(), c.keepsContact);
    EXPECT_EQ(rig.link.gConnected, c.keepsContact);
    if (!c.keepsContact) {
        EXPECT_EQ(rig.mainView.look, MainLook::NotConnected);
    }
    if (c.kind == CopyOutcome::Kind::Mismatch) {
        ASSERT_TRUE(outcome->difference);
        EXPECT_EQ(outcome->verified, false);
    }
    if (c.kind == CopyOutcome::Kind::Ready && c.verify) {
        EXPECT_EQ(outcome->verified, true);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CopyEnd,
    ::testing::Values(
        EndCase{"verified", "kv8", true, {3, 0}, CopyOutcome::Kind::Ready, true},
        EndCase{"read-back-differs", "kv8,corrupt-write=10", true, {3, 0}, CopyOutcome::Kind::Mismatch, true},
        // The controller stops its handshake in the program memory write.
        EndCase{"silent", "kv8,silent-after=400", false, {3, 0}, CopyOutcome::Kind::Lost, false},
        // The plan refuses a place out of range: nothing is sent.
        EndCase{"refused", "kv8", false, {33, 0}, CopyOutcome::Kind::Failed, true}),
    [](const auto& info) { return std::string(info.param.name == std::string("read-back-differs") ? "differs" : info.param.name); });

TEST(FileToDevice, AFirmwareForAnotherLoaderRestartsTheControllerAndEndsTheContact) {
    UpgradeRig rig("digi32u,loader=4");
    ASSERT_TRUE(rig.identify());
    FileToDevice copy(rig.connection);
    ASSERT_TRUE(copy.choose("fw.bin", firmwareImage(39, 5, 5, {1}, {2}, {3})).ok());
    SilentTransferView view;
    std::optional<CopyOutcome> outcome;
    copy.copy({}, view, [&](const CopyOutcome& o) { outcome = o; });
    ASSERT_TRUE(rig.scheduler.runUntil([&] { return outcome.has_value(); }, 60 * kSecond));
    EXPECT_EQ(outcome->kind, CopyOutcome::Kind::Recontact);
    EXPECT_FALSE(rig.link.LinkIsOpen());
    EXPECT_EQ(rig.mainView.look, MainLook::NotConnected);
}

TEST(FileToDevice, ACancelledCopyEndsWithItsCycleThenDisconnects) {
    UpgradeRig rig("kv8");
    ASSERT_TRUE(rig.identify());
    FileToDevice copy(rig.connection);
    ASSERT_TRUE(copy.choose("program.bin", dataFile(16, 3, randomBytes(254 + 1024, 4))).ok());
    SilentTransferView view;
    std::optional<CopyOutcome> outcome;
    copy.copy({{3, 0}, false}, view, [&](const CopyOutcome& o) { outcome = o; });
    // Cancel while a byte is being handed over (CTS up): the copy ends with that cycle.
    const auto received = rig.sim().handshakeBytesReceived();
    ASSERT_TRUE(rig.scheduler.runUntil(
        [&] { return rig.sim().handshakeBytesReceived() > received + 300 && rig.link.port()->cts(); }, 60 * kSecond));
    copy.cancel();
    EXPECT_FALSE(outcome.has_value());
    EXPECT_TRUE(copy.running());
    ASSERT_TRUE(rig.scheduler.runUntil([&] { return outcome.has_value() && !rig.connection.disconnecting(); },
                                       60 * kSecond));
    EXPECT_EQ(outcome->kind, CopyOutcome::Kind::Cancelled);
    EXPECT_GT(outcome->sent, 300);
    EXPECT_FALSE(outcome->duringVerify);
    // The disconnect ran after it, and the controller understood both.
    const auto& log = rig.sim().commandLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back().command, kCmdDisconnect);
    EXPECT_EQ(log.back().note, "");
    EXPECT_EQ(log[log.size() - 2].note, "");
    EXPECT_FALSE(rig.link.LinkIsOpen());
    EXPECT_EQ(rig.mainView.look, MainLook::NotConnected);
}

TEST(FileToDevice, PlacesOfAUnitFileAreTheOccupiedSlotsWithTheFreeOneToGo) {
    UpgradeRig rig("digi32u,memory=erased");
    ASSERT_TRUE(rig.identify());
    // Slots 1, 2 and 4 hold a unit: status bit 0 clear at 0x91 of their header page.
    for (std::uint32_t slot : {1u, 2u, 4u}) rig.sim().memory().at(0x05F091 + 256 * slot).write(0x00);
    FileToDevice copy(rig.connection);
    ASSERT_TRUE(copy.choose("unit.bin", dataFile(12, 5, randomBytes(2112, 5))).ok());
    EXPECT_EQ(copy.placeList(), PlaceList::Units);
    SilentTransferView view;
    std::optional<Result<PlaceChoices>> places;
    copy.fetchPlaces(view, [&](const Result<PlaceChoices>& p) { places = p; });
    ASSERT_TRUE(rig.scheduler.runUntil([&] { return places.has_value(); }, 600 * kSecond));
    ASSERT_TRUE(places->ok()) << places->error().message;
    EXPECT_EQ((*places)->numbers, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ((*places)->units.size(), 99u);
    EXPECT_EQ((*places)->freeSlot, 3);
    EXPECT_TRUE(rig.link.LinkIsOpen());
}

} // namespace
} // namespace ctl::test
