/*
 * Imports fixture files with profile import-qxf and checks the binary profile, the messages and
 * the JSON report that come out. A fixture can offer several modes, and one mode's channels become
 * the channels of a profile for the chosen model. What does not fit is shortened and reported in
 * notes, which go to the error stream, or into the JSON when --json is given.
 */
#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ctl::cli {
namespace {

using nlohmann::json;
using ProfileImportQxf = TempFolderTest;

// The folder comes from a macro that the build has to define as a string.
std::string sample(const char* name) { return std::string(CONTROLLER_TEST_DATA_DIR) + "/" + name; }

TEST_F(ProfileImportQxf, MovingHeadBecomesA16ChannelProfileWithNotes) {
    const CliRun r = run({"profile", "import-qxf", sample("moving-head.qxf"), "--mode", "Extended", "--model", "16ch",
                          "-o", path("mh.bin")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("2432 bytes, digi 32U layout"), std::string::npos) << r.out;
    // Notes count channels from 1, while the JSON array below counts from 0: channel 9 here is
    // channels[8] there.
    EXPECT_NE(r.err.find("note: " + sample("moving-head.qxf") + ": channel 9 (Gobo wheel): 40 capabilities"),
              std::string::npos)
        << r.err;

    // The profile command reads the file back as the import made it.
    const CliRun dumped = run({"profile", "dump", path("mh.bin"), "--model", "16ch"});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    const json profile = json::parse(dumped.out);
    ASSERT_EQ(profile["channels"].size(), 10u);
    EXPECT_EQ(profile["channels"][0]["role"], "PAN");
    EXPECT_EQ(profile["channels"][3]["role"], "TILTFINE");
    // The gobo wheel's 40 capabilities were brought down to 32 presets, which is what the note
    // above reports.
    EXPECT_EQ(profile["channels"][8]["presets"].size(), 32u);
    // Channel numbers inside a profile count from 1, so 5 means channels[4].
    EXPECT_EQ(profile["blackout"]["channel"], 5);
}

// A fixture file's mode name and the notes about its channels are shown, not acted on
// by the terminal: the ESC in them is written out.
TEST_F(ProfileImportQxf, ControlCharactersOfTheFixtureAreWrittenOut) {
    // The mode lists a channel that the fixture does not define, so its name, ESC included, must
    // turn up in a note. The only mode is taken without --mode. In the C++ text the bracket after
    // \x1B ends the escape, as it is no hex digit.
    const std::string fixture = write("odd.qxf",
                                      "<FixtureDefinition><Model>X</Model><Channel Name=\"C\"/>"
                                      "<Mode Name=\"two\x1B]0;lines\"><Channel Number=\"0\">C</Channel>"
                                      "<Channel Number=\"1\">Gh\x1B[2Jost</Channel></Mode></FixtureDefinition>");
    const CliRun r = run({"profile", "import-qxf", fixture, "--model", "16ch", "-o", path("odd.bin")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The doubled backslash makes this the four visible characters \x1B, not the ESC byte itself.
    EXPECT_NE(r.out.find("from mode \"two\\x1B]0;lines\""), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("(Gh\\x1B[2Jost): the fixture defines no such channel"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x1B'), std::string::npos);
    EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
}

TEST_F(ProfileImportQxf, JsonListsTheProfileAndNotes) {
    const CliRun r = run({"profile", "import-qxf", sample("rgb-par.qxf"), "--mode", "5 Channel", "--model", "32ch",
                          "-o", path("par.bin"), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json out = json::parse(r.out);
    EXPECT_EQ(out["mode"], "5 Channel");
    // The folded arrow, and the channel and preset names cut to 8 characters.
    ASSERT_EQ(out["notes"].size(), 3u);
    // The cut keeps the first 8 characters, spaces counted: "Master dimmer" becomes "Master d".
    EXPECT_EQ(out["notes"][1], "channel names cut to 8 characters: \"Master dimmer\" -> \"Master d\", "
                               "\"Programmes\" -> \"Programm\"");
    EXPECT_EQ(out["profile"]["channels"][3]["role"], "MASTER");
    // With --json the notes are in the document, so nothing is repeated on the error stream.
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(ProfileImportQxf, ErrorsAreOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Leaving out --mode is an error only when the fixture has several modes, and the message then
    // lists them to choose from.
    const Case cases[] = {
        {{sample("rgb-par.qxf")}, "has several modes; its modes are \"3 Channel\", \"5 Channel\""},
        {{sample("rgb-par.qxf"), "--mode", "7 Channel"}, "has no mode \"7 Channel\""},
        {{path("missing.qxf"), "--mode", "x"}, "missing.qxf"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"profile", "import-qxf"};
        // The case's own arguments go straight after the subcommand, so the fixture path comes
        // first and the options shared by all cases last.
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--model", "16ch", "-o", path("out.bin")});
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The cases share one output path, so a file written by any of them would show here.
        EXPECT_FALSE(std::filesystem::exists(path("out.bin")));
    }
}

} // namespace
} // namespace ctl::cli
