/*
 * Runs Settings against a real Controller.ini in a temporary folder. Most tests put exact bytes or
 * another kind of file node in place, call Settings, and compare the values, the error text or the
 * bytes left behind. They cover the fallbacks when reading, writes that must leave other lines
 * alone, the decision whether this is a first run, and files that cannot be read or written.
 */
#include "core/app/Settings.h"
#include "support/PlatformLimits.h"
#include "support/TempFolderTest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ctl {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public test::TempFolderTest {
protected:
    // Binary mode keeps line ends and zero bytes as given. The stream is a temporary, so the file
    // is closed, and its text written out, before the next statement opens it.
    void writeFile(const std::string& text) { std::ofstream(dir / "Controller.ini", std::ios::binary) << text; }
    std::string fileText() {
        std::ifstream in(dir / "Controller.ini", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

struct ReadCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* file;
    const char* port;
    std::int32_t baud;
    // Kept apart from the enumerator because both are results of the read: an unknown name must
    // come back as "English" here, not as the text in the file.
    const char* languageName;
    Language language;
};

class SettingsReadTest : public SettingsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsReadTest, ReadsWithDefaultsAndFallbacks) {
    const auto& c = GetParam();
    writeFile(c.file);
    const auto s = Settings(dir).read();
    // ASSERT, since the lines below reach into the result, which holds no settings after a
    // failure.
    ASSERT_TRUE(s) << s.error().message;
    EXPECT_EQ(s->comPortName, c.port);
    EXPECT_EQ(s->baudRate, c.baud);
    EXPECT_EQ(s->languageName, c.languageName);
    EXPECT_EQ(s->language, c.language);
}

// A missing key reads as COM2, 57600 or Magyar, but a language that is present and unknown reads
// as English. A baud rate must be a number to its last character and fit 32 bits: "9600x" and
// 99999999999 fall back to 57600, while 115200 is kept. Section and key names ignore case; the
// language name does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReadTest,
    ::testing::Values(
        ReadCase{"complete", "[Setup]\r\nComPortNr=COM1\r\nBaudRate=19200\r\nLanguage=Deutsch\r\n", "COM1", 19200,
                 "Deutsch", Language::German},
        ReadCase{"empty_file", "", "COM2", 57600, "Magyar", Language::Hungarian},
        ReadCase{"letters_for_baud", "[Setup]\nBaudRate=fast\nLanguage=Dutch\n", "COM2", 57600, "Dutch",
                 Language::Dutch},
        ReadCase{"baud_with_trailing_text", "[Setup]\nBaudRate=9600x\n", "COM2", 57600, "Magyar",
                 Language::Hungarian},
        ReadCase{"baud_too_large", "[Setup]\nBaudRate=99999999999\n", "COM2", 57600, "Magyar",
                 Language::Hungarian},
        ReadCase{"hand_edited_baud_kept", "[Setup]\nBaudRate=115200\n", "COM2", 115200, "Magyar",
                 Language::Hungarian},
        ReadCase{"unknown_language", "[Setup]\nLanguage=Klingon\n", "COM2", 57600, "English", Language::English},
        ReadCase{"language_is_case_sensitive", "[Setup]\nLanguage=magyar\n", "COM2", 57600, "English",
                 Language::English},
        ReadCase{"french", "[Setup]\nLanguage=French\n", "COM2", 57600, "French", Language::French},
        ReadCase{"other_port_name_kept", "[Setup]\nComPortNr=COM3\n", "COM3", 57600, "Magyar",
                 Language::Hungarian},
        ReadCase{"bom_and_lower_case_section", "\xEF\xBB\xBF[setup]\nlanguage=English\n", "COM2", 57600,
                 "English", Language::English}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file is no error for read(): it gives the same defaults as an empty one.
TEST_F(SettingsTest, MissingFileReadsDefaults) {
    Settings settings(dir);
    EXPECT_FALSE(settings.exists());
    const auto s = settings.read();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->comPortName, "COM2");
    EXPECT_EQ(s->language, Language::Hungarian);
}

// Language is replaced where it stands. The two new keys go to the end of [Setup], before the
// blank line, not to the end of the file, where they would fall into [Other]. The comment, the
// unknown key and the \r\n line ends must survive both writes.
TEST_F(SettingsTest, WritesKeepForeignContent) {
    writeFile("; notes\r\n[Setup]\r\nPatch=C:\\P\r\nLanguage=Magyar\r\n\r\n[Other]\r\nk=v\r\n");
    Settings settings(dir);
    ASSERT_TRUE(settings.writeLanguage("Dutch"));
    ASSERT_TRUE(settings.writePort("COM2", 9600));
    EXPECT_EQ(fileText(),
              "; notes\r\n[Setup]\r\nPatch=C:\\P\r\nLanguage=Dutch\r\nComPortNr=COM2\r\nBaudRate=9600\r\n\r\n"
              "[Other]\r\nk=v\r\n");
    // The backslash is an ordinary character in a value, not the start of an escape.
    EXPECT_EQ(*settings.readString("Patch", ""), "C:\\P");
}

TEST_F(SettingsTest, FirstRunCreatesTheFile) {
    Settings settings(dir);
    ASSERT_TRUE(settings.writeAll(firstRunSettings()));
    EXPECT_TRUE(settings.exists());
    const auto s = settings.read();
    ASSERT_TRUE(s);
    // COM1 and English differ from the COM2 and Magyar that read() gives for a missing file, so
    // these values can only have come from the written one. The baud rate is 57600 either way.
    EXPECT_EQ(s->comPortName, "COM1");
    EXPECT_EQ(s->baudRate, 57600);
    EXPECT_EQ(s->languageName, "English");
}

// The projector editors create the file for their folder alone; the start-up questions
// must still come. A file that cannot be read is reported instead of asked over.
TEST_F(SettingsTest, FirstRunUntilTheFileHoldsALanguage) {
    // What counts is a Language key in [Setup] of a readable file: the same key in [Other] does
    // not count, and an unknown name such as Klingon does. Port and baud rate are taken from the
    // file when it has them, as in the COM3 row, and are otherwise COM1 and 57600, also when the
    // file cannot be read.
    struct Case {
        const char* file; // nullptr: no file; "/": a folder in its place
        bool firstRun;
        std::string port;
        std::int32_t baud;
    } cases[] = {
        {nullptr, true, "COM1", 57600},
        {"[Setup]\nPatch=/home/p\n", true, "COM1", 57600},
        {"[Setup]\nComPortNr=COM3\nBaudRate=9600\n", true, "COM3", 9600},
        {"[Other]\nLanguage=English\n", true, "COM1", 57600},
        {"[setup]\nlanguage=Klingon\n", false, "COM1", 57600},
        {"/", false, "COM1", 57600},
        {"\x7F" "ELF\x02\x01\x01", false, "COM1", 57600}, // binary: reported, never written over
        {"@", false, "COM1", 57600},                          // a link to itself: reported, too
    };
    for (const auto& c : cases) {
        // The round before may have left a file, a folder or a link; remove_all takes each of
        // them, removes a link and not its target, and accepts that nothing is there.
        fs::remove_all(dir / "Controller.ini");
        if (c.file && std::string(c.file) == "@") {
            // Where such links cannot be made, only this row is passed over and the others still
            // run.
            if (!test::kHasPosixFileNodes) continue;
            // A relative target is looked up from the link's own folder, so this link leads to
            // itself.
            fs::create_symlink("Controller.ini", dir / "Controller.ini");
        } else if (c.file && std::string(c.file) == "/") {
            fs::create_directory(dir / "Controller.ini");
        } else if (c.file) {
            writeFile(c.file);
        }
        const Settings settings(dir);
        EXPECT_EQ(settings.needsFirstRun(), c.firstRun) << (c.file ? c.file : "no file");
        const SetupSettings start = settings.firstRunStart();
        EXPECT_EQ(start.comPortName, c.port) << (c.file ? c.file : "no file");
        EXPECT_EQ(start.baudRate, c.baud);
    }
}

// A file of binary data, or a link that leads into a loop, is no first run: reading
// it says why, and nothing is written into it.
TEST_F(SettingsTest, UnreadableFileSaysWhy) {
    struct Case {
        const char* what;
        // A std::string with its length given, because a plain literal would end at the first zero
        // byte. The two text lines take 8 and 17 bytes, so that zero is at offset 25, the number
        // the reason names; 2 zeros, the 0x01 and 7 letters bring the length to 35.
        std::string content; // "@": a link to itself
        const char* reason;
    } cases[] = {
        {"binary", std::string("[Setup]\nLanguage=English\n\0\0\x01garbage", 35), "binary data (a byte 0x00 at offset 25)"},
        {"self link", "@", "Too many levels of symbolic links"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir / "Controller.ini");
        if (c.content == "@") {
            if (!test::kHasPosixFileNodes) continue;
            fs::create_symlink("Controller.ini", dir / "Controller.ini");
        } else {
            writeFile(c.content);
        }
        const auto read = Settings(dir).read();
        ASSERT_FALSE(read) << c.what;
        EXPECT_NE(read.error().message.find("Controller.ini"), std::string::npos) << read.error().message;
        EXPECT_NE(read.error().message.find(c.reason), std::string::npos) << read.error().message;
        // Writing has to fail as well, since a rewrite from a file that was not understood would
        // lose its content.
        EXPECT_FALSE(Settings(dir).writeLanguage("English")) << c.what;
        // The link leads to no file, so there are no bytes to compare.
        if (c.content != "@") {
            EXPECT_EQ(fileText(), c.content); // as it was
        }
    }
}

TEST_F(SettingsTest, UnknownLanguageIsNotWrittenBack) {
    writeFile("[Setup]\nLanguage=Klingon\n");
    ASSERT_TRUE(Settings(dir).read());
    // The caller gets English for the unknown name, but reading must not save that fallback over
    // what the user typed.
    EXPECT_EQ(fileText(), "[Setup]\nLanguage=Klingon\n");
}

TEST_F(SettingsTest, UnwritableFileErrorNamesTheFile) {
    writeFile("[Setup]\nLanguage=Magyar\n");
    // Only the file loses its write permission; the folder stays writable, so a writer that put a
    // new file in its place would succeed and fail this test. It needs an ordinary user, as root
    // may write regardless of the mode.
    fs::permissions(dir / "Controller.ini", fs::perms::owner_read);
    const auto r = Settings(dir).writeLanguage("English");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message.find("Controller.ini"), std::string::npos);
    EXPECT_NE(r.error().message.find("Permission denied"), std::string::npos);
}

} // namespace
} // namespace ctl
