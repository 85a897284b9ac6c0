// Saving a group into a file: the header and the payload, nothing left on a cancel or
// a lost controller, an existing file unchanged, write errors reported with the path.
#include "ReadRig.h"

#include <set>

#include "core/copy/DeviceToFile.h"
#include "core/formats/DataFileHeader.h"
#include "core/formats/FileIo.h"
#include "support/TempFolderTest.h"

namespace ctl {
namespace {

using test::kSecond;
using test::ReadRig;

class DeviceToFileTest : public test::TempFolderTest {
protected:
    void connect(const std::string& model) {
        rig = std::make_unique<ReadRig>(model);
        ASSERT_TRUE(rig->identify());
        saver = std::make_unique<DeviceToFile>(rig->read);
    }
    SaveDevice device() const {
        return {rig->connection.identity().gDeviceType, rig->connection.identity().gManufacturerCode};
    }
    std::optional<SaveOutcome> save(SaveRequest request, bool cancelEarly = false) {
        std::optional<SaveOutcome> outcome;
        auto started = saver->save(request, rig->view, [&](const SaveOutcome& o) { outcome = o; });
        EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error().message);
        if (cancelEarly) {
            rig->scheduler.runUntil([&] { return rig->read.progress().sent > 100; }, 60 * kSecond);
            saver->cancel();
        }
        rig->scheduler.runUntil([&] { return outcome.has_value(); }, 4 * 3600 * kSecond);
        return outcome;
    }
    std::vector<std::uint8_t> fileAt(const std::filesystem::path& path) {
        return readFilePrefix(path.string(), 1 << 22)->bytes;
    }
    GroupItemList itemList(SaveGroup group) {
        std::optional<Result<GroupItemList>> list;
        EXPECT_TRUE(saver->fetchItemList(device(), group, rig->view, [&](const auto& r) { list = r; }).ok());
        rig->scheduler.runUntil([&] { return list.has_value(); }, 600 * kSecond);
        EXPECT_TRUE(list && list->ok());
        return list && list->ok() ? list->value() : GroupItemList{};
    }

    std::unique_ptr<ReadRig> rig;
    std::unique_ptr<DeviceToFile> saver;
};

TEST_F(DeviceToFileTest, OneSequenceFileHasTheHeaderAndTheStepByteFirst) {
    connect("digi32u");
    const GroupItemList list = itemList(SaveGroup::Sequences);
    ASSERT_FALSE(list.empty());
    const int n = list.entryNumbers().back(); // sequence 17 of the seeded memory: 8 steps
    const auto path = dir / "seq.bin";
    const auto outcome = save({device(), SaveGroup::Sequences, list.readItem(n), {"Stage left", "Öt"}, path.string()});
    ASSERT_TRUE(outcome && outcome->saved()) << (outcome ? outcome->detail : "");
    const auto bytes = fileAt(path);
    ASSERT_EQ(bytes.size(), 320u + 51);
    const auto header = parseDataFileHeader(bytes, "seq.bin");
    ASSERT_TRUE(header.ok());
    EXPECT_EQ(header->kind, kindCode(DataKind::OneSequence));
    EXPECT_EQ(header->deviceType, 5);
    EXPECT_EQ(header->versionMajor, 7);
    EXPECT_EQ(header->comment, (std::vector<std::string>{"Stage left", "Öt"}));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 320, bytes.end()),
              rig->expectedPayload(DataKind::OneSequence, n));
    EXPECT_EQ(outcome->bytes, bytes.size());
}

TEST_F(DeviceToFileTest, CancelledReadLeavesAnExistingFileAsItWasAndKeepsWhatItRead) {
    connect("digi32u");
    const auto path = dir / "all.bin";
    std::ofstream(path) << "earlier backup";
    const auto cancelled =
        save({device(), SaveGroup::Shapes, std::nullopt, {}, path.string(), ExistingTarget::Replace}, true);
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(cancelled->kind, SaveOutcome::Kind::Cancelled);
    rig->scheduler.advanceBy(kSecond); // the controller ends the cycle the cancel cut short
    const auto fresh = dir / "new.bin";
    const auto second = save({device(), SaveGroup::Shapes, std::nullopt, {}, fresh.string()}, true);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->kind, SaveOutcome::Kind::Cancelled) << second->detail;
    EXPECT_GT(second->keptBytes, 0u);
    EXPECT_FALSE(std::filesystem::exists(fresh));
    const auto kept = fileAt(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "earlier backup");
    // Beside it the partial files of both reads, and no temporary file.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"all.bin", "all.bin.partial", "all.bin.partial.json", "new.bin.partial",
                                            "new.bin.partial.json"}));
}

// Two saves to one new name: the file that appears while this read runs is not
// replaced, and the complete data is kept beside it, the message saying where.
TEST_F(DeviceToFileTest, FileThatAppearsDuringTheReadIsKeptAndTheDataRecovered) {
    connect("digi32u");
    const auto path = dir / "shapes.bin";
    std::optional<SaveOutcome> outcome;
    ASSERT_TRUE(saver->save({device(), SaveGroup::Shapes, std::nullopt, {}, path.string()}, rig->view,
                            [&](const SaveOutcome& o) { outcome = o; }));
    rig->scheduler.runUntil([&] { return rig->read.progress().sent > 100; }, 60 * kSecond);
    std::ofstream(path) << "the other save";
    rig->scheduler.runUntil([&] { return outcome.has_value(); }, 3600 * kSecond);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, SaveOutcome::Kind::WriteFailed);
    const auto recovered = dir / "shapes.recovered-1.bin";
    EXPECT_NE(outcome->detail.find(recovered.string()), std::string::npos) << outcome->detail;
    const auto kept = fileAt(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the other save");
    const auto data = fileAt(recovered);
    ASSERT_EQ(data.size(), 320u + 9072);
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin() + 320, data.end()), rig->expectedPayload(DataKind::AllShapes, 0));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2); // no temporary left
}

TEST_F(DeviceToFileTest, SilentControllerSavesNothing) {
    ReadRig probe("digi32u");
    ASSERT_TRUE(probe.identify());
    connect("digi32u,silent-after=" + std::to_string(probe.port.simulator().handshakeBytesReceived() + 500));
    const auto path = dir / "shapes.bin";
    const auto outcome = save({device(), SaveGroup::Shapes, std::nullopt, {}, path.string()});
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, SaveOutcome::Kind::Lost);
    EXPECT_NE(outcome->detail.find("10 s"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DeviceToFileTest, WriteErrorNamesThePath) {
    connect("halcyra8");
    const auto path = dir / "missing-folder" / "p.bin";
    const auto outcome = save({device(), SaveGroup::Presets, ReadItem{3}, {}, path.string()});
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, SaveOutcome::Kind::WriteFailed);
    EXPECT_NE(outcome->detail.find(path.string()), std::string::npos) << outcome->detail;
}

TEST_F(DeviceToFileTest, RefusesGroupsAndItemsNotOffered) {
    connect("digi32u");
    SaveRequest programs{device(), SaveGroup::Programs, ReadItem{1}, {}, (dir / "p.bin").string()};
    EXPECT_FALSE(saver->save(programs, rig->view, [](const SaveOutcome&) {}).ok());
    SaveRequest unknownType{{1, 5}, SaveGroup::Units, std::nullopt, {}, (dir / "u.bin").string()};
    const auto refused = saver->save(unknownType, rig->view, [](const SaveOutcome&) {});
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("unit library"), std::string::npos);
    EXPECT_FALSE(rig->read.running());
}

TEST_F(DeviceToFileTest, UnitListOfThe64UOffersTheOccupiedSlots) {
    connect("digi64u");
    const GroupItemList list = itemList(SaveGroup::Units);
    EXPECT_EQ(list.entryNumbers(), (std::vector<int>{1, 2, 5})); // the seeded units
    EXPECT_EQ(list.entryTexts()[2], " 5 - Scanner MSD     ");
    EXPECT_FALSE(list.readItem(3).has_value());
    EXPECT_EQ(list.entryName(2), "Wash RGB");
    EXPECT_FALSE(list.nameShared(2));
    EXPECT_TRUE(rig->view.closed);
}

} // namespace
} // namespace ctl
