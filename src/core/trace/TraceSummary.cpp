/*
 * Turns a stream of events into a summary in one pass. add() compares each RTS and CTS event with
 * the levels it remembers, so that only real edges open and close a handshake, and it charges
 * bytes and handshakes to the last phase seen. The first failure freezes the window of recent
 * events. finish() works out the percentiles from the collected durations and moves the summary
 * out, so it is called once, after the last event.
 */
#include "core/trace/TraceSummary.h"

#include <algorithm>
#include <cmath>

namespace ctl {
namespace {

bool isFailure(const TraceEvent& e, const TraceTexts& texts) {
    if (e.kind == TraceKind::Timeout || e.kind == TraceKind::Error) return true;
    return e.kind == TraceKind::Outcome && texts.text(e.texts[1]) != "ok";
}

std::string byteText(const TraceEvent& e) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "0x";
    text += kHex[e.byte >> 4];
    text += kHex[e.byte & 0xF];
    return text + (e.parity == Parity::Mark ? " (mark)" : " (space)");
}

} // namespace

// The header's line state seeds the levels; without it, a trace that starts with CTS high would
// show a false rise at the first CTS event. The side decides which anomaly rules add() applies.
TraceSummaryBuilder::TraceSummaryBuilder(const TraceHeader& header, const TraceTexts& texts, Micros gapLimit)
    : texts_(texts), controllerSide_(header.side == "controller") {
    summary_.gapLimit = gapLimit;
    summary_.identityJson = header.identityJson;
    if (header.lineAtZero) {
        rts_ = header.lineAtZero->rts;
        cts_ = header.lineAtZero->cts;
    }
}

std::string TraceSummaryBuilder::currentPhase() const {
    return summary_.phases.empty() ? std::string() : summary_.phases.back().name;
}

// The count goes on after the list is full, so the total stays right while memory is bounded.
void TraceSummaryBuilder::anomaly(const TraceEvent& event, std::string kind, std::string detail) {
    ++summary_.anomalyCount;
    if (summary_.anomalies.size() < TraceSummary::kAnomaliesListed) {
        summary_.anomalies.push_back({event.t, std::move(kind), std::move(detail), currentPhase()});
    }
}

void TraceSummaryBuilder::endHandshake(Micros t) {
    // A CTS fall with no open cycle, as after Open or Close has reset it, is not counted as a
    // handshake.
    if (!cycleStart_) return;
    const Micros duration = t - *cycleStart_;
    durations_.push_back(duration);
    ++summary_.handshakes;
    auto& slowest = summary_.slowest;
    if (slowest.size() < TraceSummary::kSlowest || duration > slowest.back().duration) {
        const TraceHandshake handshake{*cycleStart_, duration, cyclePhase_, cycleOffset_};
        // The list runs from longest to shortest, and upper_bound puts an equal duration after
        // those already there: a new 7 in 9, 7, 5 lands before the 5. In a full list, a tie with
        // the last entry does not get in.
        const auto place = std::upper_bound(slowest.begin(), slowest.end(), handshake,
                                            [](const auto& a, const auto& b) { return a.duration > b.duration; });
        slowest.insert(place, handshake);
        if (slowest.size() > TraceSummary::kSlowest) slowest.pop_back();
    }
    cycleStart_.reset();
}

void TraceSummaryBuilder::add(const TraceEvent& e) {
    ++summary_.events;
    // A gap limit of 0 turns the gap list off. The gap belongs to the phase running before this
    // event, even if the event starts a new one.
    if (lastT_ && e.t - *lastT_ >= summary_.gapLimit && summary_.gapLimit > 0) {
        summary_.gaps.push_back({*lastT_, e.t - *lastT_, currentPhase()});
    }
    // Taking the maximum keeps the clock from moving back when an event carries an earlier time,
    // which would make the next silence look longer than it was.
    lastT_ = std::max(lastT_.value_or(e.t), e.t);
    summary_.duration = *lastT_;

    if (!summary_.failure) {
        if (isFailure(e, texts_)) {
            summary_.failure = e;
            summary_.beforeFailure.assign(recent_.begin(), recent_.end());
        } else {
            recent_.push_back(e);
            if (recent_.size() > TraceSummary::kEventsBeforeFailure) recent_.pop_front();
        }
    }
    if (e.unsent) anomaly(e, "unsent", std::string(traceKindName(e.kind)) + " held back by the port and never sent");
    // This pointer is into the phases vector, and the Phase case below may reallocate it, so it
    // must not be used after that push_back. Setting the end here also closes the old phase at the
    // time the new one starts.
    TracePhaseSummary* phase = summary_.phases.empty() ? nullptr : &summary_.phases.back();
    if (phase) phase->end = e.t;

    switch (e.kind) {
    case TraceKind::Phase:
        summary_.phases.push_back({texts_.text(e.texts[0]), e.t, e.t, 0, 0, 0});
        firstByteOfPhase_ = true;
        break;
    case TraceKind::Open:
        rts_ = e.level;
        cts_ = e.ctsAtOpen;
        handshakesBegun_ = false;
        cycleStart_.reset();
        break;
    case TraceKind::Close:
        cycleStart_.reset();
        rts_ = cts_ = false;
        break;
    case TraceKind::Rts:
        if (e.unsent) break;
        // A cycle opens only from both lines low. If RTS drops and rises again before CTS answers,
        // the first rise still counts as the start. The offset is read before the increment, so a
        // phase's first handshake is 0; the phase counts handshakes begun, the summary those
        // completed.
        if (e.level && !rts_ && !cts_ && !cycleStart_) {
            cycleStart_ = e.t;
            cyclePhase_ = currentPhase();
            cycleOffset_ = phase ? phase->handshakes : 0;
            if (phase) ++phase->handshakes;
            cycleSentByte_ = false;
        }
        rts_ = e.level;
        break;
    case TraceKind::Cts:
        if (e.level && !cts_) {
            if (!rts_) anomaly(e, "cts without rts", "CTS rose while RTS was low");
            handshakesBegun_ = true;
        }
        if (!e.level && cts_) endHandshake(e.t);
        cts_ = e.level;
        break;
    case TraceKind::Tx:
        if (e.unsent) break;
        if (phase) ++phase->sent;
        if (controllerSide_) {
            if (e.parity == Parity::Mark) anomaly(e, "wrong ninth bit", "answer " + byteText(e) + " sent with mark parity");
            if (handshakesBegun_ && !rts_) anomaly(e, "answer after rts dropped", "answer " + byteText(e) + " sent while RTS was low");
        } else if (rts_ && cts_ && !cycleSentByte_) {
            if (firstByteOfPhase_ && e.parity != Parity::Mark) {
                anomaly(e, "wrong ninth bit", "the phase's first byte " + byteText(e) + " is not a command (mark)");
            }
            firstByteOfPhase_ = false;
        }
        cycleSentByte_ = true;
        break;
    case TraceKind::Rx:
        if (phase) ++phase->received;
        if (e.parityError == 1) anomaly(e, "wrong ninth bit", byteText(e) + " received with a parity error");
        if (!controllerSide_ && handshakesBegun_ && !rts_) {
            anomaly(e, "answer after rts dropped", byteText(e) + " received while RTS was low");
        }
        break;
    case TraceKind::Outcome:
        if (e.hasExitCode) summary_.programEnd = e;
        break;
    case TraceKind::Identity: summary_.identityJson = texts_.text(e.texts[0]); break;
    default: break;
    }
}

TraceSummary TraceSummaryBuilder::finish() {
    if (!durations_.empty()) {
        // Nearest rank: the smallest time that at least `share` of the handshakes take.
        auto percentile = [this](double share) {
            // For 5 handshakes the median has rank ceil(2.5) = 3, index 2; for 150 the 99th
            // percentile has rank ceil(148.5) = 149, index 148. nth_element reorders durations_,
            // which does no harm because each call selects afresh.
            const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(durations_.size())));
            const std::size_t k = std::max<std::size_t>(rank, 1) - 1;
            std::nth_element(durations_.begin(), durations_.begin() + static_cast<std::ptrdiff_t>(k), durations_.end());
            return durations_[k];
        };
        summary_.median = percentile(0.5);
        summary_.p99 = percentile(0.99);
        summary_.max = *std::max_element(durations_.begin(), durations_.end());
    }
    return std::move(summary_);
}

} // namespace ctl
