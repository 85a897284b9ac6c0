// One exit-code table for identify, list, read and write: 0 success, 1 other error,
// 2 refused or usage, 3 lost contact or silence, 4 new contact needed, 5 verify
// mismatch, 130 interrupted (the Ctrl-C test is in ReadCommandTest). Every outcome of
// the four commands against the simulator, in real time on the fast wire.
#include "core/cli/CliTestSupport.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

#include "core/formats/DataFileHeader.h"
#include "sim/ControllerConstants.h"

namespace ctl::cli {
namespace {

// One outcome of one command. In the arguments, {program}, {unit}, {firmware}, {text}
// and {existing} stand for the fixture's files and {new} for a name not yet taken.
struct ExitCase {
    const char* label; // the case's name in the test list
    std::vector<std::string> args;
    int exitCode;
    const char* jsonOutcome = nullptr; // --json is added and the object's "outcome" checked
    bool usage = false;                // a usage error: the option parser's lines
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.label; }

class ExitCodes : public TempFolderTest {
protected:
    std::string dataFile(const std::string& name, std::uint8_t kind, std::uint8_t type, std::size_t payload) {
        const auto header = encodeDataFileHeader(kind, type, {}, FileDate{2026, 12, 21});
        std::string bytes(header.bytes.begin(), header.bytes.end());
        for (std::size_t i = 0; i < payload; ++i) bytes.push_back(static_cast<char>(i * 7));
        return write(name, bytes);
    }
    // A 32U firmware image of loader code 1 with its three sections.
    std::string digi32uImage(const std::string& name, const std::string& s1, const std::string& s2, const std::string& s3) {
        std::string image(64, '\0');
        std::copy(sim::constants::kFileSignature.begin(), sim::constants::kFileSignature.end(), image.begin());
        image[16] = 39;
        image[17] = 5;
        image[23] = 1;
        image[33] = static_cast<char>(s2.size());
        image[37] = static_cast<char>(s1.size());
        return write(name, image + s1 + s2 + s3);
    }
};

// Each case is a test of its own: most wait in real time for a silence or a lost line,
// and side by side they take no longer than the slowest.
class ExitCodeTable : public ExitCodes, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitCodeTable, CommandExitsWithItsCode) {
    const ExitCase& c = GetParam();
    const std::map<std::string, std::string> files = {
        {"{program}", dataFile("prog.bin", 16, 3, 254 + 1024)},
        {"{unit}", dataFile("unit.bin", 12, 5, 2112)},
        {"{firmware}", digi32uImage("fw.bin", "\x01\x02\x03\x04", "abc", "section three")},
        {"{text}", write("x.bin", "not a data file")},
        {"{existing}", write("existing.bin", "kept")},
        {"{new}", path("out.bin")},
    };
    std::vector<std::string> args;
    std::string line;
    for (const std::string& a : c.args) {
        const auto file = files.find(a);
        args.push_back(file == files.end() ? a : file->second);
        line += args.back() + " ";
    }
    if (c.jsonOutcome) args.push_back("--json");
    const CliRun r = run(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << line << "\n" << r.err;
    if (c.exitCode != 0 && !c.usage) {
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << line << "\n" << r.err;
    }
    if (!c.jsonOutcome) return;
    const auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << line << ": not one JSON object: " << r.out;
    EXPECT_EQ(j["outcome"], c.jsonOutcome) << line;
    if (c.exitCode != 0 && args[0] == "write") {
        EXPECT_TRUE(j["reason"].is_string()) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Identify, ExitCodeTable, ::testing::ValuesIn(std::vector<ExitCase>{
    {"Identified", {"identify", "--port", "sim:digi32u,wire=fast"}, 0},
    {"NoSuchPort", {"identify", "--port", "no-such-port"}, 1},
    {"NoPort", {"identify"}, 2, nullptr, true}, // --port is required
    {"NegativeTimeout", {"identify", "--port", "sim:5", "--timeout", "-1"}, 2, nullptr, true},
    {"NoAnswer", {"identify", "--port", "sim:5,silent-after=0,wire=fast", "--timeout", "0.3"}, 3}, // was 2
    {"SilentInTheIdentification", {"identify", "--port", "sim:5,silent-after=10,wire=fast"}, 3}, // was 1
    {"LineDropped", {"identify", "--port", "sim:5,drop-at=10,wire=fast"}, 3},                   // was 1
}));

INSTANTIATE_TEST_SUITE_P(List, ExitCodeTable, ::testing::ValuesIn(std::vector<ExitCase>{
    {"Listed", {"list", "--port", "sim:kv8,wire=fast", "--group", "programs"}, 0},
    {"NoSuchPort", {"list", "--port", "no-such-port", "--group", "units"}, 1},
    {"UnknownGroup", {"list", "--port", "sim:kv8", "--group", "scenes"}, 2},
    {"GroupTheControllerLacks", {"list", "--port", "sim:kv8,wire=fast", "--group", "shapes"}, 2},
    {"SilentInTheIdentification", {"list", "--port", "sim:digi32u,silent-after=10,wire=fast", "--group", "units"}, 3},
    // The 32U's identification takes 135 handshake bytes; silent in the list read.
    {"SilentInTheList",
     {"list", "--port", "sim:digi32u,silent-after=300,wire=fast", "--group", "units", "--timeout", "0.3"}, 3},
}));

INSTANTIATE_TEST_SUITE_P(Read, ExitCodeTable, ::testing::ValuesIn(std::vector<ExitCase>{
    {"Saved",
     {"read", "--port", "sim:halcyra8,wire=fast", "--group", "presets", "--item", "3", "-o", "{new}"}, 0, "saved"},
    {"NoSuchPort", {"read", "--port", "no-such-port", "--group", "presets", "-o", "{new}"}, 1},
    {"OutputExists",
     {"read", "--port", "sim:halcyra8,wire=fast", "--group", "presets", "-o", "{existing}"}, 2, "refused"},
    {"NoOutput", {"read", "--port", "sim:halcyra8", "--group", "presets"}, 2, nullptr, true},
    {"LineDropped",
     {"read", "--port", "sim:halcyra8,drop-at=10,wire=fast", "--group", "presets", "-o", "{new}"}, 3, "lost"},
    {"SilentInTheIdentification",
     {"read", "--port", "sim:halcyra8,silent-after=10,wire=fast", "--group", "presets", "-o", "{new}"}, 3, "lost"},
    {"SilentInTheRead",
     {"read", "--port", "sim:halcyra8,silent-after=200,wire=fast", "--group", "all-data", "--timeout", "0.3", "-o",
      "{new}"},
     3, "lost"},
}));

INSTANTIATE_TEST_SUITE_P(Write, ExitCodeTable, ::testing::ValuesIn(std::vector<ExitCase>{
    {"Ready", {"write", "--port", "sim:kv8,wire=fast", "{program}", "--place", "3"}, 0, "ready"},
    {"NoSuchPort", {"write", "--port", "no-such-port", "{program}", "--place", "3"}, 1, "failed"},
    {"NotADataFile", {"write", "--port", "COM250", "{text}"}, 2, "refused"}, // before contact
    {"PlaceAndFreePlace",
     {"write", "--port", "COM250", "{program}", "--place", "1", "--free-place"}, 2, "refused"}, // before contact
    {"NoPlace", {"write", "--port", "sim:kv8,wire=fast", "{program}"}, 2, "refused"},
    {"AnotherFamily", {"write", "--port", "sim:digi32u,wire=fast", "{program}", "--place", "1"}, 2, "refused"},
    // memory=pattern holds units in slots 1, 2 and 5: the list's first entry and a
    // free slot cannot be overwritten.
    {"TheListsFirstEntry",
     {"write", "--port", "sim:digi32u,memory=pattern,wire=fast", "{unit}", "--place", "1"}, 2, "refused"},
    {"AFreeSlot", {"write", "--port", "sim:digi32u,memory=pattern,wire=fast", "{unit}", "--place", "3"}, 2, "refused"},
    {"AUsedSlot", {"write", "--port", "sim:digi32u,memory=pattern,wire=fast", "{unit}", "--place", "2"}, 0, "ready"},
    // --timeout is the silence allowed in the copy; the contact gets at least 10 s.
    {"NoAnswer",
     {"write", "--port", "sim:kv8,silent-after=0,wire=fast", "{program}", "--place", "3", "--timeout", "0.3"}, 3,
     "lost"},
    {"LineDropped", {"write", "--port", "sim:kv8,drop-at=10,wire=fast", "{program}", "--place", "3"}, 3, "lost"},
    {"SilentInTheCopy",
     {"write", "--port", "sim:kv8,silent-after=400,wire=fast", "{program}", "--place", "3", "--timeout", "0.3"}, 3,
     "lost"},
    {"NewContactNeeded", {"write", "--port", "sim:digi32u,loader=4,wire=fast", "{firmware}"}, 4, "recontact"},
    {"VerifyMismatch",
     {"write", "--port", "sim:kv8,corrupt-write=10,wire=fast", "{program}", "--place", "1", "--verify"}, 5, "mismatch"},
}));

// Mends: with --json a refusal prints its object too, before contact or after; a
// profile downloaded into a unit-library controller names the place the controller
// answered; --verify that compares nothing says why.
TEST_F(ExitCodes, WriteJsonNamesTheReasonThePlaceAndWhyNothingWasVerified) {
    const CliRun refused = run({"write", "--port", "COM250", write("a.bin", "not a data file"), "--json"});
    EXPECT_EQ(refused.exitCode, 2);
    const auto r = nlohmann::json::parse(refused.out);
    EXPECT_EQ(r["outcome"], "refused");
    EXPECT_NE(r["reason"].get<std::string>().find("signature"), std::string::npos);
    EXPECT_TRUE(r["deviceType"].is_null());

    const CliRun firmware = run({"write", "--port", "sim:digi32u,loader=1,wire=fast", digi32uImage("fw.bin", "a", "b", "cd"),
                                 "--verify", "--json"});
    ASSERT_EQ(firmware.exitCode, 0) << firmware.err;
    const auto f = nlohmann::json::parse(firmware.out);
    EXPECT_TRUE(f["verified"].is_null());
    EXPECT_NE(f["verifySkipped"].get<std::string>().find("firmware"), std::string::npos);
    EXPECT_NE(firmware.err.find("nothing verified: a firmware image"), std::string::npos) << firmware.err;

    const CliRun sorted = run({"write", "--port", "sim:digi32u,memory=pattern,wire=fast", dataFile("u.bin", 12, 5, 2112),
                               "--free-place", "--verify", "--json"});
    ASSERT_EQ(sorted.exitCode, 0) << sorted.err;
    const auto s = nlohmann::json::parse(sorted.out);
    EXPECT_EQ(s["place"], 3);
    EXPECT_NE(s["verifySkipped"].get<std::string>().find("sorts itself"), std::string::npos);

    // A classic profile named "Spot" with one channel and its terminator record.
    std::string payload(778 - 320, '\0');
    payload[529 - 320] = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        payload[576 - 320 + i] = static_cast<char>((i < 4 ? "Spot"[i] : ' ') ^ sim::constants::kCommentMask);
    }
    payload += std::string(1, '\xFF') + std::string(45, '\0');
    const auto header = encodeDataFileHeader(1, 0, {}, FileDate{2026, 12, 21});
    const std::string profile = write("spot.bin", std::string(header.bytes.begin(), header.bytes.end()) + payload);
    const CliRun download = run({"write", "--port", "sim:rx528,wire=fast", profile, "--verify", "--json"});
    ASSERT_EQ(download.exitCode, 0) << download.err;
    const auto d = nlohmann::json::parse(download.out);
    EXPECT_EQ(d["place"], "free");
    EXPECT_NE(d["verifySkipped"].get<std::string>().find("unit-library"), std::string::npos);
}

TEST_F(ExitCodes, EveryControllerCommandsHelpShowsTheTable) {
    for (const char* command : {"identify", "list", "read", "write"}) {
        const CliRun help = run({command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find("Exit codes: 0 success, 1 other error, 2 refused or usage, 3 lost contact or silence, 4 "
                                "new contact needed, 5 verify mismatch, 130 interrupted."),
                  std::string::npos)
            << command << ": " << help.out;
    }
}

} // namespace
} // namespace ctl::cli
