// What `controller-cli trace summary` tells of a trace: the phases with their times and
// byte counts, the handshake times (median, 99th percentile, maximum) and the slowest
// handshakes with their phase and offset, silences longer than the time-out, the
// events before the first failure, and anomalies of the line.
//
// A handshake is one cycle: it starts when RTS rises (CTS low) and ends when CTS falls.
// Anomalies:
//   "cts without rts"          CTS rose while RTS was low;
//   "wrong ninth bit"          a byte received with a parity error; on the program's
//                              side the first byte a phase sends in a handshake without
//                              mark parity (every phase opens with a command); on the
//                              controller's side an answer with mark parity;
//   "answer after rts dropped" once handshakes have begun, an answer (the program's
//                              rx, the controller's tx) while RTS is low;
//   "unsent"                   a byte or edge that the port held back and never sent.
//
// Events are fed one at a time in file order, so a trace of any length is summarised
// in one pass; only the handshake times are kept.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/trace/TraceEvent.h"
#include "core/trace/TraceHeader.h"
#include "core/trace/TraceTexts.h"

namespace ctl {

struct TracePhaseSummary {
    std::string name;
    Micros start = 0;
    Micros end = 0;
    std::uint64_t sent = 0;
    std::uint64_t received = 0;
    std::uint64_t handshakes = 0;
};

struct TraceHandshake {
    Micros start = 0;
    Micros duration = 0;
    std::string phase;
    std::uint64_t offset = 0; // the handshake's number within its phase, from 0
};

struct TraceGap {
    Micros start = 0;
    Micros length = 0;
    std::string phase;
};

struct TraceAnomaly {
    Micros t = 0;
    std::string kind;
    std::string detail;
    std::string phase;
};

struct TraceSummary {
    static constexpr std::size_t kSlowest = 10;
    static constexpr std::size_t kEventsBeforeFailure = 20;
    static constexpr std::size_t kAnomaliesListed = 100;

    std::uint64_t events = 0;
    Micros duration = 0;
    std::vector<TracePhaseSummary> phases;
    std::uint64_t handshakes = 0;
    Micros median = 0, p99 = 0, max = 0;
    std::vector<TraceHandshake> slowest; // slowest first
    Micros gapLimit = 0;
    std::vector<TraceGap> gaps;
    // The first timeout, port error or outcome other than "ok", and what came before it.
    std::optional<TraceEvent> failure;
    std::vector<TraceEvent> beforeFailure; // oldest first, without the failure itself
    std::vector<TraceAnomaly> anomalies;   // the first kAnomaliesListed
    std::uint64_t anomalyCount = 0;
    std::optional<TraceEvent> programEnd; // the program's own outcome, with its exit code
    std::string identityJson;             // the controller's identity, once the trace names it
};

class TraceSummaryBuilder {
public:
    // `gapLimit`: silences at least this long are listed (the command's time-out).
    TraceSummaryBuilder(const TraceHeader& header, const TraceTexts& texts, Micros gapLimit);
    void add(const TraceEvent& event);
    TraceSummary finish();

private:
    void anomaly(const TraceEvent& event, std::string kind, std::string detail);
    std::string currentPhase() const;
    void endHandshake(Micros t);

    const TraceTexts& texts_;
    bool controllerSide_;
    TraceSummary summary_;
    std::vector<Micros> durations_;
    std::deque<TraceEvent> recent_;
    std::optional<Micros> lastT_;
    bool rts_ = false, cts_ = false;
    bool handshakesBegun_ = false;
    std::optional<Micros> cycleStart_;
    std::uint64_t cycleOffset_ = 0;
    std::string cyclePhase_;
    bool firstByteOfPhase_ = true;
    bool cycleSentByte_ = false;
};

} // namespace ctl
