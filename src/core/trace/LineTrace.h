// The line trace of one session: every RTS and CTS edge, every byte with its ninth bit
// and baud, parity and baud changes (recorded by TracingPort, or by the simulator's
// server for its end), and the operations' phases, time-outs, retries and outcomes
// (through OperationTrace, which the link hands to every operation). Times are
// microseconds on the scheduler's clock from the port's first open, so a trace in
// virtual time has virtual times.
//
// Recording costs a fixed-size record per event, appended to the sink; formatting and
// writing happen elsewhere (TraceFileWriter) or only after a failure (TraceRing).
// Everything runs on the loop's thread.
//
//   auto trace = LineTrace::toFile(loop, header, "session.jsonl");   // or lastEvents...
//   TracingPort port(std::move(realPort), **trace);
//   link.trace().attach(trace->get());
//   ...
//   (*trace)->finish(exitCode != 0);
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Result.h"
#include "core/link/OperationTrace.h"
#include "core/link/Scheduler.h"
#include "core/trace/TraceHeader.h"
#include "core/trace/TraceRing.h"
#include "core/trace/TraceSink.h"
#include "core/trace/TraceTexts.h"

namespace ctl {

class LineTrace final : public OperationTrace {
public:
    // Every event, written to `path` as it comes (the file is created now).
    static Result<std::unique_ptr<LineTrace>> toFile(Scheduler& scheduler, TraceHeader header, const std::string& path);
    // The last `count` events; `path` (created now) gets them if finish() says the
    // session failed, and is removed otherwise.
    static Result<std::unique_ptr<LineTrace>> lastEventsToFile(Scheduler& scheduler, TraceHeader header,
                                                              const std::string& path, std::size_t count);
    // The last `count` events in memory, for saveLastEvents().
    static std::unique_ptr<LineTrace> lastEventsInMemory(Scheduler& scheduler, TraceHeader header, std::size_t count);
    // Every event to `path`, and the last `count` in memory as well.
    static Result<std::unique_ptr<LineTrace>> toFileKeepingLast(Scheduler& scheduler, TraceHeader header,
                                                               const std::string& path, std::size_t count);

    ~LineTrace() override;
    LineTrace(const LineTrace&) = delete;
    LineTrace& operator=(const LineTrace&) = delete;

    // Microseconds since the port's first open; 0 before it.
    Micros now() const;
    const TraceHeader& header() const { return header_; }
    std::uint64_t eventCount() const { return events_; }

    // ---- the line
    // The port opened; the first open is t = 0 and gives the header its line state.
    void opened(const TraceLineState& state);
    void closed();
    void rts(bool level, bool unsent = false);
    void cts(bool level);
    void sent(std::uint8_t byte, Parity bit9, int baud, bool unsent = false);
    void received(std::uint8_t byte, Parity bit9, int baud, std::optional<bool> parityError = std::nullopt);
    // `requestedAt`: on a port that confirms settings, when the change was asked for
    // (the event is then its confirmation, or `confirmed` false: it never came).
    void paritySet(Parity value, std::optional<Micros> requestedAt = std::nullopt, bool confirmed = true);
    void baudSet(int rate, std::optional<Micros> requestedAt = std::nullopt, bool confirmed = true);
    void portError(std::string_view reason);

    // ---- OperationTrace
    void phase(std::string_view name) override;
    void timeout(std::string_view reason) override;
    void retry(std::string_view reason) override;
    void outcome(std::string_view operation, std::string_view result, std::string_view reason) override;
    void identified(const Identity& identity) override;
    // The program ends with `exitCode`: the last outcome of the trace.
    void programEnded(std::string_view program, int exitCode, std::string_view reason);

    // The scheduler is about to go away: the clock stays where it is from now on.
    void detachScheduler();

    // Ends the trace once: a full trace is closed; a trace of the last events is
    // written when `failed`, its file removed otherwise. Reports a file that could
    // not be written.
    Result<void> finish(bool failed);
    // The kept events of a trace of the last events, saved to `path` (the GUI's
    // "Save line log..."). Fails for a full trace.
    Result<void> saveLastEvents(const std::string& path) const;
    // The kept events of a trace of the last events, oldest first (empty for a full trace).
    std::vector<TraceEvent> keptEvents() const;
    const TraceTexts& texts() const { return texts_; }

private:
    LineTrace(Scheduler& scheduler, TraceHeader header);
    void record(TraceEvent event);
    void recordText(TraceKind kind, std::string_view text);
    TraceEvent at(TraceKind kind) const;

    Scheduler* scheduler_;
    std::optional<Micros> stoppedAt_; // the clock after detachScheduler()
    TraceHeader header_;
    TraceTexts texts_;
    std::unique_ptr<TraceSink> sink_;
    TraceRing* ring_ = nullptr; // sink_, when it is a ring
    std::optional<Micros> zero_; // the scheduler's time at the first open
    bool begun_ = false;
    bool finished_ = false;
    std::uint64_t events_ = 0;
};

// The identity as the trace's JSON object: "device_type", "type_name", ...
std::string identityTraceJson(const Identity& identity);

} // namespace ctl
