/*
 * Turns calls about the line and the operations into timestamped events and hands them to one
 * sink: a file writer, a ring of the last events, or both through a tee. The factories build the
 * trace first and its sink second, because the sinks refer to the trace's own text table. A
 * reporting method takes a stamped event from at(), fills in its fields and passes it to record(),
 * which sends the header ahead of the first event. finish() ends the sink once, and events that
 * come after it are dropped.
 */
#include "core/trace/LineTrace.h"

#include "core/link/DeviceTypes.h"
#include "core/link/Identity.h"
#include "core/trace/TraceFileWriter.h"
#include "core/trace/TraceJson.h"

namespace ctl {
namespace {

// Every event to two sinks: the file of a whole session and the ring kept for a save.
class TraceTee final : public TraceSink {
public:
    TraceTee(std::unique_ptr<TraceSink> first, std::unique_ptr<TraceSink> second)
        : first_(std::move(first)), second_(std::move(second)) {}
    void begin(const TraceHeader& header) override {
        first_->begin(header);
        second_->begin(header);
    }
    void record(const TraceEvent& event) override {
        first_->record(event);
        second_->record(event);
    }
    Result<void> finish(const TraceHeader& header, bool failed) override {
        // Both sinks are finished before either result is looked at, so a failure of the first
        // does not leave the second open. If both fail, the first one's error is returned.
        auto finished = first_->finish(header, failed);
        auto other = second_->finish(header, failed);
        return finished ? other : finished;
    }

private:
    std::unique_ptr<TraceSink> first_;
    std::unique_ptr<TraceSink> second_;
};

} // namespace

Result<std::unique_ptr<LineTrace>> LineTrace::toFile(Scheduler& scheduler, TraceHeader header,
                                                     const std::string& path) {
    // The writer is given a reference to texts_, so the trace must already stand at its final
    // address on the heap. If create() fails, the trace is destroyed without a sink, and the
    // finish() in its destructor does nothing.
    std::unique_ptr<LineTrace> trace(new LineTrace(scheduler, std::move(header)));
    auto writer = TraceFileWriter::create(path, trace->texts_);
    if (!writer) return writer.error();
    trace->sink_ = std::move(*writer);
    return trace;
}

Result<std::unique_ptr<LineTrace>> LineTrace::lastEventsToFile(Scheduler& scheduler, TraceHeader header,
                                                               const std::string& path, std::size_t count) {
    std::unique_ptr<LineTrace> trace(new LineTrace(scheduler, std::move(header)));
    auto ring = TraceRing::withFile(count, trace->texts_, path);
    if (!ring) return ring.error();
    // sink_ owns the ring; ring_ is a second, non-owning pointer to the same object, and has to be
    // taken before the move empties the source.
    trace->ring_ = ring->get();
    trace->sink_ = std::move(*ring);
    return trace;
}

std::unique_ptr<LineTrace> LineTrace::lastEventsInMemory(Scheduler& scheduler, TraceHeader header, std::size_t count) {
    std::unique_ptr<LineTrace> trace(new LineTrace(scheduler, std::move(header)));
    auto ring = std::make_unique<TraceRing>(count, trace->texts_);
    trace->ring_ = ring.get();
    trace->sink_ = std::move(ring);
    return trace;
}

Result<std::unique_ptr<LineTrace>> LineTrace::toFileKeepingLast(Scheduler& scheduler, TraceHeader header,
                                                                const std::string& path, std::size_t count) {
    std::unique_ptr<LineTrace> trace(new LineTrace(scheduler, std::move(header)));
    auto writer = TraceFileWriter::create(path, trace->texts_);
    if (!writer) return writer.error();
    auto ring = std::make_unique<TraceRing>(count, trace->texts_);
    // Here the tee owns the ring, and ring_ reaches past it so that saveLastEvents() and
    // keptEvents() work beside the full file.
    trace->ring_ = ring.get();
    trace->sink_ = std::make_unique<TraceTee>(std::move(*writer), std::move(ring));
    return trace;
}

LineTrace::LineTrace(Scheduler& scheduler, TraceHeader header) : scheduler_(&scheduler), header_(std::move(header)) {
    // A first value, for a trace that records or ends before any port opens; the first opened()
    // replaces it with the time at t = 0.
    header_.wallClockAtZero = currentUtcTimestamp();
}

LineTrace::~LineTrace() {
    // A trace dropped without finish() is kept as far as it got, as after a failure.
    if (!finished_) (void)finish(true);
}

// A stopped clock is answered first, without touching scheduler_, which may be gone by then.
// Otherwise the time of the first open is subtracted: with zero_ at 5000000 and the scheduler at
// 5001250 the result is 1250.
Micros LineTrace::now() const {
    if (stoppedAt_) return *stoppedAt_;
    return zero_ ? scheduler_->now() - *zero_ : 0;
}

void LineTrace::detachScheduler() {
    // now() still reads the scheduler here, so this must run while the scheduler lives. A second
    // call keeps the first stop time, and a call before any open fixes the clock at 0.
    if (!stoppedAt_) stoppedAt_ = now();
}

TraceEvent LineTrace::at(TraceKind kind) const {
    TraceEvent event;
    event.kind = kind;
    event.t = now();
    return event;
}

void LineTrace::record(TraceEvent event) {
    if (finished_ || !sink_) return;
    // The header goes out with the first event and not at construction, so that an opened() that
    // comes first has already filled in its time and line state.
    if (!begun_) {
        begun_ = true;
        sink_->begin(header_);
    }
    ++events_;
    sink_->record(event);
}

void LineTrace::opened(const TraceLineState& state) {
    // Only the first open sets the origin; a port opened again keeps counting from it. Once the
    // clock is stopped an open cannot become the origin, since that would read the detached
    // scheduler.
    const bool first = !zero_ && !stoppedAt_;
    if (first) {
        zero_ = scheduler_->now();
        header_.wallClockAtZero = currentUtcTimestamp();
        header_.lineAtZero = state;
    }
    TraceEvent event = at(TraceKind::Open);
    // at() reads the clock a second time, after zero_ was taken, and may get a slightly later
    // value; the first open has to be exactly 0.
    if (first) event.t = 0;
    event.level = state.rts;
    event.ctsAtOpen = state.cts;
    event.value = state.baud;
    event.parity = state.parity;
    record(event);
}

void LineTrace::closed() { record(at(TraceKind::Close)); }

void LineTrace::rts(bool level, bool unsent) {
    TraceEvent event = at(TraceKind::Rts);
    event.level = level;
    event.unsent = unsent;
    record(event);
}

void LineTrace::cts(bool level) {
    TraceEvent event = at(TraceKind::Cts);
    event.level = level;
    record(event);
}

void LineTrace::sent(std::uint8_t byte, Parity bit9, int baud, bool unsent) {
    TraceEvent event = at(TraceKind::Tx);
    event.byte = byte;
    event.parity = bit9;
    event.value = baud;
    event.unsent = unsent;
    record(event);
}

void LineTrace::received(std::uint8_t byte, Parity bit9, int baud, std::optional<bool> parityError) {
    TraceEvent event = at(TraceKind::Rx);
    event.byte = byte;
    event.parity = bit9;
    event.value = baud;
    // When the port reports nothing the field keeps its -1, which the JSON form leaves out; a 0
    // would claim that the parity was checked and good.
    if (parityError) event.parityError = *parityError ? 1 : 0;
    record(event);
}

// The event's t is the moment of this call and requested the earlier moment of asking: a change
// asked for at 1000 and confirmed at 1450 has requested 1000 and t 1450. One that was never
// confirmed is marked through unsent.
void LineTrace::paritySet(Parity value, std::optional<Micros> requestedAt, bool confirmed) {
    TraceEvent event = at(TraceKind::Parity);
    event.parity = value;
    if (requestedAt) event.requested = *requestedAt;
    event.unsent = !confirmed;
    record(event);
}

void LineTrace::baudSet(int rate, std::optional<Micros> requestedAt, bool confirmed) {
    TraceEvent event = at(TraceKind::Baud);
    event.value = rate;
    if (requestedAt) event.requested = *requestedAt;
    event.unsent = !confirmed;
    record(event);
}

void LineTrace::recordText(TraceKind kind, std::string_view text) {
    TraceEvent event = at(kind);
    event.texts[0] = texts_.intern(text);
    record(event);
}

void LineTrace::portError(std::string_view reason) { recordText(TraceKind::Error, reason); }
void LineTrace::phase(std::string_view name) { recordText(TraceKind::Phase, name); }
void LineTrace::timeout(std::string_view reason) { recordText(TraceKind::Timeout, reason); }
void LineTrace::retry(std::string_view reason) { recordText(TraceKind::Retry, reason); }

void LineTrace::outcome(std::string_view operation, std::string_view result, std::string_view reason) {
    TraceEvent event = at(TraceKind::Outcome);
    event.texts = {texts_.intern(operation), texts_.intern(result), texts_.intern(reason)};
    record(event);
}

void LineTrace::programEnded(std::string_view program, int exitCode, std::string_view reason) {
    TraceEvent event = at(TraceKind::Outcome);
    // An exit code of 3 gives the result "failed" with value 3. hasExitCode is needed as well,
    // because value is 0 both for a successful exit and for an ordinary outcome.
    event.texts = {texts_.intern(program), texts_.intern(exitCode == 0 ? "ok" : "failed"), texts_.intern(reason)};
    event.value = exitCode;
    event.hasExitCode = true;
    record(event);
}

void LineTrace::identified(const Identity& identity) {
    // The header is updated besides recording the event, so that a header passed on later, as by
    // saveLastEvents(), carries the identity. A file whose header line is already formatted has it
    // from the event alone.
    header_.identityJson = identityTraceJson(identity);
    TraceEvent event = at(TraceKind::Identity);
    event.texts[0] = texts_.intern(header_.identityJson);
    record(event);
}

Result<void> LineTrace::finish(bool failed) {
    if (finished_ || !sink_) return {};
    // A session without a single event still begins its sink, so begin() comes before finish() in
    // every case.
    if (!begun_) {
        begun_ = true;
        sink_->begin(header_);
    }
    // The sink's result is reported once: a later call returns success without reaching the sink
    // again.
    finished_ = true;
    return sink_->finish(header_, failed);
}

Result<void> LineTrace::saveLastEvents(const std::string& path) const {
    if (!ring_) return makeError("This trace keeps no events in memory.");
    return ring_->save(path, header_);
}

std::vector<TraceEvent> LineTrace::keptEvents() const { return ring_ ? ring_->events() : std::vector<TraceEvent>{}; }

std::string identityTraceJson(const Identity& id) {
    // The first field opens the object without a comma and each later one brings its own, so this
    // one must stay first.
    std::string out = "{\"device_type\":" + std::to_string(id.gDeviceType);
    const auto text = [&out](const char* name, const std::string& value) {
        out += ",\"";
        out += name;
        out += "\":";
        // A missing text becomes JSON null, which a reader can tell from a real string.
        if (value.empty()) {
            out += "null";
        } else {
            appendJsonString(out, value);
        }
    };
    // When this is false the serial number and manufacturer code are written as null, so that
    // their stored values are not taken for real ones.
    const bool read = id.firmwareUsable();
    text("type_name", MainTypeName(id.gDeviceType));
    text("display_name", DeviceDisplayName(id.gDeviceType, id.gManufacturerCode));
    text("layout", id.extendedLayout() ? "extended" : "basic");
    out += std::string(",\"firmware_usable\":") + (read ? "true" : "false");
    const std::string& version = id.softwareVersion;
    // One leading space is dropped, so " 7.50" is written as "7.50"; the empty check has to come
    // before front().
    text("software_version", !version.empty() && version.front() == ' ' ? version.substr(1) : version);
    text("production_date", IsoDate(id.gProdYear, id.gProdMonth, id.gProdDay));
    text("release_date", IsoDate(id.gReleaseYear, id.gReleaseMonth, id.gReleaseDay));
    out += ",\"serial_number\":" + (read ? std::to_string(id.gSerialNumber) : std::string("null"));
    out += ",\"manufacturer_code\":" + (read ? std::to_string(id.gManufacturerCode) : std::string("null"));
    text("boot_version", BootVersionText(id.gBootVersion));
    out += '}';
    return out;
}

} // namespace ctl
