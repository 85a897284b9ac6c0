/*
 * Checks an editing session around one projector profile: its change mark, its channel clipboard
 * and its file import and export, plus the remembered patch folder. Edits go straight into the
 * profile the session hands out by reference, with no call to report them, so the session has to
 * find out for itself whether anything changed. Files land in the fixture's temporary folder, and
 * exported ones are read back through import.
 */
#include "ProfileTestSupport.h"

#include "core/projector/PatchFolder.h"
#include "core/projector/ProfileEditing.h"
#include "core/projector/ProfileEditorSession.h"
#include "support/TempFolderTest.h"

namespace ctl {
namespace {

class ProfileEditorSessionTest : public test::TempFolderTest {};

TEST_F(ProfileEditorSessionTest, ChangesCountFromTheLastNewImportOrExport) {
    ProfileEditorSession session(ProfileModel::Channels16);
    EXPECT_FALSE(session.isModified());
    session.profile().name = "SPOT";
    EXPECT_TRUE(session.isModified());
    ASSERT_TRUE(session.exportTo(path("spot.bin")).ok());
    EXPECT_FALSE(session.isModified());
    setChannelCount(session.profile(), 2);
    EXPECT_TRUE(session.isModified());
    session.newProfile();
    EXPECT_FALSE(session.isModified());

    ProfileEditorSession other(ProfileModel::Channels32);
    auto imported = other.importFrom(path("spot.bin"), Language::English);
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(imported->status, ImportStatus::Imported);
    EXPECT_FALSE(other.isModified());
    EXPECT_EQ(other.profile().name, test::padded("SPOT", 16));

    // A file that is not recognised changes nothing, the change mark included.
    other.profile().name = "edited";
    write("notes.txt", "not a profile");
    // ok() only says that the file could be read; an unrecognised one is reported through the
    // status, not as an error.
    ASSERT_TRUE(other.importFrom(path("notes.txt"), Language::English).ok());
    EXPECT_TRUE(other.isModified());
}

TEST_F(ProfileEditorSessionTest, ExportWritesChannelsAboveTheCountAsNone) {
    ProfileEditorSession session(ProfileModel::Channels16);
    auto& p = session.profile();
    // The count must first cover channels 4 and 5 so that they can take their functions; lowering
    // it to 3 afterwards leaves both assignments above the count.
    setChannelCount(p, 5);
    setChannelRole(p, 5, SpecialRole::Tilt);
    setFunctionChannel(p, ChannelFunction::Reset, 4);
    p.resetActive = 12;
    setChannelCount(p, 3);
    ASSERT_TRUE(session.exportTo(path("p.bin")).ok());
    EXPECT_EQ(p.tiltChannel, 5) << "the editor keeps it for a later raise of the count";

    ProjectorProfile back(ProfileModel::Channels16);
    ASSERT_TRUE(importProfileFile(back, path("p.bin"), Language::English).ok());
    EXPECT_EQ(back.tiltChannel, 0);
    EXPECT_EQ(back.resetChannel, 0);
    // The value 12 goes as well, since it has no meaning without its channel.
    EXPECT_EQ(back.resetActive, 0);
}

TEST_F(ProfileEditorSessionTest, CopyAndPasteThroughTheSession) {
    ProfileEditorSession session(ProfileModel::Channels20);
    session.copyChannel(1);
    EXPECT_FALSE(session.pasteEnabled()) << "one channel: nothing to copy to";
    setChannelCount(session.profile(), 3);
    session.profile().channelNames[0] = "A";
    session.copyChannel(1);
    session.pasteOnto(3, PasteKind::Copy);
    EXPECT_EQ(session.profile().channelNames[2], "A");
    EXPECT_EQ(session.clipboardChannel(), 1);
    session.newProfile();
    EXPECT_EQ(session.clipboardChannel(), 0);
}

TEST_F(ProfileEditorSessionTest, PatchFolderIsCreatedAndRemembered) {
    const Settings settings(dir);
    auto folder = readPatchFolder(settings);
    ASSERT_TRUE(folder.ok());
    EXPECT_EQ(*folder, "C:\\");
    EXPECT_TRUE(settings.exists()) << "a missing settings file is created holding the key";
    ASSERT_TRUE(rememberPatchFolder(settings, path("sub/p.bin")).ok());
    // Only the folder part of the path is stored: "sub/p.bin" gives "sub", which nothing here
    // creates.
    EXPECT_EQ(*readPatchFolder(settings), (dir / "sub").string());
    EXPECT_EQ(*settings.readString(kKeyLanguage, "none"), "none") << "only the one key is written";
}

} // namespace
} // namespace ctl
