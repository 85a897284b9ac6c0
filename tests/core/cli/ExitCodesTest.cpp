// One exit-code table for identify, list, read and write: 0 success, 1 other error,
// 2 refused or usage, 3 lost contact or silence, 4 new contact needed, 5 verify
// mismatch, 130 interrupted (the Ctrl-C test is in ReadCommandTest). Every outcome of
// the four commands against the simulator, in real time on the fast wire.
#include "core/cli/CliTestSupport.h"

#include <nlohmann/json.hpp>

#include "core/formats/DataFileHeader.h"
#include "sim/ControllerConstants.h"

namespace ctl::cli {
namespace {

class ExitCodes : public TempFolderTest {
protected:
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* jsonOutcome = nullptr; // --json is added and the object's "outcome" checked
        bool usage = false;                // a usage error: the option parser's lines
    };
    void expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            std::vector<std::string> args = c.args;
            if (c.jsonOutcome) args.push_back("--json");
            const CliRun r = run(args);
            std::string line;
            for (const auto& a : args) line += a + " ";
            EXPECT_EQ(r.exitCode, c.exitCode) << line << "\n" << r.err;
            if (c.exitCode != 0 && !c.usage) {
                EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << line << "\n" << r.err;
            }
            if (!c.jsonOutcome) continue;
            const auto j = nlohmann::json::parse(r.out, nullptr, false);
            ASSERT_FALSE(j.is_discarded()) << line << ": not one JSON object: " << r.out;
            EXPECT_EQ(j["outcome"], c.jsonOutcome) << line;
            if (c.exitCode != 0 && args[0] == "write") {
                EXPECT_TRUE(j["reason"].is_string()) << line;
            }
        }
    }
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

TEST_F(ExitCodes, Identify) {
    expect({
        {{"identify", "--port", "sim:digi32u,wire=fast"}, 0},
        {{"identify", "--port", "no-such-port"}, 1},
        {{"identify"}, 2, nullptr, true}, // --port is required
        {{"identify", "--port", "sim:5", "--timeout", "-1"}, 2, nullptr, true},
        {{"identify", "--port", "sim:5,silent-after=0,wire=fast", "--timeout", "0.3"}, 3}, // no answer: was 2
        {{"identify", "--port", "sim:5,silent-after=10,wire=fast"}, 3}, // silent during identification: was 1
        {{"identify", "--port", "sim:5,drop-at=10,wire=fast"}, 3},      // the line dropped: was 1
    });
}

TEST_F(ExitCodes, List) {
    expect({
        {{"list", "--port", "sim:kv8,wire=fast", "--group", "programs"}, 0},
        {{"list", "--port", "no-such-port", "--group", "units"}, 1},
        {{"list", "--port", "sim:kv8", "--group", "scenes"}, 2},
        {{"list", "--port", "sim:kv8,wire=fast", "--group", "shapes"}, 2}, // the controller has none
        {{"list", "--port", "sim:digi32u,silent-after=10,wire=fast", "--group", "units"}, 3},
        // The 32U's identification takes 135 handshake bytes; silent in the list read.
        {{"list", "--port", "sim:digi32u,silent-after=300,wire=fast", "--group", "units", "--timeout", "0.3"}, 3},
    });
}

TEST_F(ExitCodes, Read) {
    const std::string out = path("out.bin");
    expect({
        {{"read", "--port", "sim:halcyra8,wire=fast", "--group", "presets", "--item", "3", "-o", out}, 0, "saved"},
        {{"read", "--port", "no-such-port", "--group", "presets", "-o", path("a.bin")}, 1},
        {{"read", "--port", "sim:halcyra8,wire=fast", "--group", "presets", "-o", out}, 2, "refused"}, // out exists
        {{"read", "--port", "sim:halcyra8", "--group", "presets"}, 2, nullptr, true},                   // no -o
        {{"read", "--port", "sim:halcyra8,drop-at=10,wire=fast", "--group", "presets", "-o", path("b.bin")}, 3, "lost"},
        {{"read", "--port", "sim:halcyra8,silent-after=10,wire=fast", "--group", "presets", "-o", path("c.bin")}, 3,
         "lost"},
        {{"read", "--port", "sim:halcyra8,silent-after=200,wire=fast", "--group", "all-data", "--timeout", "0.3", "-o",
          path("d.bin")},
         3, "lost"},
    });
}

TEST_F(ExitCodes, Write) {
    const std::string program = dataFile("prog.bin", 16, 3, 254 + 1024);
    const std::string unit = dataFile("unit.bin", 12, 5, 2112);
    const std::string firmware = digi32uImage("fw.bin", "\x01\x02\x03\x04", "abc", "section three");
    expect({
        {{"write", "--port", "sim:kv8,wire=fast", program, "--place", "3"}, 0, "ready"},
        {{"write", "--port", "no-such-port", program, "--place", "3"}, 1, "failed"},
        {{"write", "--port", "COM250", write("x.bin", "not a data file")}, 2, "refused"},       // before contact
        {{"write", "--port", "COM250", program, "--place", "1", "--free-place"}, 2, "refused"}, // before contact
        {{"write", "--port", "sim:kv8,wire=fast", program}, 2, "refused"},                      // no --place
        {{"write", "--port", "sim:digi32u,wire=fast", program, "--place", "1"}, 2, "refused"},  // another family
        // memory=pattern holds units in slots 1, 2 and 5: the list's first entry and a
        // free slot cannot be overwritten.
        {{"write", "--port", "sim:digi32u,memory=pattern,wire=fast", unit, "--place", "1"}, 2, "refused"},
        {{"write", "--port", "sim:digi32u,memory=pattern,wire=fast", unit, "--place", "3"}, 2, "refused"},
        {{"write", "--port", "sim:digi32u,memory=pattern,wire=fast", unit, "--place", "2"}, 0, "ready"},
        // --timeout is the silence allowed in the copy; the contact gets at least 10 s.
        {{"write", "--port", "sim:kv8,silent-after=0,wire=fast", program, "--place", "3", "--timeout", "0.3"}, 3, "lost"},
        {{"write", "--port", "sim:kv8,drop-at=10,wire=fast", program, "--place", "3"}, 3, "lost"},
        {{"write", "--port", "sim:kv8,silent-after=400,wire=fast", program, "--place", "3", "--timeout", "0.3"}, 3,
         "lost"},
        {{"write", "--port", "sim:digi32u,loader=4,wire=fast", firmware}, 4, "recontact"},
        {{"write", "--port", "sim:kv8,corrupt-write=10,wire=fast", program, "--place", "1", "--verify"}, 5, "mismatch"},
    });
}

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
