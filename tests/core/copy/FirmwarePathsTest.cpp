// Every firmware path against a simulated controller: the commands it receives with
// their addresses and lengths, typed here from the upgrade protocol, the memory it
// leaves, and whether the controller then runs its firmware. Section 3 is literal
// plaintext, scrambled by the test with the controllers' mask, so a wrong scramble
// mask, loader guard or address in the program shows.
#include <gtest/gtest.h>

#include <numeric>

#include "core/copy/UpgradeRig.h"
#include "support/MemoryOps.h"

namespace ctl::test {
namespace {

// Plaintext a test can tell apart byte by byte.
std::vector<std::uint8_t> plaintext(std::size_t n, unsigned salt) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + salt + i / 251);
    return bytes;
}

std::vector<std::uint8_t> slice(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t n) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(from + n)};
}

std::vector<std::uint8_t> twice(const std::vector<std::uint8_t>& section) {
    std::vector<std::uint8_t> bytes = section;
    bytes.insert(bytes.end(), section.begin(), section.end());
    return bytes;
}

// One command as the controller took it: its byte, the address of a memory command,
// its guard count and its data.
struct Received {
    std::uint8_t command;
    std::uint32_t address;
    std::size_t guards;
    std::vector<std::uint8_t> data;
};

void expectReceived(const sim::CommandLog& log, const std::vector<Received>& expected) {
    std::vector<const sim::CommandRecord*> taken;
    for (const auto& r : log) {
        if (r.command != 0x0F) taken.push_back(&r);
    }
    std::ostringstream seen;
    for (const auto* r : taken) {
        seen << std::hex << "0x" << int(r->command) << " at 0x" << r->address << std::dec << ", " << r->guards.size()
             << " guards, " << r->data.size() << " bytes " << r->note << "\n";
    }
    ASSERT_EQ(taken.size(), expected.size()) << seen.str();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Received& e = expected[i];
        EXPECT_EQ(taken[i]->command, e.command) << i << "\n" << seen.str();
        if (e.command == 0x10) {
            EXPECT_EQ(taken[i]->address, e.address) << i << "\n" << seen.str();
        }
        EXPECT_EQ(taken[i]->guards.size(), e.guards) << i;
        EXPECT_EQ(taken[i]->data.size(), e.data.size()) << i << "\n" << seen.str();
        EXPECT_TRUE(taken[i]->data == e.data) << "command " << i << ": other bytes than expected";
        EXPECT_TRUE(taken[i]->note.empty()) << taken[i]->note;
    }
}

struct Upgrade {
    std::vector<std::uint8_t> s1, s2, s3;
    std::uint8_t loader = 9;
};

TransferResult upgrade(UpgradeRig& rig, std::uint8_t fileType, const Upgrade& u) {
    rig.sim().clearCommandLog();
    return rig.copy(firmwareImage(39, fileType, u.loader, u.s1, u.s2, u.s3), {}, {}, 5000 * kSecond);
}

// The baud switch of phase 2 to the configured rate (the link's default, 57600: code 4).
Received baudSwitch() { return {0x0B, 0, 16, {4}}; }

// ------------------------------------------------------------------ 32U: three writes

struct Digi32UCase {
    const char* name;
    std::size_t section3;
    bool fromLoader;
};

class Digi32UFirmware : public ::testing::TestWithParam<Digi32UCase> {};

TEST_P(Digi32UFirmware, Section3GoesTo450Then42DThen435) {
    const Digi32UCase& c = GetParam();
    UpgradeRig rig(c.fromLoader ? "digi32u,firmware=missing,loader=1" : "digi32u,loader=9");
    ASSERT_TRUE(rig.identify());
    const Upgrade u{{9, 1, 2, 3}, plaintext(50, 1), plaintext(c.section3, 7)};
    const TransferResult r = upgrade(rig, 5, u);
    ASSERT_EQ(r.outcome, TransferOutcome::Ready) << r.detail;
    std::vector<Received> expected;
    if (c.fromLoader) expected = {{0x05, 0, 16, twice(u.s1)}, baudSwitch()};
    expected.push_back({0x05, 0, 16, twice(u.s2)});
    const struct { std::uint32_t address; std::size_t length; } pieces[] = {{0x045000, 12672}, {0x042D00, 792}, {0x043500, 4488}};
    std::size_t done = 0;
    for (const auto& piece : pieces) {
        const std::size_t n = std::min(piece.length, c.section3 - done);
        if (n == 0) break;
        expected.push_back({0x10, piece.address, 16, slice(u.s3, done, n)});
        EXPECT_EQ(rig.memoryAt(piece.address, n), slice(u.s3, done, n));
        done += n;
    }
    expectReceived(rig.sim().commandLog(), expected);
    EXPECT_TRUE(rig.sim().firmwarePresent());
    EXPECT_EQ(rig.sim().loaderCode(), 9); // the new loader's code is its section's first byte
}

INSTANTIATE_TEST_SUITE_P(Lengths, Digi32UFirmware,
                         ::testing::Values(Digi32UCase{"FullFromTheLoader", 17952, true},
                                           Digi32UCase{"IntoTheSecondPiece", 12672 + 100, false},
                                           Digi32UCase{"IntoTheThirdPiece", 12672 + 792 + 10, true},
                                           Digi32UCase{"WithinTheFirstPiece", 700, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ 64U, VANTREL 768, QZ1: one write

struct SlowFlashCase {
    const char* model;
    std::uint8_t fileType;
};

class SlowFlashFirmware : public ::testing::TestWithParam<SlowFlashCase> {};

TEST_P(SlowFlashFirmware, Section3IsOneWriteAt1F0000) {
    const SlowFlashCase& c = GetParam();
    UpgradeRig rig(std::string(c.model) + ",firmware=missing,loader=1");
    ASSERT_TRUE(rig.identify());
    const Upgrade u{{9, 4}, plaintext(30, 2), plaintext(5000, 3)};
    const TransferResult r = upgrade(rig, c.fileType, u);
    ASSERT_EQ(r.outcome, TransferOutcome::Ready) << r.detail;
    expectReceived(rig.sim().commandLog(),
                   {{0x05, 0, 16, twice(u.s1)}, baudSwitch(), {0x05, 0, 16, twice(u.s2)}, {0x10, 0x1F0000, 16, u.s3}});
    EXPECT_EQ(rig.memoryAt(0x1F0000, u.s3.size()), u.s3);
    EXPECT_TRUE(rig.sim().firmwarePresent());
    EXPECT_EQ(rig.sim().loaderCode(), 9);
}

INSTANTIATE_TEST_SUITE_P(Windows, SlowFlashFirmware,
                         ::testing::Values(SlowFlashCase{"digi64u", 18}, SlowFlashCase{"digi128u", 22},
                                           SlowFlashCase{"vantrel768", 24}, SlowFlashCase{"qz1", 25},
                                           SlowFlashCase{"outdoor1", 27}, SlowFlashCase{"quarnel1", 28}),
                         [](const auto& info) { return std::string(info.param.model); });

// ------------------------------------------------------------------ the whole file at 0x100000

struct WholeFileCase {
    const char* model;
    std::uint8_t fileType;
    std::uint8_t kind;
};

class WholeFileFirmware : public ::testing::TestWithParam<WholeFileCase> {};

TEST_P(WholeFileFirmware, IsWrittenAt100000AndLeavesTheUserDataAndFirmware) {
    const WholeFileCase& c = GetParam();
    UpgradeRig rig(std::string(c.model) + ",memory=pattern");
    ASSERT_TRUE(rig.identify());
    const auto userData = rig.memoryAt(0x000000, 0x100000 / 256 * 264);
    std::vector<std::uint8_t> image = firmwareImage(c.kind, c.fileType, 0, {}, {}, plaintext(3000, 5));
    rig.sim().clearCommandLog();
    const TransferResult r = rig.copy(image);
    ASSERT_EQ(r.outcome, TransferOutcome::Ready) << r.detail;
    expectReceived(rig.sim().commandLog(), {{0x10, 0x100000, 16, image}});
    EXPECT_EQ(rig.memoryAt(0x100000, image.size()), image);
    EXPECT_TRUE(rig.memoryAt(0x000000, userData.size()) == userData) << "the user data below 0x100000 changed";
    EXPECT_TRUE(rig.sim().firmwarePresent());
}

INSTANTIATE_TEST_SUITE_P(Files, WholeFileFirmware,
                         ::testing::Values(WholeFileCase{"qz1", 26, 39}, WholeFileCase{"outdoor1", 26, 39},
                                           WholeFileCase{"quarnel1", 15, 0}),
                         [](const auto& info) { return std::string(info.param.model); });

// ------------------------------------------------------------------ one phase, unit library, re-entry

TEST(OnePhaseFirmware, OneStreamOfTheSectionSentTwice) {
    for (const auto& [model, type] : {std::pair{"halcyra8", 17}, std::pair{"dorvik12", 4}, std::pair{"kv8", 3}}) {
        UpgradeRig rig(std::string(model) + ",firmware=missing");
        ASSERT_TRUE(rig.identify());
        const auto section = plaintext(300, 9);
        rig.sim().clearCommandLog();
        const TransferResult r = rig.copy(firmwareImage(0, static_cast<std::uint8_t>(type), 0, {}, section, {}));
        ASSERT_EQ(r.outcome, TransferOutcome::Ready) << model << " " << r.detail;
        bool closed = false;
        rig.connection.disconnect([&] { closed = true; });
        ASSERT_TRUE(rig.scheduler.runUntil([&] { return closed; }, 5 * kSecond));
        auto log = rig.sim().commandLog();
        ASSERT_FALSE(log.empty());
        log.pop_back(); // the disconnect
        expectReceived(log, {{0x05, 0, 16, twice(section)}});
        EXPECT_TRUE(rig.sim().firmwarePresent()) << model;
    }
}

TEST(UnitLibraryFirmware, FourSectionsAndTheCheckOfTheFirst) {
    UpgradeRig rig("rx528");
    ASSERT_TRUE(rig.identify());
    const std::array<std::vector<std::uint8_t>, 4> s = {plaintext(40, 1), plaintext(30, 2), plaintext(20, 3), plaintext(10, 4)};
    std::vector<std::uint8_t> f(64, 0);
    std::copy(sim::constants::kFileSignature.begin(), sim::constants::kFileSignature.end(), f.begin());
    f[17] = 2;
    f[32] = static_cast<std::uint8_t>(std::accumulate(s[0].begin(), s[0].end(), 0)); // the controller's check: the sum
    const std::size_t lengthAt[] = {33, 42, 51, 60};
    for (std::size_t i = 0; i < 4; ++i) {
        f[lengthAt[i]] = static_cast<std::uint8_t>(s[i].size());
        f.insert(f.end(), s[i].begin(), s[i].end());
    }
    rig.sim().clearCommandLog();
    const TransferResult r = rig.copy(f);
    ASSERT_EQ(r.outcome, TransferOutcome::Ready) << r.detail;
    std::vector<std::uint8_t> rest;
    for (std::size_t i = 1; i < 4; ++i) {
        const auto two = twice(s[i]);
        rest.insert(rest.end(), two.begin(), two.end());
    }
    // Step 3: 06, its 16 guard bytes and 00 (the controller's 06 takes them as data,
    // since the same command carries a profile name).
    std::vector<std::uint8_t> step3;
    for (int i = 1; i <= 16; ++i) step3.push_back(sim::constants::guardByte(i, sim::constants::kSeedUnitFirmwareStep3));
    step3.push_back(0x00);
    expectReceived(rig.sim().commandLog(), {{0x05, 0, 16, s[0]}, {0x04, 0, 0, {}}, {0x06, 0, 0, step3}, {0x0E, 0, 16, rest}});
    EXPECT_EQ(rig.sim().firmwareInstalls(), 1);
}

TEST(ReentryPath, OnlyTheRestartGoesOut) {
    UpgradeRig rig("digi64u,loader=4");
    ASSERT_TRUE(rig.identify());
    rig.sim().clearCommandLog();
    const TransferResult r = rig.copy(firmwareImage(39, 18, 5, {1}, {2}, {3}));
    EXPECT_EQ(r.outcome, TransferOutcome::Recontact);
    expectReceived(rig.sim().commandLog(), {{0x14, 0, 16, {0x00}}});
    EXPECT_FALSE(rig.sim().firmwarePresent());
}

// A 32U all-data copy writes pages 430-44F, over the third piece of section 3, and the
// whole-file write goes to 0x100000 of a QZ1: both leave the firmware as it runs.
TEST(FirmwareAfterUserData, AnAllDataCopyOverThe32UsThirdPieceKeepsItRunning) {
    UpgradeRig rig("digi32u,firmware=missing,loader=1");
    ASSERT_TRUE(rig.identify());
    ASSERT_EQ(upgrade(rig, 5, {{9}, plaintext(10, 1), plaintext(17952, 2)}).outcome, TransferOutcome::Ready);
    ASSERT_EQ(rig.copy(dataFile(10, 5, randomBytes(518760, 4))).outcome, TransferOutcome::Ready);
    EXPECT_TRUE(rig.sim().firmwarePresent());
    UpgradeRig again("qz1,firmware=missing,loader=1");
    ASSERT_TRUE(again.identify());
    ASSERT_EQ(upgrade(again, 25, {{9}, plaintext(10, 1), plaintext(100, 2)}).outcome, TransferOutcome::Ready);
    ASSERT_EQ(again.copy(firmwareImage(39, 26, 0, {}, {}, plaintext(300, 3))).outcome, TransferOutcome::Ready);
    EXPECT_TRUE(again.sim().firmwarePresent());
}

} // namespace
} // namespace ctl::test
