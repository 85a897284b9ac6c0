/*
 * Builds the dump in two stages. add() folds the events before the window into a starting state
 * and keeps those inside it, numbering phases as they appear. finish() then declares the wires,
 * writes their values at #0 and replays the kept events through small lambdas that gather the
 * changes of one time stamp, drop those that change nothing and keep the stamps from going back. A
 * wire's number, from which its code is made, is its index in the level vector.
 */
#include "core/trace/TraceVcd.h"

#include <algorithm>
#include <map>

namespace ctl {
namespace {

constexpr int kByteWires = 10; // d0..d7, bit9, strobe

// Identifier codes of the wires: printable characters from '!', then two of them.
std::string wireCode(std::size_t index) {
    constexpr std::size_t kCodes = 94;
    std::string code;
    do {
        // The low digit comes first: index 93 gives "~" and index 94 gives "!" followed by a
        // double quote.
        code += static_cast<char>('!' + index % kCodes);
        index /= kCodes;
    } while (index > 0);
    return code;
}

// The time of one byte on the wire: 11 bits at `baud`, rounded up.
Micros byteTime(int baud) { return baud > 0 ? (Micros{11} * 1'000'000 + baud - 1) / baud : 0; }

} // namespace

// The header and texts are kept by reference and read again in finish(), so both must outlive the
// builder.
TraceVcdBuilder::TraceVcdBuilder(const TraceHeader& header, const TraceTexts& texts, TraceWindow window)
    : header_(header), texts_(texts), window_(window) {
    if (header.lineAtZero) {
        atStart_.rts = header.lineAtZero->rts;
        atStart_.cts = header.lineAtZero->cts;
    }
}

// A phase name that comes back gets its earlier number, and so shares one wire.
std::size_t TraceVcdBuilder::phaseIndex(const std::string& name) {
    const auto found = std::find(phases_.begin(), phases_.end(), name);
    if (found != phases_.end()) return static_cast<std::size_t>(found - phases_.begin());
    phases_.push_back(name);
    return phases_.size() - 1;
}

void TraceVcdBuilder::apply(LineState& state, const TraceEvent& e) const {
    switch (e.kind) {
    case TraceKind::Open:
        state.rts = e.level;
        state.cts = e.ctsAtOpen;
        break;
    case TraceKind::Close:
        state.rts = state.cts = false;
        state.phase.clear();
        break;
    case TraceKind::Rts:
        if (!e.unsent) state.rts = e.level;
        break;
    case TraceKind::Cts: state.cts = e.level; break;
    case TraceKind::Tx:
        if (!e.unsent) state.lastTx = e;
        break;
    case TraceKind::Rx: state.lastRx = e; break;
    case TraceKind::Phase: state.phase = texts_.text(e.texts[0]); break;
    default: break;
    }
}

void TraceVcdBuilder::add(const TraceEvent& e) {
    // Earlier events are not kept; they only move the state that the dump shows at #0.
    if (e.t < window_.from) {
        apply(atStart_, e);
        return;
    }
    if (!window_.contains(e.t)) return;
    if (inWindow_.empty() && !atStart_.phase.empty()) phaseIndex(atStart_.phase); // the running phase first
    inWindow_.push_back(e);
    if (e.kind == TraceKind::Phase) phaseIndex(texts_.text(e.texts[0]));
    lastT_ = std::max(lastT_, e.t - window_.from);
}

std::size_t TraceVcdBuilder::wireCount() const { return 2 + 2 * kByteWires + phases_.size(); }

// With an upper bound the dump lasts the whole window, even if the events stop sooner; without one
// it ends at the last event kept.
Micros TraceVcdBuilder::lastTime() const {
    if (window_.to) return *window_.to - window_.from;
    return lastT_;
}

std::string TraceVcdBuilder::finish(const std::string& programName) {
    // In a window without events add() has not registered the running phase. This must come before
    // the declarations and before `level` is sized, or the phase would have no wire and its index
    // would lie past the end.
    if (!atStart_.phase.empty()) phaseIndex(atStart_.phase);
    // Wires: 0 rts, 1 cts, 2.. tx, 12.. rx, 22.. phases.
    const std::size_t txBase = 2, rxBase = 2 + kByteWires, phaseBase = 2 + 2 * kByteWires;
    std::string out;
    out += "$date " + header_.wallClockAtZero + " $end\n";
    out += "$version " + programName + " $end\n";
    out += "$comment line trace of the " + header_.side + " side on " + header_.port + "; #0 is " +
           std::to_string(window_.from) + " us into the trace $end\n";
    out += "$timescale 1 us $end\n";
    out += "$scope module line $end\n";
    const auto declare = [&out](std::size_t wire, const std::string& name) {
        out += "$var wire 1 " + wireCode(wire) + " " + name + " $end\n";
    };
    declare(0, "rts");
    declare(1, "cts");
    for (const auto& [base, prefix] : {std::pair{txBase, "tx"}, std::pair{rxBase, "rx"}}) {
        for (int bit = 0; bit < 8; ++bit) declare(base + static_cast<std::size_t>(bit), std::string(prefix) + "_d" + std::to_string(bit));
        declare(base + 8, std::string(prefix) + "_bit9");
        declare(base + 9, std::string(prefix) + "_strobe");
    }
    for (std::size_t i = 0; i < phases_.size(); ++i) declare(phaseBase + i, "phase_" + std::to_string(i + 1));
    out += "$upscope $end\n";
    for (std::size_t i = 0; i < phases_.size(); ++i) {
        out += "$comment phase_" + std::to_string(i + 1) + ": " + phases_[i] + " $end\n";
    }
    out += "$enddefinitions $end\n";

    // Every value at #0, from the state the window opens in.
    std::vector<bool> level(wireCount(), false);
    level[0] = atStart_.rts;
    level[1] = atStart_.cts;
    // Sets the data bits and the ninth bit only, so both strobes start low, even if a byte was on
    // the wire when the window opened.
    const auto setByte = [&](std::size_t base, const TraceEvent& e) {
        for (int bit = 0; bit < 8; ++bit) level[base + static_cast<std::size_t>(bit)] = (e.byte >> bit) & 1;
        level[base + 8] = e.parity == Parity::Mark;
    };
    if (atStart_.lastTx) setByte(txBase, *atStart_.lastTx);
    if (atStart_.lastRx) setByte(rxBase, *atStart_.lastRx);
    if (!atStart_.phase.empty()) level[phaseBase + phaseIndex(atStart_.phase)] = true;
    out += "#0\n";
    for (std::size_t wire = 0; wire < level.size(); ++wire) out += (level[wire] ? "1" : "0") + wireCode(wire) + "\n";

    // The changes, in time order, one value per wire and time stamp (the last one
    // set) and only real changes. A strobe ends 11 bit times after its byte, or a
    // microsecond before the next byte of the same direction.
    Micros stamp = 0;
    std::map<std::size_t, bool> group; // the values set at `stamp`
    const auto flush = [&] {
        std::string lines;
        // Comparing with `level` drops values that are already in force, and the stamp is written
        // only when a change is left. Wires set at one stamp come out in the order of their
        // numbers.
        for (const auto& [wire, value] : group) {
            if (level[wire] == value) continue;
            level[wire] = value;
            lines += (value ? "1" : "0") + wireCode(wire) + "\n";
        }
        if (!lines.empty()) out += "#" + std::to_string(stamp) + "\n" + lines;
        group.clear();
    };
    const auto set = [&](Micros t, std::size_t wire, bool value) {
        t = std::max(t, stamp); // the trace's order wins over a time that went back
        if (t != stamp) {
            flush();
            stamp = t;
        }
        group[wire] = value;
    };
    std::optional<Micros> fallAt[2]; // tx, rx strobes
    const Micros end = lastTime();
    const auto fallsBefore = [&](Micros t) {
        for (int direction = 0; direction < 2; ++direction) {
            // The test is strict: a strobe due to end exactly at t is left for byteChanges(),
            // which can pull the fall back to t - 1 if a byte of the same direction starts there.
            if (fallAt[direction] && *fallAt[direction] < t) {
                set(*fallAt[direction], (direction == 0 ? txBase : rxBase) + 9, false);
                fallAt[direction].reset();
            }
        }
    };
    const auto byteChanges = [&](int direction, const TraceEvent& e, Micros t) {
        const std::size_t base = direction == 0 ? txBase : rxBase;
        if (fallAt[direction]) { // the last byte's strobe is still high
            // A byte at 0 with 2400 baud has its strobe end at 4584. If the next byte comes at
            // 4584, the strobe falls at 4583 and rises again at 4584. When the dump has already
            // passed t - 1, no fall can be written there and the strobe stays high.
            if (t - 1 > stamp || (t - 1 == stamp && t > 0)) set(t - 1, base + 9, false);
            fallAt[direction].reset();
        }
        for (int bit = 0; bit < 8; ++bit) set(t, base + static_cast<std::size_t>(bit), (e.byte >> bit) & 1);
        set(t, base + 8, e.parity == Parity::Mark);
        set(t, base + 9, true);
        // At 2400 baud this is 11,000,000 / 2400 rounded up, 4584 us. An unknown baud gives 0,
        // raised to 1 so that the strobe still has a width.
        fallAt[direction] = t + std::max<Micros>(byteTime(e.value), 1);
    };
    std::string phase = atStart_.phase;
    for (const TraceEvent& e : inWindow_) {
        const Micros t = e.t - window_.from;
        // Strobes that ended before this event must be lowered first, since set() would move them
        // to the event's own time afterwards.
        fallsBefore(t);
        switch (e.kind) {
        case TraceKind::Open:
            set(t, 0, e.level);
            set(t, 1, e.ctsAtOpen);
            break;
        case TraceKind::Close:
            set(t, 0, false);
            set(t, 1, false);
            if (!phase.empty()) set(t, phaseBase + phaseIndex(phase), false);
            phase.clear();
            break;
        case TraceKind::Rts:
            if (!e.unsent) set(t, 0, e.level);
            break;
        case TraceKind::Cts: set(t, 1, e.level); break;
        case TraceKind::Tx:
            if (!e.unsent) byteChanges(0, e, t);
            break;
        case TraceKind::Rx: byteChanges(1, e, t); break;
        case TraceKind::Phase: {
            const std::string name = texts_.text(e.texts[0]);
            // The old wire is lowered before the new one is raised. When a phase follows itself,
            // both calls hit the same wire and stamp, the last one wins and no change is written.
            if (!phase.empty()) set(t, phaseBase + phaseIndex(phase), false);
            set(t, phaseBase + phaseIndex(name), true);
            phase = name;
            break;
        }
        default: break;
        }
    }
    // The + 1 takes in a strobe that ends exactly at the end; one that would end later stays high.
    fallsBefore(end + 1);
    flush();
    // A bare stamp carries the dump to its full length after the last change.
    out += "#" + std::to_string(std::max(end, stamp)) + "\n";
    return out;
}

} // namespace ctl
