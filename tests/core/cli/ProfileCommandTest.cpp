/*
 * Runs the profile subcommands on files in a temporary folder and checks exit codes, messages and
 * the files left behind. Most tests take the same path: JSON text is written to a source file,
 * build turns it into a binary profile, and dump, convert or listing then reads that binary. A
 * successful build is therefore asserted first wherever a later step needs its output. Refusals
 * are checked by exit code 1 and by the text on the error stream, and in several tests also by the
 * absence of an output file.
 */
#include "CliTestSupport.h"
#include "support/PlatformLimits.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


#include <filesystem>
#include <fstream>

namespace ctl::cli {
namespace {

using nlohmann::json;

// Adds to the temporary folder a way to read a binary profile back as JSON, so that tests can
// compare fields instead of bytes.
class ProfileCommand : public TempFolderTest {
protected:
    // A failed dump is recorded with EXPECT, since gtest's ASSERT macros cannot be used in a
    // function that returns a value. It then gives a null json, because parsing the output of a
    // failed run could throw and hide the real message.
    json dump(const std::string& file, const std::string& model, const std::string& language = "en") {
        const CliRun r = run({"profile", "dump", file, "--model", model, "--language", language});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.exitCode == 0 ? json::parse(r.out) : json();
    }
};

// Every field of each model, with names already padded as the layouts store them. (The
// digi 64U layout carries no entries of a percent channel: they keep the new profile's.)
const char* kProfiles[] = {
    R"({"model": "16ch", "name": "Spot 575        ", "comment": ["line one", "két"],
        "channels": [
          {"name": "DIM     ", "role": "DIMMER", "percent": true, "presets": [{"to": 255, "name": "-       "}]},
          {"name": "GOBO    ", "role": "B.OUT", "percent": false,
           "presets": [{"to": 10, "name": "OPEN    "}, {"to": 255, "name": "STAR    "}]}],
        "blackout": {"channel": 2, "open": 3, "closed": 4}, "lamp": {"channel": 2, "on": 5, "off": 6},
        "reset": {"channel": 1, "active": 7}, "strobe": {"channel": 2, "active": 8},
        "sliders": [2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})",
    R"({"model": "20ch", "name": "Scan      ", "manufacturer": "Vostrel     ", "comment": [],
        "channels": [{"name": "PAN      ", "role": "PAN",
                      "presets": [{"to": 100, "name": "LEFT     "}, {"to": 255, "name": "RIGHT    "}]}],
        "blackout": {"channel": 0, "open": 0, "closed": 0}, "lamp": {"channel": 0, "on": 0, "off": 0},
        "reset": {"channel": 0, "active": 0},
        "sliders": [1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})",
    R"({"model": "32ch", "name": "Wash            ", "manufacturer": "Éjjel           ",
        "channels": [{"name": "R       ", "role": "SOFT", "percent": false, "presets": [{"to": 255, "name": "-       "}]},
                     {"name": "G       ", "role": "MASTER", "percent": true, "presets": [{"to": 255, "name": "-"}]}],
        "blackout": {"channel": 33, "open": 1, "closed": 2}, "lamp": {"channel": 0, "on": 0, "off": 0},
        "reset": {"channel": 0, "active": 0}, "strobe": {"channel": 0, "active": 0},
        "sliders": [1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})",
};

// The comparison is exact, so a field that is lost, added or padded differently on the way fails
// the test. Key order does not matter, because nlohmann compares objects by key; the order of
// channels, presets and sliders does.
TEST_F(ProfileCommand, BuildThenDumpGivesTheSameJson) {
    for (const char* text : kProfiles) {
        const json expected = json::parse(text);
        // The model names the files and is also passed to dump, so each profile is read back in
        // the shape it was written in.
        const std::string model = expected["model"];
        const std::string source = write(model + ".json", text);
        const CliRun built = run({"profile", "build", source, "-o", path(model + ".bin")});
        ASSERT_EQ(built.exitCode, 0) << built.err;
        EXPECT_EQ(dump(path(model + ".bin"), model), expected) << model;
    }
}

TEST_F(ProfileCommand, ConvertFitsTheProfileToAnotherModel) {
    const std::string source = write("a.json", kProfiles[0]);
    ASSERT_EQ(run({"profile", "build", source, "-o", path("a.bin")}).exitCode, 0);
    const CliRun converted = run({"profile", "convert", path("a.bin"), "--model", "32ch", "-o", path("b.bin")});
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    const json wide = dump(path("b.bin"), "32ch");
    // Channel 1 was a DIMMER in the 16ch profile; the 32ch profile has it as MASTER.
    EXPECT_EQ(wide["channels"][0]["role"], "MASTER");
    // The source has two comment lines, but a 32ch profile has no comment field, so the key must
    // be gone and not merely empty.
    EXPECT_FALSE(wide.contains("comment"));
    EXPECT_EQ(std::filesystem::file_size(path("b.bin")), 2168u);

    // Refused for b.bin, while the next line converts a.bin to the same model and the same output
    // path. The refusal thus depends on the source profile and not on 20ch as a target.
    ASSERT_EQ(run({"profile", "convert", path("b.bin"), "--model", "20ch", "-o", path("c.bin")}).exitCode, 1);
    ASSERT_EQ(run({"profile", "convert", path("a.bin"), "--model", "20ch", "-o", path("c.bin")}).exitCode, 0);
    const json genius = dump(path("c.bin"), "20ch");
    // The name field shrinks from 16 characters to 10: the 8 of "Spot 575" and two of its padding
    // spaces remain.
    EXPECT_EQ(genius["name"], "Spot 575  ");
    EXPECT_FALSE(genius.contains("strobe"));
    EXPECT_FALSE(genius["channels"][0].contains("percent"));
}

// Field paths count from 1, so presets[2].to is the second entry. The entries of a channel must
// rise and end at 255: 255 then 20 is reported at presets[1].to, 20 then 10 at presets[2].to, and
// a lone 20 at presets as a whole.
TEST_F(ProfileCommand, BuildRefusesWhatTheModelCannotHoldAndNamesTheField) {
    // One valid channel shared by the cases whose fault lies elsewhere, so that the field put in
    // front of it is the only thing to refuse.
    const std::string base = R"("channels": [{"name": "A", "role": "-", "presets": [{"to": 255, "name": "-"}]}])";
    const struct {
        std::string json;
        std::string field;
    } cases[] = {
        {R"({"model": "16ch", "manufacturer": "X", )" + base + "}", "manufacturer"},
        {R"({"model": "32ch", "comment": ["x"], )" + base + "}", "comment"},
        {R"({"model": "20ch", "strobe": {"channel": 1, "active": 1}, )" + base + "}", "strobe"},
        {R"({"model": "20ch", "channels": [{"name": "A", "percent": true, "presets": [{"to": 255}]}]})",
         "channels[1].percent"},
        {R"({"model": "16ch", "channels": [{"name": "A", "role": "SOFT", "presets": [{"to": 255}]}]})",
         "channels[1].role"},
        {R"({"model": "16ch", "channels": [{"name": "A", "presets": [{"to": 255}, {"to": 20}]}]})",
         "channels[1].presets[1].to"},
        {R"({"model": "16ch", "channels": [{"name": "A", "presets": [{"to": 20}]}]})", "channels[1].presets"},
        {R"({"model": "16ch", "channels": [{"name": "A", "presets": [{"to": 20}, {"to": 10}, {"to": 255}]}]})",
         "channels[1].presets[2].to"},
        {R"({"model": "16ch", "channels": [{"name": "A", "presets": [{"to": 256}]}]})", "channels[1].presets[1].to"},
        // Beyond long long: still reported as the number given.
        {R"({"model": "16ch", "channels": [{"name": "A", "presets": [{"to": 9223372036854775808}]}]})",
         "channels[1].presets[1].to: 9223372036854775808 is outside 0..255"},
        // Texts the profile cannot store: no Windows-1250 byte, or a control character.
        {R"({"model": "16ch", "name": "Spot \u263A", )" + base + "}", "name: character 6 (U+263A)"},
        {R"({"model": "16ch", "channels": [{"name": "A\tB", "presets": [{"to": 255}]}]})",
         "channels[1].name: character 2 (U+0009) is a control character"},
        {R"({"model": "16ch", "channels": [{"name": "A", "presets": [{"to": 255, "name": "\u0001"}]}]})",
         "channels[1].presets[1].name"},
        {R"({"model": "20ch", "manufacturer": "\u4E2D", )" + base + "}", "manufacturer"},
        {R"({"model": "16ch", "comment": ["ok", "bell\u0007"], )" + base + "}", "comment[2]"},
        {R"({"model": "16ch", "channels": [{"name": "NINE CHAR", "presets": [{"to": 255}]}]})", "channels[1].name"},
        {R"({"model": "16ch", "blackout": {"channel": 33}, )" + base + "}", "blackout.channel"},
        {R"({"model": "16ch", "sliders": [2], )" + base + "}", "sliders[1]"},
        {R"({"model": "16ch", "colour": 1, )" + base + "}", "colour"},
        {R"({"model": "24ch", )" + base + "}", "model"},
        {R"({"model": "16ch", "channels": [{"role": "PAN", "presets": [{"to": 255}]},
                                           {"role": "PAN", "presets": [{"to": 255}]}]})", "channels[2].role"},
        {R"({"model": "16ch", "blackout": {"channel": 1}, )" + base + "}", "blackout.channel"},
    };
    // Each case overwrites bad.json but must never create bad.bin, so a file left by one case
    // would also fail the cases after it.
    for (const auto& c : cases) {
        const std::string source = write("bad.json", c.json);
        const CliRun r = run({"profile", "build", source, "-o", path("bad.bin")});
        EXPECT_EQ(r.exitCode, 1) << c.json;
        // A case naming more than the field gives its message's start.
        const std::string expected = c.field.find(':') == std::string::npos ? c.field + ":" : c.field;
        // The colon added to a bare path marks where it ends: "channels[1].presets:" does not
        // match a message about "channels[1].presets[1].to:".
        EXPECT_NE(r.err.find(expected), std::string::npos) << c.field << " / " << r.err;
        EXPECT_FALSE(std::filesystem::exists(path("bad.bin")));
    }

    // A 16-channel profile with more entries than the digi 32U name table holds.
    json many = json::parse(R"({"model": "16ch", "channels": []})");
    // Four channels of 32 entries make 128 against a table of 96. Each channel is valid by itself,
    // rising from 1 to 31 and ending at 255, so only the total can be refused.
    for (int ch = 0; ch < 4; ++ch) {
        json presets = json::array();
        // nlohmann reads a braced list of pairs that each start with a string as an object, so
        // this appends {"to": e, "name": "X"}.
        for (int e = 1; e <= 31; ++e) presets.push_back({{"to", e}, {"name", "X"}});
        presets.push_back({{"to", 255}, {"name", "END"}});
        many["channels"].push_back({{"name", "C"}, {"presets", presets}});
    }
    const CliRun r = run({"profile", "build", write("many.json", many.dump()), "-o", path("many.bin")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("128 entries"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("96"), std::string::npos) << r.err;
}

// An output that is the input, through any path or link, is refused before any work.
TEST_F(ProfileCommand, OutputThatIsTheInputIsRefusedAndTheInputKept) {
    const std::string source = write("a.json", kProfiles[0]);
    ASSERT_EQ(run({"profile", "build", source, "-o", path("a.bin")}).exitCode, 0);
    // A second name for the same file: a symbolic link where there are any, else a hard link.
    if (test::kHasPosixFileNodes) {
        // A symbolic link's relative target is resolved from the link's own folder, so the bare
        // name finds a.bin in dir. The hard link below needs the full path, which would otherwise
        // be taken from the working directory.
        std::filesystem::create_symlink("a.bin", dir / "link.bin");
    } else {
        std::filesystem::create_hard_link(dir / "a.bin", dir / "link.bin");
    }
    // Taken before the runs, to show afterwards that none of them truncated or rewrote the file.
    const auto bin = std::filesystem::file_size(path("a.bin"));
    // In turn: another spelling of the path, a link as the output, a link as the input, and the
    // very same path. The last one hands JSON to import-qxf, which does not matter because the
    // refusal comes before the input is parsed.
    const std::vector<std::vector<std::string>> runs = {
        {"profile", "build", source, "-o", path("./a.json")},
        {"profile", "convert", path("a.bin"), "--model", "16ch", "-o", path("link.bin")},
        {"profile", "listing", path("link.bin"), "-o", path("a.bin")},
        {"profile", "import-qxf", source, "--model", "16ch", "-o", source},
    };
    for (const auto& args : runs) {
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args[1];
        // args[2] is the input path in all four commands, and the message must quote it as it was
        // typed.
        EXPECT_NE(r.err.find("same file as the input \"" + args[2] + "\""), std::string::npos) << r.err;
    }
    EXPECT_EQ(std::filesystem::file_size(source), std::string(kProfiles[0]).size());
    EXPECT_EQ(std::filesystem::file_size(path("a.bin")), bin);
}

TEST_F(ProfileCommand, DeeplyNestedJsonIsRefusedWithoutCrashing) {
    // The brackets balance, so the text is well-formed JSON and its depth of 50000 is what must
    // stop it. A parser that recursed once per level could run out of stack here.
    const std::string deep = "{\"model\": " + std::string(50000, '[') + std::string(50000, ']') + "}";
    const CliRun r = run({"profile", "build", write("deep.json", deep), "-o", path("deep.bin")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("nested deeper than"), std::string::npos) << r.err;
}

// A text of more values than any file holds (here 2.1 million empty objects in 6 MB) is
// refused before a document is built for it.
TEST_F(ProfileCommand, JsonOfMoreValuesThanAnyFileIsRefused) {
    std::string many = "[";
    for (int i = 0; i < 2'100'000; ++i) many += "{},";
    // The last object has no comma after it, which keeps the array valid JSON, so the number of
    // values is the only ground for refusal.
    many += "{}]";
    const CliRun r = run({"profile", "build", write("many.json", many), "-o", path("many.bin")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("holds more than 2000000 values"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path("many.bin")));
}

// A valid profile followed by a great many bytes is read up to the largest layout, and
// says so.
TEST_F(ProfileCommand, DumpOfAFileLongerThanAnyLayoutSaysSo) {
    const std::string source = write("a.json", kProfiles[0]);
    ASSERT_EQ(run({"profile", "build", source, "-o", path("a.bin")}).exitCode, 0);
    // Appends 4 MiB after the valid profile. The temporary stream closes at the end of this
    // statement, so all the bytes are in the file before dump opens it.
    std::ofstream(path("a.bin"), std::ios::binary | std::ios::app) << std::string(4 << 20, 'x');
    const CliRun r = run({"profile", "dump", path("a.bin"), "--model", "16ch"});
    // The extra bytes bring a message on the error stream but no failure: the profile in front of
    // them is still dumped.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("longer than any profile layout"), std::string::npos) << r.err;
}

TEST_F(ProfileCommand, UnrecognisedAndBrokenInputsFailWithOneLine) {
    const std::string text = write("notes.txt", "just some text that is long enough to have a kind byte\n");
    std::vector<std::vector<std::string>> runs = {
        {"profile", "dump", text, "--model", "16ch"},
        {"profile", "dump", path("missing.bin"), "--model", "16ch"},
        {"profile", "listing", text, "-o", path("out.txt")},
        {"profile", "build", write("broken.json", "{\"model\": "), "-o", path("x.bin")},
    };
    if (test::kHasPosixFileNodes) {
        // Opening a FIFO for reading normally blocks until a writer appears, and there is none
        // here, so a command that simply opened it would hang the test.
        const std::string fifo = path("fifo");
        ASSERT_TRUE(test::makeFifo(fifo));
        runs.push_back({"profile", "dump", fifo, "--model", "16ch"}); // refused at once, never waited on
    }
    for (const auto& args : runs) {
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 1) << args[1];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(ProfileCommand, DumpPicksTheGeniusNameSlotByLanguageAndListingWritesText) {
    const std::string source = write("g.json", kProfiles[1]);
    ASSERT_EQ(run({"profile", "build", source, "-o", path("g.bin")}).exitCode, 0);
    // The file was built from a 20ch profile but is dumped as 16ch, so the preset name comes back
    // 8 characters wide instead of 9. The build gave only one name, and it must be found when
    // German is asked for too.
    EXPECT_EQ(dump(path("g.bin"), "16ch", "de")["channels"][0]["presets"][0]["name"], "LEFT    ");
    const CliRun listed = run({"profile", "listing", path("g.bin"), "-o", path("g.txt")});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // Binary mode keeps the "\r\n" line ends as they are in the file; text mode on Windows would
    // turn them into "\n" and the search below would fail.
    std::ifstream in(path("g.txt"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The first preset ends at 100 and so covers 0 to 100, with the numbers padded to three
    // places.
    EXPECT_NE(text.find("  0 - 100   LEFT    \r\n"), std::string::npos);
}

} // namespace
} // namespace ctl::cli
