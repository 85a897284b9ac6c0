// --trace and --trace-last on the commands that talk to a controller, and the two
// readers of a trace: `trace summary` and `trace vcd`.
#include "CliTestSupport.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace ctl::cli {
namespace {

using Json = nlohmann::json;

// The recording breaks off inside its last line. The summary and the VCD tests both read it, and
// both commands must accept it.
const std::string kCutSession = std::string(CONTROLLER_TEST_DATA_DIR) + "/trace/cut-session.jsonl";

// One JSON value is parsed from each line, and a malformed line throws, which fails the test. A
// file that can't be opened gives an empty list, so callers check the size before they touch the
// first or last line. The cut session can't be read this way, because its last line is no complete
// JSON.
std::vector<Json> traceLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
}

class TraceCommand : public TempFolderTest {};

TEST_F(TraceCommand, IdentifyTraceHasTheHeaderThePhasesAndTheExitCode) {
    const std::string file = path("identify.jsonl");
    const CliRun r = run({"identify", "--port", "sim:digi32u,wire=fast", "--trace", file});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = traceLines(file);
    ASSERT_GT(lines.size(), 300u);
    const Json& header = lines.front();
    EXPECT_EQ(header["ev"], "header");
    EXPECT_EQ(header["side"], "program");
    EXPECT_EQ(header["port"], "sim:digi32u,wire=fast");
    // The command stands at index 1, after the entry for the program itself.
    EXPECT_EQ(header["command_line"][1], "identify");
    EXPECT_EQ(header["line"]["baud"], 2400);
    // No --timeout is given, so this is the default of 10 s.
    EXPECT_EQ(header["timeout_ms"], 10000);
    std::vector<std::string> phases;
    bool identity = false;
    for (const Json& line : lines) {
        // This has to stop the test: on a const value nlohmann's operator[] must not be asked for
        // a key that is missing, and the lines below look up "ev".
        ASSERT_TRUE(line.contains("t") && line.contains("ev")) << line.dump();
        if (line["ev"] == "phase") phases.push_back(line["name"]);
        if (line["ev"] == "identity") identity = line["identity"]["device_type"] == 5;
    }
    // The whole list is compared, so an added, missing or reordered phase fails, not just a wrong
    // name.
    EXPECT_EQ(phases, (std::vector<std::string>{"contact", "identity", "boot information", "disconnect"}));
    EXPECT_TRUE(identity);
    // The outcome closes the file and repeats the exit code the process returned.
    EXPECT_EQ(lines.back()["ev"], "outcome");
    EXPECT_EQ(lines.back()["exit_code"], 0);
}

TEST_F(TraceCommand, ATraceThatCannotBeWrittenFailsBeforeContact) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A silent controller would end these with exit code 2 or 3 after the time-out: exit
    // code 1 and the trace's own message say that nothing was tried.
    const std::string nowhere = path("no-such-folder/t.jsonl");
    // The first two cases differ in --trace-last alone: keeping just the end of a trace must not
    // put off the check that its file can be written. The third gives -o and --trace the same
    // path, where the two outputs would overwrite each other.
    const std::vector<Case> cases = {
        {{"identify", "--port", "sim:5,silent-after=0", "--timeout", "0.3", "--trace", nowhere}, nowhere},
        {{"identify", "--port", "sim:5,silent-after=0", "--timeout", "0.3", "--trace", nowhere, "--trace-last", "10"}, nowhere},
        {{"read", "--port", "sim:5,silent-after=0", "--timeout", "0.3", "--group", "shapes", "-o", path("o.bin"),
          "--trace", path("o.bin")},
         "names a file the command reads or writes"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // Neither the read nor the trace may have created the file they were both given.
    EXPECT_FALSE(std::filesystem::exists(path("o.bin")));
    // Without --trace there is no file for the last events to go to. This simulator does answer,
    // so the refusal comes from the options and not from a time-out.
    const CliRun alone = run({"identify", "--port", "sim:5", "--trace-last", "10"});
    EXPECT_NE(alone.exitCode, 0);
    EXPECT_NE(alone.err.find("--trace"), std::string::npos) << alone.err;
}

TEST_F(TraceCommand, TraceLastIsRemovedAfterSuccessAndKeepsTheEndOfAFailure) {
    const std::string ok = path("ok.jsonl");
    const CliRun identified = run({"identify", "--port", "sim:digi32u,wire=fast", "--trace", ok, "--trace-last", "50"});
    ASSERT_EQ(identified.exitCode, 0) << identified.err;
    // With --trace-last the file is for failures, so a run that ends with 0 leaves none behind.
    EXPECT_FALSE(std::filesystem::exists(ok));

    const std::string failed = path("failed.jsonl");
    // With --retries 0 the first loss ends the run, so the silence's time-out stays among the last
    // events instead of being followed by a new contact.
    const CliRun read = run({"read", "--port", "sim:dorvik12,silent-after=400,wire=fast", "--group", "records",
                             "--item", "2", "--timeout", "1", "--retries", "0", "-o", path("r.bin"), "--trace", failed,
                             "--trace-last", "50"});
    ASSERT_EQ(read.exitCode, 3) << read.err;
    const auto lines = traceLines(failed);
    // The header isn't counted among the 50 events kept: 1 + 50 = 51 lines.
    ASSERT_EQ(lines.size(), 51u);
    EXPECT_EQ(lines[0]["ev"], "header");
    EXPECT_GT(lines[0]["events_left_out"].get<int>(), 400);
    // The identification comes early in the contact and is long gone from the last 50 events, so
    // the header carries its result.
    EXPECT_EQ(lines[0]["identity"]["device_type"], 4);
    // The end: the silence's time-out, the read's outcome, the program's exit code.
    std::vector<std::string> kinds;
    // The time-out may stand anywhere in the last four lines; the exit code's line is the one
    // whose place is fixed, at the very end.
    for (std::size_t i = lines.size() - 4; i < lines.size(); ++i) kinds.push_back(lines[i]["ev"]);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "timeout"), kinds.end());
    EXPECT_EQ(lines.back()["exit_code"], 3);
    EXPECT_EQ(lines.back()["result"], "failed");
}

// A trace cut short is still summarized and exits 0. The notice goes to the error stream, which
// leaves the output as JSON that can be parsed.
TEST_F(TraceCommand, SummaryOfATraceCutShort) {
    const CliRun r = run({"trace", "summary", kCutSession, "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("cut short"), std::string::npos) << r.err;
    const Json j = Json::parse(r.out);
    ASSERT_EQ(j["phases"].size(), 1u);
    EXPECT_EQ(j["phases"][0]["name"], "EgyShapeFaljba 1/5: load 040800");
    EXPECT_EQ(j["phases"][0]["sent"], 2);
    EXPECT_EQ(j["phases"][0]["handshakes"], 3);
    EXPECT_EQ(j["handshakes"]["count"], 2); // the third never ended
    EXPECT_EQ(j["handshakes"]["median_us"], 4700);
    EXPECT_EQ(j["handshakes"]["max_us"], 5010);
    EXPECT_EQ(j["slowest"][0]["offset"], 1);
    // The silence starts at 9900 us and the time-out stands at 3009900 us, a distance of 3000000
    // us, the same as the limit.
    EXPECT_EQ(j["gap_limit_us"], 3'000'000);
    ASSERT_EQ(j["gaps"].size(), 1u);
    EXPECT_EQ(j["gaps"][0]["start_us"], 9900);
    EXPECT_EQ(j["failure"]["event"]["ev"], "timeout");
    EXPECT_EQ(j["failure"]["before"].back()["ev"], "rts");
    // The data byte opens the load after its command: no anomaly; the exit code line is cut.
    EXPECT_EQ(j["anomaly_count"], 0);
    // The exit code is null and not 0, so a trace without its end can't be taken for a successful
    // run.
    EXPECT_TRUE(j["exit_code"].is_null());
    EXPECT_EQ(j["identity"]["device_type"], 5);

    const CliRun text = run({"trace", "summary", kCutSession});
    ASSERT_EQ(text.exitCode, 0);
    // The plain text quotes the failing event as its JSON line, with the time in microseconds.
    EXPECT_NE(text.out.find("Failure: {\"t\":3009900,\"ev\":\"timeout\""), std::string::npos) << text.out;
}

TEST_F(TraceCommand, VcdWritesAWindowAndRefusesWhatItCannotDo) {
    const CliRun r = run({"trace", "vcd", kCutSession, "-o", path("w.vcd"), "--from", "100", "--to", "10100"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The length reported is that of the window, 10100 - 100 = 10000 us, not that of the
    // recording, whose time-out lies at 3009900 us.
    EXPECT_NE(r.out.find("23 wires, 10000 us"), std::string::npos) << r.out;
    std::ifstream in(path("w.vcd"));
    const std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(dump.find("$timescale 1 us $end"), std::string::npos);
    EXPECT_NE(dump.find("$comment phase_1: EgyShapeFaljba 1/5: load 040800 $end"), std::string::npos);

    // In order: a window that ends before it starts, an input that doesn't exist, a trace whose
    // first line is no header, and a broken line with another line after it. That last one differs
    // from the cut session, where the broken line is the end of the file and is accepted.
    const std::vector<std::vector<std::string>> refused = {
        {"trace", "vcd", kCutSession, "-o", path("w.vcd"), "--from", "5", "--to", "4"},
        {"trace", "vcd", path("missing.jsonl"), "-o", path("w.vcd")},
        {"trace", "vcd", write("not.jsonl", "{\"t\":0,\"ev\":\"rts\",\"level\":1}\n"), "-o", path("w.vcd")},
        {"trace", "summary", write("bad.jsonl", "{\"t\":0,\"ev\":\"header\"}\nnot json\n{}\n")},
    };
    for (const auto& args : refused) {
        const CliRun bad = run(args);
        EXPECT_EQ(bad.exitCode, 1) << args[2] << " " << bad.err;
        // One line break means one message on one line, with no usage text or second error after
        // it.
        EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << bad.err;
    }
}

} // namespace
} // namespace ctl::cli
