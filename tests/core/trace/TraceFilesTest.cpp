// The JSON Lines of each event kind, the full trace file, and the file of the last
// events: written after a failure, removed after a success.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TraceEvents.h"
#include "core/link/VirtualScheduler.h"
#include "core/trace/LineTrace.h"
#include "core/trace/TraceJson.h"
#include "support/TempFolderTest.h"

namespace ctl::test {
namespace {

// Checks traces as text, from the JSON of a single event up to whole files written by LineTrace.
// The file tests share one course: a virtual scheduler supplies the times, edges() records a known
// series of events, finish() ends the trace, and this helper reads the file back line by line.
// Because time moves only when edges() advances it, exact timestamps can be expected. Reading in
// binary mode leaves line endings untranslated, so a stray carriage return would show up in a
// comparison.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(TraceJson, EachKindHasItsFixedFields) {
    TraceTexts texts;
    const auto event = [](TraceKind kind, Micros t) {
        TraceEvent e;
        e.kind = kind;
        e.t = t;
        return e;
    };
    // No parity is set here, so the expected "space" comes from the event's default. The
    // parity_error field appears in this line but not in the tx line, where the flag is left
    // alone.
    TraceEvent rx = event(TraceKind::Rx, 7);
    rx.byte = 86;
    rx.value = 9600;
    rx.parityError = 1;
    TraceEvent tx = event(TraceKind::Tx, 8);
    tx.byte = 15;
    tx.parity = Parity::Mark;
    tx.value = 9600;
    TraceEvent acked = event(TraceKind::Parity, 340);
    acked.parity = Parity::Mark;
    acked.requested = 100;
    // Copied from the acknowledged change, so it still has t 340 and requested 100; the flag alone
    // must replace "acked" with "unsent" in the output.
    TraceEvent unsent = acked;
    unsent.unsent = true;
    TraceEvent phase = event(TraceKind::Phase, 9);
    phase.texts[0] = texts.intern("step \"1\"\n\x01\xFF");
    TraceEvent end = event(TraceKind::Outcome, 10);
    end.texts = {texts.intern("controller-cli"), texts.intern("failed"), texts.intern("Contact lost!")};
    end.hasExitCode = true;
    end.value = 3;
    TraceEvent cts = event(TraceKind::Cts, 11);
    cts.level = 1;

    const std::vector<std::pair<TraceEvent, std::string>> cases = {
        {rx, R"({"t":7,"ev":"rx","byte":86,"bit9":"space","baud":9600,"parity_error":true})"},
        {tx, R"({"t":8,"ev":"tx","byte":15,"bit9":"mark","baud":9600})"},
        {acked, R"({"t":340,"ev":"parity","value":"mark","requested":100,"acked":340})"},
        {unsent, R"({"t":340,"ev":"parity","value":"mark","requested":100,"unsent":true})"},
        {phase, "{\"t\":9,\"ev\":\"phase\",\"name\":\"step \\\"1\\\"\\n\\u0001\xEF\xBF\xBD\"}"},
        {end, R"({"t":10,"ev":"outcome","operation":"controller-cli","result":"failed","reason":"Contact lost!","exit_code":3})"},
        {cts, R"({"t":11,"ev":"cts","level":1})"},
    };
    for (const auto& [e, expected] : cases) {
        // A fresh string for each case, since the function appends to what it is given and ends
        // the line with a newline itself.
        std::string line;
        appendTraceEventLine(line, e, texts);
        EXPECT_EQ(line, expected + "\n");
    }
}

class TraceFiles : public TempFolderTest {
protected:
    TraceHeader header() const {
        TraceHeader h;
        h.program = "controller-cli v.7.5";
        h.port = "sim:digi32u";
        h.commandLine = {"controller-cli", "identify"};
        h.timeoutMs = 10000;
        return h;
    }
    // Opens at t = 0, then `count` RTS edges 10 us apart.
    static void edges(LineTrace& trace, VirtualScheduler& scheduler, int count) {
        trace.opened({true, false, 2400, Parity::Space});
        for (int i = 0; i < count; ++i) {
            // Time advances before the edge is recorded, so edge i lands at (i + 1) * 10. RTS is
            // up at the open, so the first edge goes down (i = 0 gives level 0) and each later one
            // is a real change.
            scheduler.advanceBy(10);
            trace.rts(i % 2 == 1);
        }
    }
};

TEST_F(TraceFiles, AFullTraceHoldsTheHeaderAndEveryEvent) {
    // Starts the clock away from zero, so the expected t of 0 for the open shows that trace times
    // count from the opening and not from the scheduler's zero.
    VirtualScheduler scheduler(5'000'000);
    auto trace = LineTrace::toFile(scheduler, header(), path("full.jsonl"));
    ASSERT_TRUE(trace.ok()) << trace.error().message;
    edges(**trace, scheduler, 50'000);
    // A full trace stays on disk after a success too, unlike the file of the last events.
    ASSERT_TRUE((*trace)->finish(false).ok());
    const auto lines = linesOf(path("full.jsonl"));
    ASSERT_EQ(lines.size(), 1 + 1 + 50'000u);
    EXPECT_EQ(lines[0].rfind(R"({"t":0,"ev":"header","format":"controller-line-trace","format_version":1,)", 0), 0u);
    EXPECT_NE(lines[0].find(R"("line":{"rts":1,"cts":0,"baud":2400,"parity":"space"})"), std::string::npos);
    EXPECT_NE(lines[0].find(R"("command_line":["controller-cli","identify"])"), std::string::npos);
    EXPECT_NE(lines[0].find(R"("timeout_ms":10000)"), std::string::npos);
    EXPECT_EQ(lines[1], R"({"t":0,"ev":"open","rts":1,"cts":0,"baud":2400,"parity":"space"})");
    // The last edge has i = 49,999: odd, so level 1, at 50,000 * 10 = 500,000.
    EXPECT_EQ(lines.back(), R"({"t":500000,"ev":"rts","level":1})");
}

TEST_F(TraceFiles, TheLastEventsAreWrittenAfterAFailureAndRemovedAfterASuccess) {
    for (const bool failed : {true, false}) {
        SCOPED_TRACE(failed);
        VirtualScheduler scheduler;
        auto trace = LineTrace::lastEventsToFile(scheduler, header(), path("last.jsonl"), 100);
        ASSERT_TRUE(trace.ok());
        EXPECT_TRUE(std::filesystem::exists(path("last.jsonl"))); // created at the start
        edges(**trace, scheduler, 1000);
        ASSERT_TRUE((*trace)->finish(failed).ok());
        if (!failed) {
            EXPECT_FALSE(std::filesystem::exists(path("last.jsonl")));
            continue;
        }
        // The open and 1000 edges make 1001 events; with room for 100, the first 901 are left out,
        // the open among them. The oldest one kept is i = 900, at 9010 with level 0, and the
        // header takes one line more.
        const auto lines = linesOf(path("last.jsonl"));
        ASSERT_EQ(lines.size(), 101u);
        EXPECT_NE(lines[0].find(R"("events_left_out":901)"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], R"({"t":9010,"ev":"rts","level":0})");
        EXPECT_EQ(lines.back(), R"({"t":10000,"ev":"rts","level":1})");
    }
}

TEST_F(TraceFiles, AFileThatCannotBeCreatedFailsAtOnce) {
    VirtualScheduler scheduler;
    const std::string missing = path("no-such-folder/trace.jsonl");
    auto full = LineTrace::toFile(scheduler, header(), missing);
    auto last = LineTrace::lastEventsToFile(scheduler, header(), missing, 10);
    // Here the path exists but is a directory, which cannot be opened as a file for writing.
    auto folder = LineTrace::toFile(scheduler, header(), dir.string());
    // Held by pointer because a Result owning a unique_ptr cannot be copied into the list.
    const std::vector<std::pair<const Result<std::unique_ptr<LineTrace>>*, std::string>> cases = {
        {&full, missing}, {&last, missing}, {&folder, dir.string()}};
    for (const auto& [result, named] : cases) {
        ASSERT_FALSE(result->ok());
        EXPECT_NE(result->error().message.find(named), std::string::npos) << result->error().message;
    }
}

} // namespace
} // namespace ctl::test
