// A trace watches and never steers: the same read gives the same bytes in the same
// virtual time with and without it, and a read whose controller falls silent leaves
// the events before the silence at the end of its last-events file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TracedSession.h"
#include "core/copy/TransferEngine.h"
#include "support/TempFolderTest.h"

namespace ctl::test {
namespace {

struct ReadRun {
    std::vector<std::uint8_t> bytes;
    Micros took = 0;
    TransferResult outcome;
};

ReadRun readAllShapes(TracedSession& session) {
    ReadRun run;
    EXPECT_TRUE(session.identify());
    const ReadWindow& family = *familyOfController(5)->read;
    auto job = resolveReadJob(family, "OsszesShapeFajlba");
    EXPECT_TRUE(job.ok());
    TransferEngine read(*session.link, family);
    SilentTransferView view;
    std::optional<TransferResult> outcome;
    const Micros start = session.scheduler.now();
    read.run(readPlan(family, *job), {}, {}, &view, [&](const TransferResult& o) { outcome = o; }, "read");
    session.scheduler.runUntil([&] { return outcome.has_value(); }, 3600 * kSecond);
    run.took = session.scheduler.now() - start;
    run.bytes = read.fileBytes();
    if (outcome) run.outcome = *outcome;
    return run;
}

TEST(TracedTransfer, ATraceChangesNeitherTheBytesNorTheLineTime) {
    TracedSession bare("digi32u,memory=pattern", false);
    TracedSession traced("digi32u,memory=pattern", true);
    const ReadRun without = readAllShapes(bare);
    const ReadRun with = readAllShapes(traced);
    ASSERT_TRUE(with.outcome.ready()) << with.outcome.detail;
    EXPECT_EQ(with.bytes.size(), 9072u);
    EXPECT_EQ(with.bytes, without.bytes);
    EXPECT_EQ(with.took, without.took);
    // The job's four phases are on record, each with its step.
    std::vector<std::string> phases;
    for (const TraceEvent& e : traced.events()) {
        if (e.kind == TraceKind::Phase) phases.push_back(traced.text(e.texts[0]));
    }
    ASSERT_GE(phases.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(phases.end() - 4, phases.end()),
              (std::vector<std::string>{"OsszesShapeFajlba 1/4: read 040700, 32 bytes",
                                        "OsszesShapeFajlba 2/4: read 040800, 64 bytes",
                                        "OsszesShapeFajlba 3/4: read 040900, 8448 bytes",
                                        "OsszesShapeFajlba 4/4: read 044600, 528 bytes"}));
}

TEST(TracedTransfer, ASilentControllerEndsWithTheEventsBeforeTheSilence) {
    TracedSession session("digi32u,silent-after=1000");
    const ReadRun run = readAllShapes(session);
    ASSERT_EQ(run.outcome.outcome, TransferOutcome::Lost);
    const auto events = session.events();
    // ... the last answer, RTS dropped and CTS never falling after it, the time-out
    // 10 s later, the lost outcome.
    ASSERT_GE(events.size(), 3u);
    const TraceEvent& outcome = events[events.size() - 1];
    const TraceEvent& timeout = events[events.size() - 2];
    ASSERT_EQ(outcome.kind, TraceKind::Outcome);
    EXPECT_EQ(session.text(outcome.texts[1]), "lost");
    ASSERT_EQ(timeout.kind, TraceKind::Timeout);
    const auto lastLineEvent = std::find_if(events.rbegin() + 2, events.rend(), [](const TraceEvent& e) {
        return e.kind == TraceKind::Rts || e.kind == TraceKind::Cts || e.kind == TraceKind::Tx || e.kind == TraceKind::Rx;
    });
    ASSERT_NE(lastLineEvent, events.rend());
    EXPECT_EQ(lastLineEvent->kind, TraceKind::Rts);
    EXPECT_EQ(lastLineEvent->level, 0);
    EXPECT_EQ(std::next(lastLineEvent)->kind, TraceKind::Rx);
    EXPECT_EQ(timeout.t - lastLineEvent->t, 10 * kSecond);
}

} // namespace
} // namespace ctl::test
