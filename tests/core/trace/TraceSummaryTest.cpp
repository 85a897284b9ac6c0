/*
 * Feeds scripted events through TraceSummaryBuilder and checks the summary that finish() returns.
 * knownSummary() builds one fixed session and three tests read different parts of it, so the
 * numbers they expect follow from the times in that one script, and moving an event there can
 * shift expectations in several tests. The last test has its own short script, for a trace with
 * nothing to measure or report.
 */
#include <gtest/gtest.h>

#include "TraceEvents.h"
#include "core/trace/TraceSummary.h"

namespace ctl::test {
namespace {

constexpr Parity M = Parity::Mark;
constexpr Parity S = Parity::Space;

// A short session with three handshakes in "identity" (300, 1000 and 300 us), a CTS
// rise without RTS and a stray answer, a read phase that opens with a data byte, then
// ten seconds of silence, the time-out and the lost outcome.
TraceSummary knownSummary() {
    TraceScript s;
    s.open(0).phase(10, "contact").rts(20, false).tx(30, 0x55, S).rx(100, 'V');
    s.phase(1000, "identity").handshake(1000, 300, 0x02, M).handshake(1400, 1000, 0x02, S).handshake(2500, 300, 0x02, S);
    // The CTS rise at 3000 and the answer at 3200 each become an anomaly; the CTS fall at 3100
    // adds none.
    s.cts(3000, true).cts(3100, false).rx(3200, 0x99);
    // This byte causes the anomaly at 4010: it opens its phase with Space, where the first byte of
    // "identity" had Mark.
    s.phase(4000, "read").handshake(4000, 200, 0x0F, S);
    s.timeout(10'004'200, "no handshake for 10 s").outcome(10'004'200, "read", "lost");
    TraceHeader header;
    header.side = "program";
    header.lineAtZero = TraceLineState{true, false, 2400, S};
    TraceSummaryBuilder builder(header, s.texts, 10'000'000);
    for (const TraceEvent& e : s.events) builder.add(e);
    return builder.finish();
}

TEST(TraceSummary, PhasesWithTheirTimesAndBytes) {
    const TraceSummary summary = knownSummary();
    ASSERT_EQ(summary.phases.size(), 3u);
    const auto expect = [](const TracePhaseSummary& p, const char* name, Micros start, Micros end, int sent,
                           int received, int handshakes) {
        EXPECT_EQ(p.name, name);
        EXPECT_EQ(p.start, start) << name;
        EXPECT_EQ(p.end, end) << name;
        EXPECT_EQ(p.sent, static_cast<std::uint64_t>(sent)) << name;
        EXPECT_EQ(p.received, static_cast<std::uint64_t>(received)) << name;
        EXPECT_EQ(p.handshakes, static_cast<std::uint64_t>(handshakes)) << name;
    };
    expect(summary.phases[0], "contact", 10, 1000, 1, 1, 0);
    // Four bytes received against three handshakes: the stray 0x99 counts as received but
    // completes no handshake. A phase ends where the next one starts, here at 4000; the last one
    // ends with the trace.
    expect(summary.phases[1], "identity", 1000, 4000, 3, 4, 3);
    expect(summary.phases[2], "read", 4000, 10'004'200, 1, 1, 1);
    EXPECT_EQ(summary.duration, 10'004'200);
}

TEST(TraceSummary, HandshakeTimesAndTheSlowest) {
    const TraceSummary summary = knownSummary();
    EXPECT_EQ(summary.handshakes, 4u);
    // Sorted, the durations are 200, 300, 300 and 1000, so the median is 300 and the 99th
    // percentile falls on the largest.
    EXPECT_EQ(summary.median, 300);
    EXPECT_EQ(summary.p99, 1000);
    EXPECT_EQ(summary.max, 1000);
    ASSERT_EQ(summary.slowest.size(), 4u);
    EXPECT_EQ(summary.slowest[0].duration, 1000);
    EXPECT_EQ(summary.slowest[0].start, 1400);
    EXPECT_EQ(summary.slowest[0].phase, "identity");
    // Counted from zero within the phase: the handshake at 1400 is the second of "identity".
    EXPECT_EQ(summary.slowest[0].offset, 1u);
    EXPECT_EQ(summary.slowest[3].duration, 200);
    EXPECT_EQ(summary.slowest[3].phase, "read");
}

TEST(TraceSummary, SilenceFailureAndAnomalies) {
    const TraceSummary summary = knownSummary();
    ASSERT_EQ(summary.gaps.size(), 1u);
    // The last handshake runs from 4000 to 4200. From there to the time-out at 10'004'200 is
    // exactly 10'000'000, the number given to the builder, and that still has to be listed as a
    // gap.
    EXPECT_EQ(summary.gaps[0].start, 4200);
    EXPECT_EQ(summary.gaps[0].length, 10'000'000);
    EXPECT_EQ(summary.gaps[0].phase, "read");

    ASSERT_TRUE(summary.failure);
    // The time-out and the lost outcome share one time; the time-out, first in the trace, is the
    // failure, and beforeFailure ends just ahead of it.
    EXPECT_EQ(summary.failure->kind, TraceKind::Timeout);
    ASSERT_EQ(summary.beforeFailure.size(), TraceSummary::kEventsBeforeFailure);
    EXPECT_EQ(summary.beforeFailure.back().kind, TraceKind::Cts); // the read's last CTS fall
    EXPECT_EQ(summary.beforeFailure.back().t, 4200);

    std::vector<std::pair<Micros, std::string>> anomalies;
    for (const auto& a : summary.anomalies) anomalies.emplace_back(a.t, a.kind);
    EXPECT_EQ(anomalies, (std::vector<std::pair<Micros, std::string>>{
                             {3000, "cts without rts"}, {3200, "answer after rts dropped"}, {4010, "wrong ninth bit"}}));
    EXPECT_EQ(summary.anomalyCount, 3u);
}

TEST(TraceSummary, ATraceWithoutFailureOrHandshakes) {
    TraceScript s;
    s.open(0).phase(0, "contact").tx(5, 0x55, S).close(48'000);
    TraceSummaryBuilder builder({}, s.texts, 10'000'000);
    for (const TraceEvent& e : s.events) builder.add(e);
    const TraceSummary summary = builder.finish();
    EXPECT_EQ(summary.handshakes, 0u);
    EXPECT_EQ(summary.median, 0);
    EXPECT_FALSE(summary.failure);
    EXPECT_TRUE(summary.gaps.empty());
    EXPECT_EQ(summary.anomalyCount, 0u);
}

} // namespace
} // namespace ctl::test
