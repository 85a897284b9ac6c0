// controller-cli identify against the simulator, in real time.
#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "core/link/RealtimeLoop.h"
#include "ports/Rfc2217Server.h"
#include "sim/SimulatorName.h"
#include "support/FloodingPeer.h"

namespace ctl::cli {
namespace {

// Puts the subcommand in front, so each test lists only the options that follow it.
CliRun identify(std::vector<std::string> args) {
    args.insert(args.begin(), "identify");
    return run(std::move(args));
}

TEST(IdentifyCommand, BasicLayoutControllerAsJson) {
    const CliRun run = identify({"--port", "sim:tobrin,serial=3000000000", "--baud", "38400", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["deviceType"], 4);
    EXPECT_EQ(j["mainTypeName"], "Dorvik 12 Controller");
    EXPECT_EQ(j["displayName"], "Tobrin");
    EXPECT_EQ(j["layout"], "basic");
    EXPECT_EQ(j["firmwareUsable"], true);
    EXPECT_EQ(j["softwareVersion"], "v.3.07");
    EXPECT_EQ(j["productionDate"], "2005-03-12");
    EXPECT_EQ(j["releaseDate"], "2005-04-01");
    // 3000000000 is above the signed 32-bit maximum of 2147483647, so a serial number passed
    // through a signed int would fail here.
    EXPECT_EQ(j["serialNumber"], 3000000000u);
    EXPECT_EQ(j["manufacturerCode"], 2);
    // j is const, and nlohmann's const operator[] needs the key to exist, so null here means the
    // command wrote the key with a null value.
    EXPECT_TRUE(j["loaderCode"].is_null());
    EXPECT_EQ(j["bootVersion"], "1.1");
    EXPECT_EQ(j["baud"], 38400);
}

TEST(IdentifyCommand, ControllerWithoutFirmwareHasNullsForWhatWasNotRead) {
    const CliRun run = identify({"--port", "sim:qz1,firmware=missing", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["layout"], "extended");
    EXPECT_EQ(j["firmwareUsable"], false);
    for (const char* key : {"softwareVersion", "productionDate", "releaseDate", "serialNumber", "loaderCode",
                            "bootVersion"}) {
        EXPECT_TRUE(j[key].is_null()) << key;
    }
    // No --baud is given in this test, so 2400 is the rate the command came to without one.
    EXPECT_EQ(j["baud"], 2400);
}

// Code 3 goes with a controller that fell silent or a line that dropped, code 1 with a port name
// that could not be resolved at all.
TEST(IdentifyCommand, FailuresGiveOneLineAndANonZeroCode) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"--port", "sim:5,silent-after=0", "--timeout", "0.3"}, 3, "No answer from a controller on"},
        {{"--port", "sim:5,silent-after=10"}, 3, "stopped answering during identification"},
        {{"--port", "sim:5,drop-at=10"}, 3, "Lost the line"},
        {{"--port", "no-such-port"}, 1, "Unknown port name"},
    };
    for (const Case& c : cases) {
        const CliRun run = identify(c.args);
        // args[0] is "--port", so args[1] is the port name that tells the cases apart.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[1];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(IdentifyCommand, OverRfc2217ToTheSimulatorServer) {
    RealtimeLoop serverLoop;
    Rfc2217Server server(serverLoop, *sim::parseSimulatorName("tobrin"));
    // Port 0 lets the system pick a free port, which server.port() gives below. This check comes
    // before the thread starts, so its early return leaves no thread running.
    ASSERT_TRUE(server.listen({"127.0.0.1", 0}).ok());
    // identify() blocks this thread until the command ends, so the server's loop needs a thread of
    // its own to answer meanwhile.
    std::thread serving([&] { serverLoop.run(); });
    const CliRun run = identify({"--port", "rfc2217://127.0.0.1:" + std::to_string(server.port()), "--json"});
    // Posted to the loop, not called from here, because the loop's thread is still using the
    // server. The join must come before the next ASSERT: returning with a joinable std::thread
    // would end the whole program.
    serverLoop.post([&] { server.stop(); serverLoop.quit(); });
    serving.join();
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["displayName"], "Tobrin");
}

TEST(IdentifyCommand, TimeoutEndsTheCommandWhateverTheServerDoes) {
    test::FloodingPeer peer; // floods requests and never reads
    const auto start = std::chrono::steady_clock::now();
    const CliRun run = identify({"--port", "rfc2217://127.0.0.1:" + std::to_string(peer.port()), "--timeout", "1"});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(run.exitCode, 3) << run.err;
    EXPECT_NE(run.err.find("No answer from a controller"), std::string::npos) << run.err;
    EXPECT_LT(took, std::chrono::seconds(8)); // the time-out plus the disconnect's grace at most
    // Shows that the peer really flooded; otherwise the time limit would have been met against a
    // quiet server.
    EXPECT_GT(peer.bytesFlooded(), 0u);
}

TEST(IdentifyCommand, RefusedRfc2217ConnectionIsOneClearLine) {
    // Listening on port 0 yields a number the system had free; closing the socket again leaves
    // nobody listening there, so the connection below is refused.
    int freePort = 0;
    {
        auto fd = tcp::listenOn({"127.0.0.1", 0});
        ASSERT_TRUE(fd.ok());
        freePort = tcp::localPort(*fd);
        tcp::SocketHandle socket = *fd;
        tcp::closeSocket(socket);
    }
    const CliRun run = identify({"--port", "rfc2217://127.0.0.1:" + std::to_string(freePort)});
    // A refused connection is code 1, unlike the code 3 of a server that accepts but never gives
    // an answer.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("connection refused"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

} // namespace
} // namespace ctl::cli
