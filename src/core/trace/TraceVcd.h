// A trace as a Value Change Dump for waveform viewers (GTKWave, PulseView) and
// sigrok-cli, whose VCD reader takes scalar wires only: every wire here is one bit.
//
//   rts, cts;
//   tx_d0..tx_d7, tx_bit9, tx_strobe and the same for rx: the data bits and ninth bit
//   of the last byte in that direction, and a strobe high for the byte's 11 bit times
//   at its baud (low for a moment between two bytes, so equal bytes in a row show);
//   phase_1, phase_2, ...: one wire per phase, high while it runs (names in $comment).
//
// The timescale is 1 us and the dump starts at #0 with every value. A window
// (from, to) cuts the part between those trace times, shifted so that `from` is #0;
// sigrok turns the timescale into a sample rate (1 MHz), so a viewer of samples needs
// a window of seconds, not a whole backup.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/trace/TraceEvent.h"
#include "core/trace/TraceHeader.h"
#include "core/trace/TraceTexts.h"

namespace ctl {

struct TraceWindow {
    Micros from = 0;
    std::optional<Micros> to;
    bool contains(Micros t) const { return t >= from && (!to || t <= *to); }
};

// Collects a trace's events for the dump: those in the window, and the line's state
// as it stands when the window opens. Feed every event in file order.
class TraceVcdBuilder {
public:
    TraceVcdBuilder(const TraceHeader& header, const TraceTexts& texts, TraceWindow window);
    void add(const TraceEvent& event);
    // The whole dump. `programName` goes into $version.
    std::string finish(const std::string& programName);
    // Wires in the dump: rts, cts, 2 x 10 byte wires and one per phase.
    std::size_t wireCount() const;
    // The dump's last time stamp (the window's length in microseconds).
    Micros lastTime() const;

private:
    struct LineState {
        bool rts = false, cts = false;
        std::optional<TraceEvent> lastTx, lastRx;
        std::string phase;
    };
    void apply(LineState& state, const TraceEvent& e) const;
    std::size_t phaseIndex(const std::string& name);

    const TraceHeader& header_;
    const TraceTexts& texts_;
    TraceWindow window_;
    LineState atStart_;
    std::vector<TraceEvent> inWindow_;
    std::vector<std::string> phases_;
    Micros lastT_ = 0;
};

} // namespace ctl
