// The firmware job of the unit-library download window against the simulator.
#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "core/families/UnitLibrary.h"
#include "core/copy/UpgradeRig.h"

namespace ctl::test {
namespace {

std::vector<std::uint8_t> unitImage(const std::array<std::vector<std::uint8_t>, 4>& sections, int checkDelta = 0) {
    std::vector<std::uint8_t> f(64, 0);
    std::copy(link_constants::kFileSignature.begin(), link_constants::kFileSignature.end(), f.begin());
    f[17] = 2;
    f[32] = static_cast<std::uint8_t>(std::accumulate(sections[0].begin(), sections[0].end(), 0) + checkDelta);
    const std::size_t offsets[] = {33, 42, 51, 60};
    for (std::size_t i = 0; i < 4; ++i) {
        f[offsets[i]] = static_cast<std::uint8_t>(sections[i].size());
        f[offsets[i] + 1] = static_cast<std::uint8_t>(sections[i].size() >> 8);
        f.insert(f.end(), sections[i].begin(), sections[i].end());
    }
    return f;
}

struct FirmwareRun {
    TransferResult result;
    int mostFlagsAtOnce = 0;
};

FirmwareRun runFirmware(UpgradeRig& rig, const std::vector<std::uint8_t>& file) {
    auto image = readUnitFirmwareImage(file);
    EXPECT_TRUE(image.ok());
    TransferEngine engine(rig.link, windowOfFile(2));
    std::optional<TransferResult> result;
    engine.run(unitFirmwarePlan(*image), file, {}, nullptr, [&](const TransferResult& r) { result = r; });
    FirmwareRun run;
    const auto flags = windowOfFile(2).phaseFlags;
    for (int i = 0; i < 200000 && !result; ++i) {
        rig.scheduler.advanceBy(500);
        const int set = static_cast<int>(std::count_if(flags.begin(), flags.end(), [&](OpFlag f) { return rig.link.op(f); }));
        run.mostFlagsAtOnce = std::max(run.mostFlagsAtOnce, set);
    }
    EXPECT_TRUE(result.has_value());
    run.result = result.value_or(TransferResult{});
    return run;
}

TEST(UnitLibraryFirmware, SendsEverySectionAndKeepsOneFlagAtATime) {
    UpgradeRig rig("rx528");
    ASSERT_TRUE(rig.identify());
    const std::array<std::vector<std::uint8_t>, 4> sections = {randomBytes(40, 1), randomBytes(30, 2), randomBytes(20, 3),
                                                               randomBytes(10, 4)};
    const FirmwareRun run = runFirmware(rig, unitImage(sections));
    ASSERT_EQ(run.result.outcome, TransferOutcome::Ready) << run.result.detail;
    EXPECT_EQ(run.mostFlagsAtOnce, 1);
    EXPECT_EQ(run.result.sent, 17 + 40 + 1 + 18 + 17 + 2 * (30 + 20 + 10));
    EXPECT_EQ(rig.sim().firmwareInstalls(), 1);
}

TEST(UnitLibraryFirmware, AWrongCheckAnswerEndsTheJobBeforeTheFlashIsTouched) {
    UpgradeRig rig("rx528");
    ASSERT_TRUE(rig.identify());
    const FirmwareRun run = runFirmware(rig, unitImage({randomBytes(40, 1), std::vector<std::uint8_t>{1}, std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{}}, 1));
    EXPECT_EQ(run.result.outcome, TransferOutcome::Lost);
    EXPECT_NE(run.result.detail.find("firmware check"), std::string::npos);
    EXPECT_EQ(rig.sim().firmwareInstalls(), 0);
    EXPECT_FALSE(rig.link.anyOp());
}

TEST(UnitLibraryFirmware, SectionLengthsAreCheckedAgainstTheFile) {
    using Bytes = std::vector<std::uint8_t>;
    auto file = unitImage({Bytes{1, 2}, Bytes{3}, Bytes{}, Bytes{}});
    file[51] = 5; // section 3 claims 5 bytes that are not there
    const auto image = readUnitFirmwareImage(file);
    ASSERT_FALSE(image.ok());
    EXPECT_NE(image.error().message.find("section 3"), std::string::npos);
}

} // namespace
} // namespace ctl::test

namespace ctl::test {
namespace {

std::vector<std::uint8_t> profileFile(const std::string& name, int channels) { return classicProfileFile(name, channels); }

TransferResult runUnitJob(UpgradeRig& rig, TransferPlan plan, const std::vector<std::uint8_t>& file) {
    rig.engine.reset(); // its destructor clears the handlers of the same flags
    rig.engine = std::make_unique<TransferEngine>(rig.link, windowOfFile(2));
    std::optional<TransferResult> result;
    rig.engine->run(std::move(plan), file, {}, nullptr, [&](const TransferResult& r) { result = r; });
    EXPECT_TRUE(rig.scheduler.runUntil([&] { return result.has_value(); }, 600 * kSecond));
    return result.value_or(TransferResult{});
}

TEST(UnitLibraryProfile, CheckThenDownloadThenTheNameIsKnown) {
    UpgradeRig rig("rx528");
    ASSERT_TRUE(rig.identify());
    const auto file = profileFile("Spot 575", 4);
    ASSERT_TRUE(acceptFile(2, "spot.bin", file).ok());

    ASSERT_EQ(runUnitJob(rig, freePlaceCheckPlan(), file).outcome, TransferOutcome::Ready);
    FreePlaceAnswer answer = decodeFreePlaceAnswer(rig.engine->buffer());
    EXPECT_EQ(answer.freeBits, 3);
    EXPECT_EQ(answer.nameSlot, 1);
    EXPECT_EQ(answer.jobName, kJobFreePlaceCheck);

    rig.sim().clearTrace();
    rig.sim().setTraceEnabled(true);
    const TransferResult download = runUnitJob(rig, profileDownloadPlan(file, answer.nameSlot), file);
    ASSERT_EQ(download.outcome, TransferOutcome::Ready) << download.detail;
    ASSERT_EQ(rig.sim().unitProfiles().size(), 1u);
    EXPECT_EQ(rig.sim().unitProfiles()[0], "Spot 575  ");
    // 4 channels: 36 channel-name bytes between the 09 and the 0C.
    std::vector<std::uint8_t> toController;
    std::vector<bool> command;
    for (const auto& r : rig.sim().trace()) {
        if (!r.toController) continue;
        toController.push_back(r.byte);
        command.push_back(r.parity == Parity::Mark);
    }
    std::size_t start = 0, end = 0;
    for (std::size_t i = 0; i < toController.size(); ++i) {
        if (command[i] && toController[i] == 0x09) start = i;
        if (command[i] && toController[i] == 0x0C) end = i;
    }
    EXPECT_EQ(end - start - 1, 36u);

    ASSERT_EQ(runUnitJob(rig, freePlaceCheckPlan(), file).outcome, TransferOutcome::Ready);
    answer = decodeFreePlaceAnswer(rig.engine->buffer());
    EXPECT_TRUE(answer.nameExists);
    EXPECT_EQ(answer.jobName, "MarLetezikIlyenNevu");
}

TEST(UnitLibraryProfile, AFullLibraryAnswersNoFreePlace) {
    UpgradeRig rig("rx528");
    ASSERT_TRUE(rig.identify());
    rig.sim().unitProfiles().assign(sim::kUnitLibraryCapacity, "x");
    ASSERT_EQ(runUnitJob(rig, freePlaceCheckPlan(), profileFile("A", 1)).outcome, TransferOutcome::Ready);
    EXPECT_EQ(decodeFreePlaceAnswer(rig.engine->buffer()).jobName, "NincsSzabadHely");
    const std::uint8_t onlyNameFree[1] = {0x31};
    EXPECT_EQ(decodeFreePlaceAnswer(onlyNameFree).jobName, "NincsSzabadEffekt");
}

} // namespace
} // namespace ctl::test

namespace ctl::test {
namespace {

TEST(UnitLibraryCheck, ANameExistsOnlyForAnAnswerAbove98) {
    const std::pair<int, bool> answers[] = {{0, false}, {1, false}, {97, false}, {98, false},
                                            {99, true},  {100, true}, {200, true}, {255, true}};
    for (const auto& [answer, exists] : answers) {
        UpgradeRig rig("genius,name-answer=" + std::to_string(answer));
        ASSERT_TRUE(rig.identify());
        const auto file = profileFile("Spot", 1);
        ASSERT_EQ(rig.runUnitLibrary(freePlaceCheckPlan(), file).outcome, TransferOutcome::Ready);
        const FreePlaceAnswer a = decodeFreePlaceAnswer(rig.engine->buffer());
        EXPECT_EQ(a.nameExists, exists) << answer;
        EXPECT_EQ(a.jobName, exists ? "MarLetezikIlyenNevu" : kJobFreePlaceCheck) << answer;
    }
}

TEST(UnitLibraryCheck, TheUpperFourBitsNameThePresetNameSlot) {
    for (int slot = 0; slot <= 4; ++slot) {
        UpgradeRig rig("rx528,name-slot=" + std::to_string(slot));
        ASSERT_TRUE(rig.identify());
        ASSERT_EQ(rig.runUnitLibrary(freePlaceCheckPlan(), profileFile("A", 1)).outcome, TransferOutcome::Ready);
        EXPECT_EQ(decodeFreePlaceAnswer(rig.engine->buffer()).nameSlot, slot);
    }
}

// What the controller receives of a profile: the name (576..585), manufacturer
// (586..597) and channel names (9 bytes a channel from 598) with the comment mask
// removed, the parameters (320..574) as they stand, and per preset record the value
// byte, the name slot the controller asked for, and all five slots when it did not
// mark the record done (the simulator marks a record with an odd value done).
TEST(UnitLibraryProfile, TheControllerReceivesTheFilesFieldsAndTheNameSlotItAskedFor) {
    UpgradeRig rig("vantrel512,name-slot=3");
    ASSERT_TRUE(rig.identify());
    const int channels = 3;
    std::vector<std::uint8_t> payload = randomBytes(778 - 320, 5);
    payload[529 - 320] = channels - 1;
    for (int c = 0; c < channels; ++c) {
        for (const std::uint8_t value : {std::uint8_t{10}, std::uint8_t{255}}) {
            auto record = randomBytes(46, static_cast<unsigned>(c * 2 + value));
            record[0] = value;
            payload.insert(payload.end(), record.begin(), record.end());
        }
    }
    const auto file = dataFile(1, 0, payload);
    rig.sim().clearCommandLog();
    ASSERT_EQ(rig.copy(file).outcome, TransferOutcome::Ready);

    const auto unmasked = [&](std::size_t from, std::size_t n) {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < n; ++i) bytes.push_back(file[from + i] ^ sim::constants::kCommentMask);
        return bytes;
    };
    std::vector<std::uint8_t> presets;
    for (int c = 0; c < channels; ++c) {
        for (int r = 0; r < 2; ++r) {
            const std::size_t at = 778 + 46 * static_cast<std::size_t>(2 * c + r);
            presets.push_back(file[at]);
            const auto slot = unmasked(at + 1 + 9 * 3, 9);
            presets.insert(presets.end(), slot.begin(), slot.end());
            if (file[at] % 2 == 0) {
                const auto all = unmasked(at + 1, 45);
                presets.insert(presets.end(), all.begin(), all.end());
            }
        }
    }
    std::map<std::uint8_t, std::vector<std::uint8_t>> last; // the last record of each command
    for (const auto& r : rig.sim().commandLog()) last[r.command] = r.data;
    EXPECT_EQ(last[0x06], unmasked(576, 10));
    EXPECT_EQ(last[0x07], unmasked(586, 12));
    EXPECT_EQ(last[0x08], std::vector<std::uint8_t>(file.begin() + 320, file.begin() + 575));
    EXPECT_EQ(last[0x09], unmasked(598, 9 * channels));
    EXPECT_EQ(last[0x0C], presets);
}

} // namespace
} // namespace ctl::test

namespace ctl::test {
namespace {

// Mended: the free-place check's 05 left the controller answering 04 with its section-1
// check until it was switched off; the disconnect of types 1, 2 and 7 closes the port,
// which ends that state, so the next contact identifies again.
TEST(UnitLibraryContact, AfterAFreePlaceCheckAndTheDisconnectTheControllerIdentifiesAgainMend) {
    UpgradeRig rig("genius");
    ASSERT_TRUE(rig.identify());
    ASSERT_EQ(rig.runUnitLibrary(freePlaceCheckPlan(), profileFile("Spot", 1)).outcome, TransferOutcome::Ready);
    bool closed = false;
    rig.connection.disconnect([&] { closed = true; });
    ASSERT_TRUE(rig.scheduler.runUntil([&] { return closed; }, 5 * kSecond));
    rig.identified.reset();
    EXPECT_TRUE(rig.identify());
    EXPECT_EQ(rig.connection.identity().gDeviceType, 1);
}

} // namespace
} // namespace ctl::test
