/*
 * Checks how IniFile reads, edits and writes back settings text, first in memory and then against
 * real files. The in-memory tests take a text through parse, value or setValue, and serialize; the
 * edits compare the whole output, so a change to a foreign line shows as well as a wrong value.
 * The file tests work in the fixture's folder and go through load and save, with helpers of their
 * own for the raw bytes. The failure tests look into the error message, and two of them also check
 * that the old file content survived.
 */
#include "core/app/IniFile.h"
#include "core/files/Utf8Path.h"
#include "support/PlatformLimits.h"
#include "support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ctl {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempFolder : public test::TempFolderTest {
protected:
    // The stream is a temporary, so it is flushed and closed when the statement ends and the text
    // is in the file before the caller goes on. Binary mode keeps the line ends as given.
    static void writeText(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string readText(const fs::path& p) {
        // A file that cannot be opened reads as an empty string, so it shows as a mismatch in the
        // caller's comparison.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// ComPortNr stands in two sections, [Other] first, so a lookup that ignored sections would return
// COM9 instead of COM2.
constexpr const char* kForeignFile =
    "; written by hand\n"
    "[Other]\n"
    "ComPortNr=COM9\n"
    "\n"
    "[setup]\n"
    "  ComPortNr = COM2  \n"
    "# old value below\n"
    "Patch=C:\\Profiles\n"
    "\n"
    "[Last]\n"
    "x=1\n";

TEST(IniFile, LooksUpSectionsAndKeysCaseInsensitively) {
    const auto ini = IniFile::parse(kForeignFile);
    EXPECT_EQ(ini.value("Setup", "comportnr"), "COM2");
    EXPECT_EQ(ini.value("SETUP", "Patch"), "C:\\Profiles");
    EXPECT_EQ(ini.value("Other", "ComPortNr"), "COM9");
    EXPECT_FALSE(ini.value("Setup", "BaudRate"));
    EXPECT_FALSE(ini.value("Missing", "x"));
}

TEST(IniFile, UnchangedFileWritesBackByteForByte) {
    // LF, CRLF, a BOM without a final line end and an empty text: serialize must neither add a
    // line end nor unify them.
    for (std::string text : {std::string(kForeignFile), std::string("[Setup]\r\nA=1\r\n\r\n; c\r\n"),
                             std::string("\xEF\xBB\xBF[Setup]\nA=1"), std::string()}) {
        EXPECT_EQ(IniFile::parse(text).serialize(), text);
    }
}

TEST(IniFile, SettingAnExistingKeyChangesOnlyItsValue) {
    auto ini = IniFile::parse(kForeignFile);
    ini.setValue("Setup", "COMPORTNR", "COM1");
    std::string expected = kForeignFile;
    // The 20 characters are the whole old line without its line end. The key keeps its indent and
    // spelling although it was set as COMPORTNR; the blanks after the equals sign go with the old
    // value.
    expected.replace(expected.find("  ComPortNr = COM2  "), 20, "  ComPortNr =COM1");
    EXPECT_EQ(ini.serialize(), expected);
}

TEST(IniFile, NewKeyGoesAfterTheLastEntryOfItsSection) {
    auto ini = IniFile::parse(kForeignFile);
    ini.setValue("Setup", "BaudRate", "57600");
    std::string expected = kForeignFile;
    // The match starts at the line end of the Patch line, so + 1 puts the new line right after it
    // and before the blank line that separates [Last].
    expected.insert(expected.find("\n\n[Last]") + 1, "BaudRate=57600\n");
    EXPECT_EQ(ini.serialize(), expected);
    EXPECT_EQ(ini.value("Setup", "BaudRate"), "57600");
}

TEST(IniFile, MissingSectionIsAppendedAfterABlankLine) {
    // The text has no final line end, so one must be added before the blank line and the new
    // section. The added lines take over the CRLF of the existing one.
    auto ini = IniFile::parse("[Other]\r\nx=1");
    ini.setValue("Setup", "Language", "English");
    EXPECT_EQ(ini.serialize(), "[Other]\r\nx=1\r\n\r\n[Setup]\r\nLanguage=English\r\n");
}

TEST(IniFile, CrlfAndBomReadTheSameAndAreKept) {
    auto ini = IniFile::parse("\xEF\xBB\xBF[Setup]\r\nLanguage=Deutsch\r\n");
    // The BOM must not become part of the first section's name, or [Setup] would not be found.
    EXPECT_EQ(ini.value("Setup", "Language"), "Deutsch");
    ini.setValue("Setup", "BaudRate", "9600");
    EXPECT_EQ(ini.serialize(), "\xEF\xBB\xBF[Setup]\r\nLanguage=Deutsch\r\nBaudRate=9600\r\n");
}

TEST(IniFile, ValuesLoseBlanksAndOnePairOfQuotes) {
    // An unpaired quote stays, and only one pair is removed: the four quotes of d leave two. The
    // key e exists with an empty value, which is not the same as a missing key.
    const auto ini = IniFile::parse("[S]\na=  \"COM2\"  \nb='x'\nc=\"half\nd=\"\"\"\"\ne=\n");
    EXPECT_EQ(ini.value("S", "a"), "COM2");
    EXPECT_EQ(ini.value("S", "b"), "x");
    EXPECT_EQ(ini.value("S", "c"), "\"half");
    EXPECT_EQ(ini.value("S", "d"), "\"\"");
    EXPECT_EQ(ini.value("S", "e"), "");
}

TEST(IniFile, CommentsAndLinesWithoutEqualsAreNotKeys) {
    const auto ini = IniFile::parse("[Setup]\n;Language=Dutch\nLanguage\n#Language=French\n");
    EXPECT_FALSE(ini.value("Setup", "Language"));
    EXPECT_FALSE(ini.value("Setup", ";Language"));
}

TEST_F(TempFolder, SaveAndLoadRoundTrip) {
    const auto path = dir / "a.ini";
    writeText(path, kForeignFile);
    auto ini = IniFile::load(path);
    ASSERT_TRUE(ini);
    ini->setValue("Setup", "Language", "Dutch");
    ASSERT_TRUE(ini->save(path));
    auto again = IniFile::load(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->value("Setup", "Language"), "Dutch");
    EXPECT_EQ(again->value("Other", "ComPortNr"), "COM9");
    EXPECT_EQ(readText(path), ini->serialize());
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(TempFolder, MissingFileLoadsEmpty) {
    auto ini = IniFile::load(dir / "none.ini");
    // A missing file counts as success with no content, so callers need no special case for it.
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->serialize(), "");
}

// A settings file that is no regular file is refused at once, naming it and the reason;
// a FIFO must not block and a link to /dev/zero must not grow the program.
TEST_F(TempFolder, SettingsFileThatIsNoFileGivesErrorNamingFileAndReason) {
    if (!test::kHasPosixFileNodes) GTEST_SKIP() << test::kNoPosixFileNodes;
    fs::create_directories(dir / "folder.ini");
    ASSERT_TRUE(test::makeFifo(dir / "fifo.ini"));
    fs::create_symlink("/dev/zero", dir / "zero.ini");
    // One comment line of 1048577 bytes, one more than 1 MiB.
    writeText(dir / "long.ini", std::string((1 << 20) + 1, ';'));
    for (const auto& [name, reason] : {std::pair{"folder.ini", "folder"}, std::pair{"fifo.ini", "FIFO"},
                                       std::pair{"zero.ini", "device"}, std::pair{"long.ini", "too long"}}) {
        const auto ini = IniFile::load(dir / name);
        ASSERT_FALSE(ini) << name;
        EXPECT_NE(ini.error().message.find((dir / name).string()), std::string::npos) << ini.error().message;
        EXPECT_NE(ini.error().message.find(reason), std::string::npos) << ini.error().message;
    }
}

TEST_F(TempFolder, UnwritableFolderGivesErrorNamingFileAndReason) {
    if (!test::kHasPosixFileNodes) GTEST_SKIP() << test::kNoPosixFileNodes;
    if (test::runningAsRoot()) GTEST_SKIP() << "permissions do not apply to root";
    const auto path = dir / "Controller.ini";
    writeText(path, "[Setup]\nA=1\n");
    // Without write permission on the folder no entry can be created or renamed in it, while the
    // file itself keeps its own permissions. The save has to fail rather than fall back to writing
    // in place.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    auto ini = IniFile::parse("[Setup]\nA=2\n");
    const auto result = ini.save(path);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find(path.string()), std::string::npos) << result.error().message;
    EXPECT_NE(result.error().message.find("Permission denied"), std::string::npos) << result.error().message;
    // Write permission must return before the folder's content can be removed.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(readText(path), "[Setup]\nA=1\n"); // the old file is untouched
}

TEST_F(TempFolder, MissingFolderGivesErrorNamingFileAndReason) {
    const auto path = dir / "gone" / "Controller.ini";
    const auto result = IniFile::parse("[Setup]\nA=2\n").save(path);
    // The save does not create the missing parent folder.
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find(path.string()), std::string::npos) << result.error().message;
    EXPECT_NE(result.error().message.find("No such file or directory"), std::string::npos)
        << result.error().message;
}

TEST_F(TempFolder, SymbolicLinkIsWrittenThroughNotReplaced) {
    if (!test::kHasPosixFileNodes) GTEST_SKIP() << test::kNoPosixFileNodes;
    fs::create_directories(dir / "real");
    // The relative target is resolved from the folder that holds the link, not from the working
    // directory. It does not exist yet, so the save must create it through the link.
    fs::create_symlink("real/Controller.ini", dir / "Controller.ini");
    ASSERT_TRUE(IniFile::parse("[Setup]\nA=1\n").save(dir / "Controller.ini"));
    EXPECT_TRUE(fs::is_symlink(dir / "Controller.ini"));
    EXPECT_EQ(readText(dir / "real" / "Controller.ini"), "[Setup]\nA=1\n");
}

TEST_F(TempFolder, ReadOnlyFileIsNotReplaced) {
    const auto path = dir / "Controller.ini";
    writeText(path, "[Setup]\nA=1\n");
    // The folder stays writable, so renaming a new file over this one would succeed; the save has
    // to respect the file's own permission.
    fs::permissions(path, fs::perms::owner_read);
    const auto result = IniFile::parse("[Setup]\nA=2\n").save(path);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().message.find("Permission denied"), std::string::npos);
    EXPECT_EQ(readText(path), "[Setup]\nA=1\n");
}

// A settings file in a folder whose name has Hungarian letters ("ŐŰ mappa", as UTF-8)
// is saved under that folder and read back, the letters of its values intact.
TEST_F(TempFolder, SettingsFileInAFolderWithHungarianLettersRoundTrips) {
    const std::string folderName = "\xC5\x90\xC5\xB0 mappa";
    const std::string value = "\xC3\xBAj_m\xC5\xB1sor.bin";
    const fs::path settings = dir / pathFromUtf8(folderName) / "Controller.ini";
    fs::create_directories(settings.parent_path());
    ASSERT_TRUE(IniFile::parse("[Setup]\nName=" + value + "\n").save(settings));
    auto loaded = IniFile::load(settings);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(loaded->value("Setup", "Name"), value);
    // The settings folder is the only entry in dir, so the first one the iterator gives is the
    // right one.
    EXPECT_EQ(utf8FromPath(fs::directory_iterator(dir)->path().filename()), folderName);
}

} // namespace
} // namespace ctl
