// Builds trace events by hand, for the tests of what reads traces (summary, dump).
#pragma once

#include <string>
#include <vector>

#include "core/trace/TraceEvent.h"
#include "core/trace/TraceTexts.h"

namespace ctl::test {

// Collects hand-written trace events in call order, so a test can spell out a line's history as
// one chained expression. Each public method funnels into add(), which stamps time and kind, lets
// a small lambda set the remaining fields, appends the event and returns the script for the next
// call. Names and reasons are interned in texts and the events hold only the resulting indices, so
// a reader needs texts together with events. Times are taken as given, neither sorted nor checked.
class TraceScript {
public:
    TraceScript& open(Micros t, bool rts = true) { return add(t, TraceKind::Open, [&](TraceEvent& e) { e.level = rts; e.value = 2400; }); }
    TraceScript& close(Micros t) { return add(t, TraceKind::Close, [](TraceEvent&) {}); }
    TraceScript& rts(Micros t, bool level) { return add(t, TraceKind::Rts, [&](TraceEvent& e) { e.level = level; }); }
    TraceScript& cts(Micros t, bool level) { return add(t, TraceKind::Cts, [&](TraceEvent& e) { e.level = level; }); }
    TraceScript& tx(Micros t, std::uint8_t byte, Parity bit9, int baud = 2400) {
        return add(t, TraceKind::Tx, [&](TraceEvent& e) { e.byte = byte; e.parity = bit9; e.value = baud; });
    }
    TraceScript& rx(Micros t, std::uint8_t byte, int baud = 2400) {
        return add(t, TraceKind::Rx, [&](TraceEvent& e) { e.byte = byte; e.value = baud; });
    }
    TraceScript& phase(Micros t, const std::string& name) { return text(t, TraceKind::Phase, name); }
    TraceScript& timeout(Micros t, const std::string& reason) { return text(t, TraceKind::Timeout, reason); }
    TraceScript& outcome(Micros t, const std::string& operation, const std::string& result) {
        return add(t, TraceKind::Outcome, [&](TraceEvent& e) {
            e.texts = {texts.intern(operation), texts.intern(result), 0};
        });
    }
    // One handshake: RTS up, CTS up, the byte, its answer, RTS down, CTS down.
    TraceScript& handshake(Micros start, Micros length, std::uint8_t byte, Parity bit9) {
        rts(start, true).cts(start + 10, true).tx(start + 10, byte, bit9).rx(start + 20, 0x00);
        return rts(start + 20, false).cts(start + length, false);
    }

    TraceTexts texts;
    std::vector<TraceEvent> events;

private:
    template <typename Fill>
    TraceScript& add(Micros t, TraceKind kind, Fill fill) {
        TraceEvent e;
        e.t = t;
        e.kind = kind;
        fill(e);
        events.push_back(e);
        return *this;
    }
    TraceScript& text(Micros t, TraceKind kind, const std::string& value) {
        return add(t, kind, [&](TraceEvent& e) { e.texts[0] = texts.intern(value); });
    }
};

} // namespace ctl::test
