// Ctrl-C, SIGTERM and SIGHUP while a command talks to a controller: the command ends
// the contact the family's way, says so, exits 130 and leaves no file behind but what a
// --resume goes on from (a read's partial files, a copy's journal). The signals are sent
// to this process while every thread of the test keeps them blocked, so that only the
// command's own watcher takes them.
#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "core/formats/DataFileHeader.h"
#include "core/formats/DataKind.h"
#include "core/link/RealtimeLoop.h"
#include "ports/Rfc2217Server.h"
#include "sim/SimulatorName.h"
#include "support/StateFolderHere.h"

namespace ctl::cli {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The simulator served over RFC 2217 on a thread of its own, recording the wire.
class ServedSimulator {
public:
    explicit ServedSimulator(const std::string& model) : server_(loop_, *sim::parseSimulatorName(model)) {
        server_.simulator().setTraceEnabled(true);
        EXPECT_TRUE(server_.listen({"127.0.0.1", 0}).ok());
        thread_ = std::thread([this] { loop_.run(); });
    }
    ~ServedSimulator() { stop(); }
    void stop() {
        if (!thread_.joinable()) return;
        loop_.post([this] { server_.stop(); loop_.quit(); });
        thread_.join();
    }
    std::string port() const { return "rfc2217://127.0.0.1:" + std::to_string(server_.port()); }
    std::uint64_t handshakeBytes() {
        std::promise<std::uint64_t> count;
        loop_.post([&] { count.set_value(server_.simulator().handshakeBytesReceived()); });
        return count.get_future().get();
    }
    // What the program sent, once stopped.
    std::vector<sim::WireRecord> sent() {
        std::vector<sim::WireRecord> out;
        for (const auto& r : server_.simulator().trace())
            if (r.toController) out.push_back(r);
        return out;
    }

private:
    RealtimeLoop loop_;
    Rfc2217Server server_;
    std::thread thread_;
};

class StopSignal : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        sigemptyset(&stops_);
        for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops_, s);
        pthread_sigmask(SIG_BLOCK, &stops_, &previous_);
    }
    void TearDown() override {
        const timespec none{};
        while (sigtimedwait(&stops_, nullptr, &none) > 0) {} // one that came too late
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        TempFolderTest::TearDown();
    }

    // Runs the command; once `ready` holds, sends `signal` to the process. Returns the
    // run and how long it took from the signal to the command's end.
    std::pair<CliRun, Clock::duration> runAndStop(std::vector<std::string> args, int signal,
                                                  std::function<bool()> ready) {
        std::atomic<bool> finished{false};
        Clock::time_point sentAt{};
        std::thread stopper([&] {
            const auto deadline = Clock::now() + 60s;
            while (!finished && !ready() && Clock::now() < deadline) std::this_thread::sleep_for(20ms);
            sentAt = Clock::now();
            if (!finished) ::kill(::getpid(), signal);
        });
        const CliRun r = run(std::move(args));
        const auto end = Clock::now();
        finished = true;
        stopper.join();
        return {r, end - sentAt};
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
    }

private:
    sigset_t stops_{};
    sigset_t previous_{};
};

// A controller that never answers: every command stops at once instead of polling on
// until its time-out.
TEST_F(StopSignal, EveryCommandStopsDuringTheContact) {
    const auto header = encodeDataFileHeader(kindCode(DataKind::AllData), 4, {});
    const std::string file = write("all.bin", std::string(header.bytes.begin(), header.bytes.end()));
    struct Case {
        std::vector<std::string> args;
        int signal;
    } cases[] = {
        {{"identify"}, SIGINT},
        {{"list", "--group", "programs"}, SIGTERM},
        {{"read", "--group", "all-data", "-o", path("saved.bin")}, SIGHUP},
        {{"write", file}, SIGINT},
    };
    for (Case& c : cases) {
        c.args.insert(c.args.begin() + 1, {"--port", "sim:dorvik12,silent-after=0", "--timeout", "60"});
        const auto started = Clock::now();
        const auto [r, took] = runAndStop(c.args, c.signal, [&] { return Clock::now() - started > 300ms; });
        EXPECT_EQ(r.exitCode, 130) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("Interrupted"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("The contact attempt was given up."), std::string::npos) << r.err;
        EXPECT_LT(took, 5s) << c.args[0]; // not the 60 s time-out
    }
    EXPECT_FALSE(std::filesystem::exists(path("saved.bin")));
}

// A backup under way: the read is cancelled, the disconnect command goes out, and
// what was read is kept as the partial files; no file and no temporary file is left.
TEST_F(StopSignal, ReadEndsWithTheDisconnectCommandAndKeepsWhatWasRead) {
    ServedSimulator controller("digi32u");
    const auto [r, took] =
        runAndStop({"read", "--port", controller.port(), "--group", "all-data", "-o", path("all.bin"), "--json"},
                   SIGTERM, [&] { return controller.handshakeBytes() > 135 + 300; });
    controller.stop();
    EXPECT_EQ(r.exitCode, 130) << r.err;
    EXPECT_NE(r.err.find("bytes kept; run the same command with --resume to continue. The contact was ended."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["outcome"], "cancelled");
    EXPECT_LT(took, 3s); // the disconnect's 18 cycles, and the grace of 1 s at most
    EXPECT_EQ(entries(), 2u);
    EXPECT_TRUE(std::filesystem::exists(path("all.bin.partial.json")));
    const auto sent = controller.sent();
    ASSERT_GE(sent.size(), 18u);
    const auto& first = sent[sent.size() - 18];
    EXPECT_EQ(first.byte, 0x13);
    EXPECT_EQ(first.parity, Parity::Mark);
    EXPECT_EQ(sent.back().byte, 0x13);
    EXPECT_EQ(sent.back().parity, Parity::Space);
}

// A data copy under way: it stops once the byte in hand is over, keeps its journal for
// --resume and says so.
TEST_F(StopSignal, WriteKeepsItsJournalAndSaysSo) {
    const test::StateFolderHere state(dir);
    const std::string file = path("records.bin");
    ASSERT_EQ(run({"read", "--port", "sim:digi32u,wire=fast", "--group", "records", "-o", file}).exitCode, 0);
    ServedSimulator controller("digi32u");
    const auto [r, took] = runAndStop({"write", "--port", controller.port(), file, "--json"}, SIGINT,
                                      [&] { return controller.handshakeBytes() > 700; });
    controller.stop();
    EXPECT_EQ(r.exitCode, 130) << r.err;
    EXPECT_NE(r.err.find("bytes copied; run the same command with --resume to continue. The contact was ended."),
              std::string::npos)
        << r.err;
    EXPECT_LT(took, 3s);
    EXPECT_FALSE(std::filesystem::is_empty(state.journals()));
}

// A unit-library controller is disconnected by closing the port: nothing is sent after
// the stop, not the disconnect command.
TEST_F(StopSignal, UnitLibraryControllerIsLeftByClosingThePort) {
    ServedSimulator controller("genius");
    const auto [r, took] = runAndStop({"identify", "--port", controller.port()}, SIGINT,
                                      [&] { return controller.handshakeBytes() > 10; });
    controller.stop();
    EXPECT_EQ(r.exitCode, 130) << r.err;
    EXPECT_NE(r.err.find("the controller was not identified. The contact was ended."), std::string::npos) << r.err;
    for (const auto& record : controller.sent()) EXPECT_NE(record.byte, 0x13);
}

} // namespace
} // namespace ctl::cli
