#include "core/events/EventEditorSession.h"
#include "core/events/SequenceEditing.h"
#include "core/events/TimeProgramEditing.h"
#include "support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ctl {
namespace {

// The date goes into the file header, so two new shows match byte for byte only if they are
// created with the same one.
constexpr FileDate kDate{2024, 3, 9};
constexpr std::size_t pageOffset(std::size_t page) { return kShowHeaderSize + kShowPageSize * page; }

using EditorSession = test::TempFolderTest;

TEST_F(EditorSession, ReopeningAfterAShowWasOpenedLoadsTheModelFromTheImage) {
    EventEditorSession session;
    session.windowOpened();
    // There is no show yet and so no image to load from; the model stays at its blank defaults.
    EXPECT_EQ(session.model().unit.channelCount, 1);
    EXPECT_EQ(session.model().sceneNames[0], "");

    session.createNew(kDate);
    session.model().unit.channelCount = 6;
    session.dialogClosed(EditorDialog::Unit, true);
    session.windowOpened(); // the window is shown again
    EXPECT_EQ(session.model().unit.channelCount, 6);
    EXPECT_EQ(session.model().sceneNames[0], "Scene-001       ");
    // OK in another dialog now stores the show's own values, not a blank model.
    session.dialogClosed(EditorDialog::Scenes, true);
    session.dialogClosed(EditorDialog::Unit, true);
    // The channel count is stored less one, so 6 becomes byte 5.
    EXPECT_EQ(session.image().bytes[pageOffset(3833)], 5);
    EXPECT_EQ(session.image().bytes[pageOffset(3744)], 'S');
}

TEST_F(EditorSession, NewGivesTheSameShowWhateverCameBefore) {
    EventEditorSession first;
    first.createNew(kDate);
    EventEditorSession session;
    session.createNew(kDate);
    session.model().sceneFrames[3][7] = 99;
    setTimeProgramName(session.model().timePrograms[5], "Dawn");
    session.model().dayPrograms[1][20] = 4;
    session.dialogClosed(EditorDialog::Scenes, true);
    session.dialogClosed(EditorDialog::TimePrograms, true);
    session.dialogClosed(EditorDialog::DayPrograms, true);
    // Proves that the edits reached the image. Without this, the equality after the second
    // createNew would also hold for a session that had stored nothing.
    ASSERT_NE(session.image().bytes, first.image().bytes);
    session.createNew(kDate);
    EXPECT_EQ(session.image().bytes, first.image().bytes);
    EXPECT_EQ(session.model(), first.model());
}

TEST_F(EditorSession, DiscardGivesBackTheShowOfTheLastSaveWithoutReadingTheFile) {
    EventEditorSession session;
    session.discardChanges(); // before any show: nothing to go back to
    EXPECT_FALSE(session.hasShow());
    session.createNew(kDate);
    session.model().unit.lampOnValue = 7;
    session.dialogClosed(EditorDialog::Unit, true);
    ASSERT_TRUE(session.save(path("show.bin")));
    const auto saved = session.image().bytes;
    session.model().sceneNames[4] = "Later";
    session.dialogClosed(EditorDialog::Scenes, true);
    std::filesystem::remove(path("show.bin"));
    ASSERT_TRUE(session.hasUnsavedChanges());

    session.discardChanges();
    EXPECT_EQ(session.image().bytes, saved);
    EXPECT_EQ(session.model().sceneNames[4], "Scene-005       ");
    EXPECT_EQ(session.model().unit.lampOnValue, 7);
    EXPECT_FALSE(session.hasUnsavedChanges());
}

TEST_F(EditorSession, CancelLoadsTheAreaBackAndOkStoresIt) {
    EventEditorSession session;
    session.createNew(kDate);
    session.model().unit.channelCount = 3;
    session.model().sceneNames[0] = "Edited";
    session.dialogClosed(EditorDialog::Scenes, false);
    EXPECT_EQ(session.model().sceneNames[0], "Scene-001       ");
    // The unit edit is untouched by the scene dialog's Cancel.
    EXPECT_EQ(session.model().unit.channelCount, 3);
    session.dialogClosed(EditorDialog::Unit, false);
    // The edit to 3 was not stored, so the image still holds the 32 channels of a new show and
    // Cancel brings them back.
    EXPECT_EQ(session.model().unit.channelCount, 32);
    EXPECT_FALSE(session.hasUnsavedChanges());
    session.model().specialPrograms[0][16] = 30;
    session.dialogClosed(EditorDialog::SpecialPrograms, true);
    EXPECT_EQ(session.image().bytes[pageOffset(3584) + 16], 30);
    EXPECT_TRUE(session.hasUnsavedChanges());
}

TEST_F(EditorSession, SaveAppendsBinOnlyWhenNeededAndMarksTheShowSaved) {
    EventEditorSession session;
    session.createNew(kDate);
    struct Case { std::string chosen; std::string written; };
    // This name has no extension but is already on disk, so save has to take it as chosen, whereas
    // "y" does not exist yet and gets .bin. The file must be there before the loop starts.
    write("existing", "old");
    const Case cases[] = {{path("x.bin"), path("x.bin")},
                          {path("y"), path("y.bin")},
                          {path("z.BIN"), path("z.BIN")},
                          {path("existing"), path("existing")}};
    for (const Case& c : cases) {
        // A new show holds 255 here, so 7 is a real change in each round; createNew at the end of
        // the loop resets it.
        session.model().unit.lampOnValue = 7;
        session.dialogClosed(EditorDialog::Unit, true);
        ASSERT_TRUE(session.hasUnsavedChanges());
        auto saved = session.save(c.chosen);
        ASSERT_TRUE(saved) << saved.error().message;
        EXPECT_EQ(*saved, c.written);
        EXPECT_EQ(std::filesystem::file_size(c.written), kShowImageSize);
        EXPECT_FALSE(session.hasUnsavedChanges());
        session.createNew(kDate);
    }
    EXPECT_FALSE(std::filesystem::exists(path("x.bin.bin")));
}

TEST_F(EditorSession, OpenRefusesOtherProductsAndOtherSizesNamingTheFile) {
    EventEditorSession good;
    good.createNew(kDate);
    ASSERT_TRUE(good.save(path("good.bin")));

    auto bytes = good.image().bytes;
    // Returns the full path so that the case table can create its files while it is being filled.
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // open reads them.
    auto writeBytes = [&](const std::string& name, const std::vector<std::uint8_t>& data) {
        std::ofstream(path(name), std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                          static_cast<std::streamsize>(data.size()));
        return path(name);
    };
    auto shortFile = bytes;
    shortFile.resize(1000);
    auto longFile = bytes;
    longFile.push_back(0);
    auto otherType = bytes;
    otherType[17] = 26;
    struct Case { std::string file; OpenProblem problem; std::string inMessage; };
    const Case cases[] = {
        {writeBytes("short.bin", shortFile), OpenProblem::WrongSize, "holds 1000 bytes"},
        {writeBytes("long.bin", longFile), OpenProblem::WrongSize, "holds 1081665 bytes"},
        {writeBytes("other.bin", otherType), OpenProblem::NotForProduct, "other.bin"},
        {path("missing.bin"), OpenProblem::ReadError, "missing.bin"},
    };
    EventEditorSession session;
    session.createNew(kDate);
    session.model().sceneNames[0] = "Kept";
    session.dialogClosed(EditorDialog::Scenes, true);
    // Taken after a stored edit, so a refused open that reset or partly loaded the show would be
    // noticed.
    const auto before = session.image().bytes;
    for (const Case& c : cases) {
        const OpenOutcome outcome = session.open(c.file);
        EXPECT_EQ(outcome.problem, c.problem) << c.file;
        EXPECT_NE(outcome.message.find(c.inMessage), std::string::npos) << outcome.message;
        if (c.problem == OpenProblem::WrongSize) {
            EXPECT_NE(outcome.message.find(c.file), std::string::npos);
        }
        EXPECT_EQ(session.image().bytes, before);
        EXPECT_EQ(session.model().sceneNames[0], "Kept");
    }
    auto type27 = bytes;
    type27[17] = 27;
    EXPECT_TRUE(session.open(writeBytes("type27.bin", type27)).ok());
    // The type byte stays 27; opening does not turn it into the 28 of a new show.
    EXPECT_EQ(session.image().bytes, type27);
    EXPECT_FALSE(session.hasUnsavedChanges());
    EXPECT_EQ(session.filePath(), path("type27.bin"));
}

TEST_F(EditorSession, AFailedSaveKeepsTheEditsMarkedUnsaved) {
    EventEditorSession session;
    session.createNew(kDate);
    session.model().unit.lampOnValue = 9;
    session.dialogClosed(EditorDialog::Unit, true);
    // The parent folder does not exist and save does not create it, so the write fails.
    auto saved = session.save(path("no-such-folder/show.bin"));
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().message.find("show.bin"), std::string::npos) << saved.error().message;
    EXPECT_TRUE(session.hasUnsavedChanges());
}

} // namespace
} // namespace ctl
