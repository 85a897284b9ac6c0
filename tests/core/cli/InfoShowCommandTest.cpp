#include "CliTestSupport.h"
#include "core/formats/DataFileHeader.h"
#include "support/PlatformLimits.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>


namespace ctl::cli {
namespace {

using InfoAndShowCommands = TempFolderTest;

TEST_F(InfoAndShowCommands, NewShowIsDescribedAsJson) {
    const std::string show = path("new.bin");
    // The show must exist before info can read it, so a failure here ends the test.
    ASSERT_EQ(run({"show", "new", "-o", show}).exitCode, 0);
    const CliRun info = run({"info", show, "--json"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const auto j = nlohmann::json::parse(info.out);
    EXPECT_EQ(j["signatureOk"], true);
    EXPECT_EQ(j["kind"], 10);
    EXPECT_EQ(j["kindText"], "All data");
    EXPECT_EQ(j["deviceType"], 28);
    EXPECT_EQ(j["version"], "7.5");
    EXPECT_EQ(j["show"]["channelCount"], 32);
    // A new show is complete when the payload found in the file is as long as its header calls
    // for.
    EXPECT_EQ(j["payloadBytes"], j["expectedPayloadBytes"]);
    EXPECT_TRUE(j["comment"].is_array());
    // Only the length is checked: ten characters, as in 2015-03-07.
    EXPECT_EQ(j["date"].get<std::string>().size(), 10u);
}

TEST_F(InfoAndShowCommands, DataFileWithCommentAndAnUnreadableFile) {
    const std::string data = path("shape.bin");
    {
        // Only a header is written, and the writer is closed before info opens the file. That is
        // why the payload is 0 bytes below although 282 are expected, and info reports the
        // difference without treating it as an error.
        auto writer = WriteDataFileHeader(data, 14, 5, std::vector<std::string>{"Öt", "line two"}, FileDate{2015, 3, 7});
        ASSERT_TRUE(writer);
        ASSERT_TRUE(writer->close());
    }
    // With two files named, the JSON is an array, where the single file of the test above gave a
    // plain object. The missing file makes the exit code non-zero but does not suppress the
    // output.
    const CliRun info = run({"info", data, path("missing.bin"), "--json"});
    EXPECT_NE(info.exitCode, 0);
    EXPECT_NE(info.err.find("missing.bin"), std::string::npos);
    const auto j = nlohmann::json::parse(info.out);
    ASSERT_TRUE(j.is_array());
    ASSERT_EQ(j.size(), 1u); // the readable file is still reported
    EXPECT_EQ(j[0]["date"], "2015-03-07");
    EXPECT_EQ(j[0]["kindText"], "One Shape");
    EXPECT_EQ(j[0]["comment"], (nlohmann::json{"Öt", "line two"}));
    EXPECT_EQ(j[0]["payloadBytes"], 0);
    EXPECT_EQ(j[0]["expectedPayloadBytes"], 282); // one shape of the 32U family

    // The same date that JSON gives as 2015-03-07 follows the chosen language in the text form.
    const CliRun text = run({"info", data, "--language", "hu"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find(" 2015.03.07."), std::string::npos);
    EXPECT_NE(text.out.find("line two"), std::string::npos);
}

// A file that is not one of this tool's still gets its bytes shown, but its date bytes
// are no date: JSON says null rather than inventing "2116-47-58".
TEST_F(InfoAndShowCommands, ForeignFileHasNoDate) {
    const std::string foreign = path("notes.txt");
    {
        std::ofstream out(foreign, std::ios::binary);
        out << std::string(400, 't');
    }
    const CliRun info = run({"info", foreign, "--json"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const auto j = nlohmann::json::parse(info.out);
    EXPECT_EQ(j["signatureOk"], false);
    EXPECT_TRUE(j["date"].is_null());
    EXPECT_NE(run({"info", foreign}).out.find("(not a valid date)"), std::string::npos);
}

TEST_F(InfoAndShowCommands, ForeignDateBytesKeepTheTwoDigitForm) {
    std::string bytes(400, 't');
    // Bytes 20 to 22 hold the date. Here 21 in the last one is shown as the day, and the other two
    // come out as month 99 and year 2099, so the date is printed but marked as not valid. The
    // casts are there because 231 and 227 do not fit a signed char.
    bytes[20] = static_cast<char>(231), bytes[21] = static_cast<char>(227), bytes[22] = 21;
    const CliRun info = run({"info", write("odd.bin", bytes)});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("Date:        21/99/2099 (not a valid date)"), std::string::npos) << info.out;
}

// One unreadable file: its own error is the one line, with no "1 of 1" summary after it.
TEST_F(InfoAndShowCommands, OneUnreadableFileGivesOneLine) {
    const CliRun info = run({"info", path("missing.bin")});
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_EQ(std::count(info.err.begin(), info.err.end(), '\n'), 1) << info.err;
    EXPECT_NE(info.err.find("missing.bin"), std::string::npos) << info.err;
    EXPECT_EQ(info.err.find("could not be read"), std::string::npos) << info.err;
    // With two files the summary does appear, so its absence above depends on the number of files
    // named.
    const CliRun two = run({"info", path("missing.bin"), path("gone.bin")});
    EXPECT_NE(two.err.find("2 of 2 files could not be read"), std::string::npos) << two.err;
}

// A path that begins with "/" is a file on every system, never an option.
TEST_F(InfoAndShowCommands, ArgumentBeginningWithASlashIsAPath) {
    const CliRun info = run({"info", "/no-such-folder-of-ctl/f.bin"});
    EXPECT_EQ(info.exitCode, 1) << info.err;
    EXPECT_NE(info.err.find("/no-such-folder-of-ctl/f.bin"), std::string::npos) << info.err;
    EXPECT_EQ(info.err.find("required"), std::string::npos) << info.err;
}

// A file name that is not UTF-8 is written with its stray bytes escaped, and the other
// files' results still stand.
TEST_F(InfoAndShowCommands, JsonOfANameThatIsNotUtf8) {
    if (!test::kFileNamesAreBytes) GTEST_SKIP() << test::kNamesAreNotBytes;
    // The byte E9 followed by a full stop is not a valid UTF-8 sequence. The full stop also ends
    // the hexadecimal escape in this literal.
    const std::string latin1 = path("caf\xE9.bin");
    ASSERT_EQ(run({"show", "new", "-o", latin1}).exitCode, 0);
    ASSERT_EQ(run({"show", "new", "-o", path("b.bin")}).exitCode, 0);
    const CliRun info = run({"info", latin1, path("b.bin"), "--json"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const auto j = nlohmann::json::parse(info.out);
    ASSERT_EQ(j.size(), 2u);
    // The doubled backslash stands for four plain characters, a backslash and xE9, in place of the
    // one stray byte.
    EXPECT_EQ(j[0]["file"], path("caf\\xE9.bin"));
    EXPECT_EQ(j[1]["file"], path("b.bin"));
}

} // namespace
} // namespace ctl::cli
