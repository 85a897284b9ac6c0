// controller-cli read against the simulator, in real time, on the fast wire. Ctrl-C
// and the other stop signals are tested in StopSignalPosixTest.cpp.
#include "CliTestSupport.h"
#include "support/PlatformLimits.h"
#include "core/formats/DataFileHeader.h"
#include "core/formats/FileIo.h"
#include "core/link/RealtimeLoop.h"
#include "ports/Rfc2217Server.h"
#include "sim/SimulatorName.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace ctl::cli {
namespace {

using ReadCommand = TempFolderTest;

// Binary mode keeps line ends untranslated, so a comparison with the result is exact on every
// platform.
std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(ReadCommand, SavesOnePresetWithItsHeader) {
    const std::string file = path("preset.bin");
    const CliRun r = run({"read", "--port", "sim:halcyra8,memory=pattern,wire=fast", "--group", "presets", "--item", "3",
                          "--comment", "Stage left", "--comment", "Öt", "-o", file, "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["outcome"], "saved");
    EXPECT_EQ(j["kind"], 20);
    EXPECT_EQ(j["deviceType"], 17);
    EXPECT_EQ(j["item"], 3);
    EXPECT_EQ(j["bytes"], 320 + 9);
    // The limit of 1 MiB is far above the expected size, so a file that came out too long would
    // fail the size check below instead of being cut to fit.
    const auto bytes = readFilePrefix(file, 1 << 20)->bytes;
    ASSERT_EQ(bytes.size(), 329u);
    const auto header = parseDataFileHeader(bytes, file);
    ASSERT_TRUE(header.ok());
    EXPECT_EQ(header->kind, 20);
    // Repeated --comment options become separate lines in the order given, and the non-ASCII
    // letter has to survive both the writing and the parsing of the header.
    EXPECT_EQ(header->comment, (std::vector<std::string>{"Stage left", "Öt"}));
}

TEST_F(ReadCommand, RefusalsLeaveTheFileAsItWas) {
    const std::string file = path("kept.bin");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // first command runs.
    std::ofstream(file) << "earlier";
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Only the first case leaves out --force. The others give it, so that the check for an
    // existing file cannot hide the refusal they are about.
    const Case cases[] = {
        {{"--group", "presets", "--item", "1", "-o", file}, "exists; give --force"},
        {{"--group", "scenes", "-o", file, "--force"}, "Unknown group"},
        {{"--group", "units", "-o", file, "--force"}, "not offered"},
        {{"--group", "records", "--item", "13", "-o", file, "--force"}, "has no records item 13"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"read", "--port", "sim:dorvik12,wire=fast"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << c.message << ": " << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Even with --force a refused read must not truncate the file.
        EXPECT_EQ(contents(file), "earlier");
    }
}

// The output is tried before the contact: a silent controller is never waited for.
TEST_F(ReadCommand, UnusableOutputIsRefusedBeforeTheContact) {
    const std::string file = path("missing/out.bin");
    const CliRun r = run({"read", "--port", "sim:dorvik12,silent-after=0", "--group", "all-data", "--timeout", "60",
                          "-o", file});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No such file"), std::string::npos) << r.err;
}

// A device or a pipe is written into; nothing is replaced, so no --force is asked for.
TEST_F(ReadCommand, DiscardDeviceTakesTheDataWithoutForce) {
    const std::string discard = test::kHasPosixFileNodes ? "/dev/null" : path("NUL");
    const CliRun r = run({"read", "--port", "sim:halcyra8,wire=fast", "--group", "presets", "--item", "1", "-o", discard});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(ReadCommand, SilentControllerExitsThreeWithNoFile) {
    const std::string file = path("lost.bin");
    // The Dorvik 12's contact, identification and baud switch take 170 handshake bytes.
    const CliRun r = run({"read", "--port", "sim:dorvik12,silent-after=400,wire=fast", "--group", "records", "--item", "2",
                          "--timeout", "0.5", "-o", file, "--json"});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    // The report still goes to stdout when the read fails, while the explanation goes to stderr.
    EXPECT_EQ(nlohmann::json::parse(r.out)["outcome"], "lost");
    EXPECT_NE(r.err.find("gave no handshake for 0.5 s"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A line lost in the middle: contacted again within the run; with --retries 0 the read
// ends lost and keeps its bytes, and the same command with --resume goes on from them.
TEST_F(ReadCommand, ALostLineIsContactedAgainOrResumedByTheSameCommand) {
    // The Halcyra 8's contact, identification and baud switch take 153 handshake bytes.
    const std::string dropping = "sim:halcyra8,memory=pattern,wire=fast,drop-at=5000";
    const std::string steady = "sim:halcyra8,memory=pattern,wire=fast";
    const auto command = [&](const std::string& port, const std::string& file, std::vector<std::string> more) {
        std::vector<std::string> args = {"read", "--port", port, "--group", "records", "--item", "2", "-o", file,
                                         "--comment", "stage", "--json"};
        args.insert(args.end(), more.begin(), more.end());
        return run(args);
    };
    const CliRun reference = command(steady, path("reference.bin"), {});
    ASSERT_EQ(reference.exitCode, 0) << reference.err;
    const auto payload = [&](const std::string& file) { return contents(file).substr(kDataFileHeaderSize); };

    const CliRun retried = command(dropping, path("retried.bin"), {});
    ASSERT_EQ(retried.exitCode, 0) << retried.err;
    EXPECT_EQ(nlohmann::json::parse(retried.out)["retries"], 1);
    EXPECT_EQ(payload(path("retried.bin")), payload(path("reference.bin")));

    const std::string file = path("resumed.bin");
    const CliRun lost = command(dropping, file, {"--retries", "0"});
    EXPECT_EQ(lost.exitCode, 3) << lost.err;
    EXPECT_NE(lost.err.find("bytes kept; run the same command with --resume to continue."), std::string::npos)
        << lost.err;
    EXPECT_TRUE(std::filesystem::exists(file + ".partial"));
    const CliRun resumed = command(steady, file, {"--resume"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err;
    EXPECT_GT(nlohmann::json::parse(resumed.out)["resumedFrom"].get<int>(), 4000);
    EXPECT_EQ(payload(file), payload(path("reference.bin")));
    EXPECT_FALSE(std::filesystem::exists(file + ".partial"));
    EXPECT_FALSE(std::filesystem::exists(file + ".partial.json"));

    const CliRun again = command(steady, path("other.bin"), {"--resume"});
    EXPECT_EQ(again.exitCode, 2) << again.err;
    EXPECT_NE(again.err.find("Resume refused. No kept part"), std::string::npos) << again.err;
}

// A flooding peer over the network: the simulator's RFC 2217 server with a controller
// that answers 1000 reads, then stops its handshake and sends bytes nobody asked for,
// one a millisecond, for 30 s. The read ends at its 1 s time-out, not with the flood.
TEST_F(ReadCommand, AFloodOfUnaskedBytesEndsAtTheTimeout) {
    const std::string file = path("flood.bin");
    RealtimeLoop serverLoop;
    // The Dorvik 12's contact, identification and baud switch take 170 handshake bytes.
    Rfc2217Server server(serverLoop, *sim::parseSimulatorName("dorvik12,wire=fast,flood-after=1170,flood-for=30000"));
    ASSERT_TRUE(server.listen({"127.0.0.1", 0}).ok());
    std::thread serving([&] { serverLoop.run(); });
    const auto start = std::chrono::steady_clock::now();
    const CliRun r = run({"read", "--port", "rfc2217://127.0.0.1:" + std::to_string(server.port()), "--group",
                          "all-data", "--timeout", "1", "-o", file, "--json"});
    const auto took = std::chrono::steady_clock::now() - start;
    serverLoop.post([&] {
        server.stop();
        serverLoop.quit();
    });
    serving.join();
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["outcome"], "lost");
    EXPECT_NE(r.err.find("gave no handshake for 1 s"), std::string::npos) << r.err;
    EXPECT_LT(took, std::chrono::seconds(20)); // the read, the time-out, the disconnect's grace: not the flood
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
} // namespace ctl::cli
