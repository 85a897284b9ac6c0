/*
 * Checks how profile bytes become a profile and what happens when they don't. Import first picks a
 * reader from the editor's model and two bytes of the file, then reads into the profile. A file
 * without a fitting reader still gives an ok() outcome with a status other than Imported, while a
 * damaged or missing file gives an error, and the tests compare whole profiles to prove that
 * unusable bytes left nothing behind. The summary tests describe files from their bytes alone,
 * with no model given.
 */
#include "ProfileTestSupport.h"

#include "core/common/LinkConstants.h"
#include "core/projector/ProfileSummary.h"

#include <filesystem>
#include <fstream>

namespace ctl {
namespace {

using test::exportBytes;

// The result depends on the editor's model as well as on the file, so each row holds one expected
// status per model. In a file, kind is byte 16 and type is byte 17, the offsets that the next test
// patches.
TEST(ProfileImport, DispatchTable) {
    struct Case {
        std::uint8_t kind, type;
        ImportStatus m16, m20, m32;
    };
    using S = ImportStatus;
    // The type plays no part for kind 1 (0 and 77 act alike) but decides for kind 12: type 7 is
    // known yet has no reader in the 16 and 32 channel models, and is not recognised at all by the
    // 20 channel one.
    const Case cases[] = {
        {1, 0, S::Imported, S::Imported, S::NotRecognised},
        {1, 77, S::Imported, S::Imported, S::NotRecognised},
        {12, 5, S::Imported, S::Imported, S::Imported},
        {12, 12, S::Imported, S::Imported, S::Imported},
        {12, 18, S::Imported, S::NotRecognised, S::Imported},
        {12, 24, S::Imported, S::NotRecognised, S::Imported},
        {12, 7, S::NoReader, S::NotRecognised, S::NoReader},
        {12, 25, S::NoReader, S::NotRecognised, S::NoReader},
        {10, 5, S::NotRecognised, S::NotRecognised, S::NotRecognised},
        {11, 18, S::NotRecognised, S::NotRecognised, S::NotRecognised},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseProfileReader(ProfileModel::Channels16, c.kind, c.type).status, c.m16);
        EXPECT_EQ(chooseProfileReader(ProfileModel::Channels20, c.kind, c.type).status, c.m20);
        EXPECT_EQ(chooseProfileReader(ProfileModel::Channels32, c.kind, c.type).status, c.m32);
    }
}

TEST(ProfileImport, UnrecognisedFilesChangeNothing) {
    auto allData = exportBytes(ProjectorProfile(ProfileModel::Channels16));
    allData[16] = 10;
    auto otherController = allData;
    otherController[16] = 12;
    otherController[17] = 7;
    auto noSignature = exportBytes(ProjectorProfile(ProfileModel::Channels16));
    noSignature[0] ^= 1;
    const std::string text = "Scanner profile\r\nchannel 1: dimmer\r\n";
    // The last two files, of 0 and 3 bytes, end before the kind and type bytes at 16 and 17, so
    // the length has to be checked before those are looked at.
    const std::vector<std::vector<std::uint8_t>> files = {
        allData, otherController, noSignature, {text.begin(), text.end()}, {}, {1, 2, 3}};
    for (ProfileModel model : {ProfileModel::Channels16, ProfileModel::Channels20, ProfileModel::Channels32}) {
        for (const auto& file : files) {
            ProjectorProfile p(model);
            p.name = "UNCHANGED";
            setChannelCount(p, 3);
            const ProjectorProfile before = p;
            const auto outcome = importProfile(p, file, {"f"});
            ASSERT_TRUE(outcome.ok());
            EXPECT_NE(outcome->status, ImportStatus::Imported);
            EXPECT_EQ(p, before);
        }
    }
}

TEST(ProfileImport, FailedReadLeavesTheProfileAsItWas) {
    ProjectorProfile source(ProfileModel::Channels20);
    source.name = "NEW";
    setChannelCount(source, 5);
    auto b = exportBytes(source);
    // The cut falls at byte 880, after two complete channels. The name and the first channels are
    // still readable, so a reader that wrote straight into the caller's profile would leave it
    // half replaced.
    b.resize(778 + 2 * 46 + 10);  // channel 3's list is cut
    ProjectorProfile p(ProfileModel::Channels20);
    p.name = "OLD";
    const ProjectorProfile before = p;
    ASSERT_FALSE(importProfile(p, b, {"cut.bin"}).ok());
    EXPECT_EQ(p, before);
}

TEST(ProfileImport, ImportedSlidersAboveTheCountAreCleared) {
    ProjectorProfile source(ProfileModel::Channels16);
    setChannelCount(source, 2);
    auto b = exportBytes(source);
    // The low part counts channels from 0, so 9 means channel 10, which is above the count of 2
    // and has to come back as 0 with a note.
    b[480] = 0x80 + 9;  // slider 1 on channel 10 of a 2-channel file
    std::vector<std::string> notes;
    const auto p = test::importNew(ProfileModel::Channels16, b, Language::English, &notes);
    EXPECT_EQ(p.sliderChannels[0], 0);
    EXPECT_FALSE(notes.empty());
}

TEST(ProfileImport, FilesOnDiskAndExportWritesExactlyThePath) {
    const auto dir = std::filesystem::temp_directory_path() / "projector-import-test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "scan.bin").string();
    ProjectorProfile p(ProfileModel::Channels32);
    p.name = "Disk";
    ASSERT_TRUE(exportProfileFile(p, path, test::kTestDate).ok());
    ProjectorProfile back(ProfileModel::Channels32);
    auto outcome = importProfileFile(back, path, Language::English);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome->layout, ProfileLayout::Digi64U);
    EXPECT_EQ(back.name, "Disk            ");

    const auto missing = importProfileFile(back, (dir / "none.bin").string(), Language::English);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("none.bin"), std::string::npos);

    // The ending is added only where it is lacking, and upper case ".BIN" counts as present.
    EXPECT_EQ(savePathFor((dir / "new").string(), ".bin"), (dir / "new.bin").string());
    EXPECT_EQ(savePathFor((dir / "NEW.BIN").string(), ".bin"), (dir / "NEW.BIN").string());
    EXPECT_EQ(savePathFor(path, ".txt"), path);  // an existing file keeps its name
    std::filesystem::remove_all(dir);
}

TEST(ProfileSummary, DescribesEveryLayout) {
    ProjectorProfile small(ProfileModel::Channels16);
    small.name = "Spot";
    setChannelCount(small, 12);
    ProjectorProfile genius(ProfileModel::Channels20);
    genius.name = "Scan";
    genius.manufacturer = "Vostrel";
    setChannelCount(genius, 20);
    ProjectorProfile wide(ProfileModel::Channels32);
    wide.name = "Wash";
    setChannelCount(wide, 32);

    const auto a = summarizeProfileFile(exportBytes(small));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->layout, "digi 32U");
    EXPECT_EQ(a->name, "Spot");
    // No manufacturer at all differs from an empty one: the digi 32U layout has no such field,
    // while the digi 64U file below has one that was left blank and gives "".
    EXPECT_FALSE(a->manufacturer);
    EXPECT_EQ(a->channelCount, 12);
    const auto g = summarizeProfileFile(exportBytes(genius));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->layout, "genius");
    EXPECT_EQ(g->manufacturer, "Vostrel");
    EXPECT_EQ(g->channelCount, 20);
    const auto w = summarizeProfileFile(exportBytes(wide));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->layout, "digi 64U");
    EXPECT_EQ(w->manufacturer, "");
    EXPECT_EQ(w->channelCount, 32);

    auto cut = exportBytes(small);
    cut.resize(1000);
    EXPECT_FALSE(summarizeProfileFile(cut));
    auto allData = exportBytes(small);
    allData[16] = 10;
    EXPECT_FALSE(summarizeProfileFile(allData));
}

} // namespace
} // namespace ctl
