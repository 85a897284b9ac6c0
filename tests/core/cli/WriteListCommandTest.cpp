// controller-cli write and list against the simulator (real time: small copies only).
#include "core/cli/CliTestSupport.h"

#include <nlohmann/json.hpp>

#include "cli/TerminalText.h"
#include "core/common/LinkConstants.h"
#include "core/link/RealtimeLoop.h"
#include "ports/Rfc2217Server.h"
#include "sim/SimulatorName.h"
#include "support/StateFolderHere.h"

#include <thread>
#include "core/formats/DataFileHeader.h"

namespace ctl::cli {
namespace {

// Runs the command line through run() and checks what a caller sees of it: the exit code, the
// report on standard output and the message on standard error. Each command test writes what file
// it needs into the temporary folder and picks its controller by the port text: a COM name for
// refusals before contact, a simulator with its faults set after the commas, or an RFC 2217 server
// on a second thread. Exit code 0 is a finished run, 2 a refusal, 3 a lost line, 4 a request for a
// new contact and 5 a failed verify. The last test calls terminalText directly.
class WriteCommand : public TempFolderTest {
protected:
    // A KV one-program file: header, information block, 1024 program bytes.
    std::string kvProgramFile(const std::string& name = "prog.bin") {
        const auto header = encodeDataFileHeader(16, 3, {}, FileDate{2026, 12, 21});
        std::string bytes(header.bytes.begin(), header.bytes.end());
        // The cast keeps the low eight bits, so i = 37 gives 259 and is stored as 3. As 7 is odd,
        // the pattern repeats only after 256 bytes.
        for (int i = 0; i < 254 + 1024; ++i) bytes.push_back(static_cast<char>(i * 7));
        return write(name, bytes);
    }
};

TEST_F(WriteCommand, RefusesWhatTheFileAndOptionsDecideBeforeContact) {
    // The content is a well-formed program file, which leaves the ending as the reason for the
    // refusal.
    const std::string file = kvProgramFile("prog.dat");
    // A port that does not exist (a COM name is a port name on every system): a refusal
    // must come before any contact is tried.
    const CliRun wrongName = run({"write", "--port", "COM250", file, "--place", "1"});
    EXPECT_EQ(wrongName.exitCode, 2);
    EXPECT_NE(wrongName.err.find("bin"), std::string::npos);
    // A "Bin" ending is refused with the name it may take.
    const CliRun mixedCase = run({"write", "--port", "COM250", kvProgramFile("prog.Bin"), "--place", "1"});
    EXPECT_EQ(mixedCase.exitCode, 2);
    EXPECT_NE(mixedCase.err.find("rename it \"prog.bin\""), std::string::npos) << mixedCase.err;
    const CliRun noSignature = run({"write", "--port", "COM250", write("x.bin", "not a data file")});
    EXPECT_EQ(noSignature.exitCode, 2);
    const CliRun badBaud = run({"write", "--port", "COM250", kvProgramFile(), "--baud", "1234"});
    EXPECT_EQ(badBaud.exitCode, 2);
}

TEST_F(WriteCommand, CopiesVerifiesAndReportsAsJson) {
    const CliRun r = run({"write", "--port", "sim:kv8", kvProgramFile(), "--place", "3", "--verify", "--json",
                          "--baud", "115200"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["outcome"], "ready");
    EXPECT_EQ(j["place"], 3);
    EXPECT_EQ(j["verified"], true);
    // 60 + 20 + 1024 = 1104. The sum has no part for --verify, so what the read-back sends must
    // stay out of bytesSent.
    EXPECT_EQ(j["bytesSent"], 3 * 20 + 20 + 1024); // three one-byte EEPROM steps, one program write
}

TEST_F(WriteCommand, VerifyFindsAnInjectedMemoryFault) {
    const CliRun r = run({"write", "--port", "sim:kv8,corrupt-write=10", kvProgramFile(), "--place", "1", "--verify",
                          "--json", "--baud", "115200"});
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_EQ(nlohmann::json::parse(r.out)["outcome"], "mismatch");
    // Place 1 starts at address 0, so the tenth program byte lies at address 9. The EEPROM bytes
    // sent before it do not count towards corrupt-write.
    EXPECT_NE(r.err.find("address 0x000009"), std::string::npos) << r.err;
}

// A copy lost with --retries 0 keeps its journal; --resume must give the first run's
// options (place, --verify) and then ends ready, leaving no journal behind.
TEST_F(WriteCommand, ALostCopyIsResumedOnlyWithTheSameOptions) {
    // Every run below uses this one state folder, so the journal of the lost copy is still there
    // for the later runs; state must outlive them all.
    const test::StateFolderHere state(dir);
    const std::filesystem::path& journals = state.journals();
    const std::string file = kvProgramFile();
    const auto copy = [&](const std::string& port, std::vector<std::string> more) {
        std::vector<std::string> args = {"write", "--port", port, file, "--baud", "115200"};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    };
    // The copy alone is 1104 bytes and the contact counts towards the 700 as well, so the line
    // goes before the copy can finish.
    const CliRun lost = copy("sim:kv8,drop-at=700", {"--place", "3", "--retries", "0"});
    EXPECT_EQ(lost.exitCode, 3) << lost.err;
    EXPECT_NE(lost.err.find("run the same command with --resume to continue"), std::string::npos) << lost.err;
    ASSERT_FALSE(std::filesystem::is_empty(journals));

    // Each entry differs from the lost run in one option that is compared: the place, or --verify.
    const struct {
        std::vector<std::string> options;
        const char* reason;
    } refusals[] = {
        {{"--place", "4"}, "The interrupted copy went to place 3; give the same options."},
        {{"--place", "3", "--verify"}, "The interrupted copy was started without --verify; give the same options."},
    };
    // These run before the good resume and share its journal: if a refusal removed it, the next
    // run would fail for want of a journal and not for its options.
    for (const auto& refusal : refusals) {
        std::vector<std::string> options = refusal.options;
        options.push_back("--resume");
        const CliRun r = copy("sim:kv8", options);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find(refusal.reason), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::is_empty(journals)) << "a refused resume keeps the journal";
    }

    // Neither the added --json nor the missing --retries 0 makes this another copy; only the
    // compared options have to match.
    const CliRun resumed = copy("sim:kv8", {"--place", "3", "--resume", "--json"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_EQ(nlohmann::json::parse(resumed.out)["outcome"], "ready");
    EXPECT_TRUE(std::filesystem::is_empty(journals));
    // The same command again, now without a journal, must be refused and not start a new copy.
    const CliRun nothing = copy("sim:kv8", {"--place", "3", "--resume"});
    EXPECT_EQ(nothing.exitCode, 2);
    EXPECT_NE(nothing.err.find("No interrupted copy of this file into this controller"), std::string::npos)
        << nothing.err;
}

TEST_F(WriteCommand, APlaceOutOfRangeIsRefusedAfterTheIdentification) {
    const CliRun r = run({"write", "--port", "sim:kv8", kvProgramFile(), "--place", "33", "--baud", "115200"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("1 to 32"), std::string::npos) << r.err;
}

// A 32U image: loader code, section lengths (2 at 33, 1 at 37), sections 1, 2 and 3.
std::string digi32uImage(std::uint8_t loaderCode) {
    // The zero fill matters: the length fields below get only their low byte, and the other header
    // bytes stay zero.
    std::string f(64, '\0');
    std::copy(link_constants::kFileSignature.begin(), link_constants::kFileSignature.end(), f.begin());
    f[16] = 39;
    f[17] = 5;
    f[23] = static_cast<char>(loaderCode);
    f[33] = 3; // section 2
    f[37] = 4; // section 1
    // The bodies follow in the order 1, 2, 3 although the length of section 2 stands first in the
    // header. Section 1 has 4 bytes and section 2 has 3; section 3 is the remaining 10, with no
    // length written for it.
    f += std::string{static_cast<char>(loaderCode), 1, 2, 3} + "abc" + "0123456789";
    return f;
}

TEST_F(WriteCommand, UpgradesFromTheLoaderAndAsksForANewContactOnAnotherLoader) {
    const std::string image = write("fw.bin", digi32uImage(1));
    const CliRun fromLoader = run({"write", "--port", "sim:digi32u,firmware=missing", image, "--json"});
    ASSERT_EQ(fromLoader.exitCode, 0) << fromLoader.err;
    EXPECT_EQ(nlohmann::json::parse(fromLoader.out)["outcome"], "ready");
    // The image carries loader code 1 and this controller has loader 4, so the run stops at exit
    // code 4 and the caller has to make contact again.
    const CliRun otherLoader = run({"write", "--port", "sim:digi32u,loader=4", image, "--json"});
    EXPECT_EQ(otherLoader.exitCode, 4) << otherLoader.err;
    EXPECT_EQ(nlohmann::json::parse(otherLoader.out)["outcome"], "recontact");
}

TEST_F(WriteCommand, ListGivesTheNumberedPlacesAndRefusesAMissingGroup) {
    const CliRun programs = run({"list", "--port", "sim:kv8", "--group", "programs", "--json"});
    ASSERT_EQ(programs.exitCode, 0) << programs.err;
    const auto j = nlohmann::json::parse(programs.out);
    EXPECT_EQ(j["group"], "programs");
    EXPECT_EQ(j["entries"].size(), 32u);
    // The KV has no shapes, so asking for them is a refusal and not an empty list.
    EXPECT_EQ(run({"list", "--port", "sim:kv8", "--group", "shapes"}).exitCode, 2);
}

// The controller's names are shown, not acted on: an ESC, a BEL and a newline in a
// shape's name reach the terminal written out.
TEST_F(WriteCommand, ListWritesControlCharactersOfNamesVisibly) {
    RealtimeLoop serverLoop;
    Rfc2217Server server(serverLoop, *sim::parseSimulatorName("digi32u,wire=fast"));
    sim::MemoryImage& memory = server.simulator().memory();
    memory.at(0x40700).write(0x81); // shape 1 exists, one step
    // Exactly 16 bytes with the two closing spaces, the full length of a name, which the loop
    // below relies on.
    const std::string name = "Red\x1B]0;x\x07\nWash  ";
    for (std::size_t i = 0; i < 16; ++i) memory.at(0x44600 + i).write(static_cast<std::uint8_t>(name[i]));
    // Port 0 lets the system choose a free one, which server.port() gives below. Memory and
    // listening are set up before the thread starts, so nothing here races with the loop.
    ASSERT_TRUE(server.listen({"127.0.0.1", 0}).ok());
    std::thread serving([&] { serverLoop.run(); });
    const CliRun r = run({"list", "--port", "rfc2217://127.0.0.1:" + std::to_string(server.port()), "--group", "shapes"});
    // The stop is posted so that it runs on the loop's own thread. The join comes before the next
    // ASSERT, because leaving the test with a joinable thread would end the whole process.
    serverLoop.post([&] { server.stop(); serverLoop.quit(); });
    serving.join();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(" 1 - Red\\x1B]0;x\\x07\\x0AWash"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\x1B'), std::string::npos);
    // The newline inside the name would make this 33 if it got through.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 32); // one line a place
}

TEST(TerminalText, ControlCharactersAreWrittenOut) {
    struct Case {
        // The NUL case gives its length, as a plain literal would end at the NUL. The CSI literal
        // is split so that the digits of 31m are not taken into the hex escape. C2 9B is written
        // out but C2 A0 passes: the code point decides, not the lead byte.
        std::string text, shown;
    } cases[] = {
        {"plain Ünnep", "plain Ünnep"},
        {"a\tb", "a\tb"},
        {"\x1B[2J", "\\x1B[2J"},
        {"line\r\n", "line\\x0D\\x0A"},
        {std::string("nul\0", 4), "nul\\x00"},
        {"del\x7F", "del\\x7F"},
        {"csi\xC2\x9B" "31m", "csi\\u009B31m"},
        {"nbsp\xC2\xA0", "nbsp\xC2\xA0"},
    };
    for (const auto& c : cases) EXPECT_EQ(terminalText(c.text), c.shown) << c.shown;
}

} // namespace
} // namespace ctl::cli
