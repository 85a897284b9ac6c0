// The one progress throttle of every transfer window (the GUI's, which both wizards
// use, and the command line's progress bar): the engine reports after every byte, the
// window repaints at most about 30 times a second whatever the byte rate, and always
// for a new remaining-time estimate and when the total is reached; a window shows the
// last state when it closes.
//
//   if (throttle_.admit(state)) repaint(state);
#pragma once

#include <optional>

#include "core/copy/TransferView.h"
#include "core/link/Scheduler.h"

namespace ctl {

class ProgressThrottle {
public:
    // Least time between two repaints.
    static constexpr Micros kRepaintInterval = 33'000;

    explicit ProgressThrottle(const Scheduler& clock) : clock_(clock) {}

    // Whether `state` is to be shown now. The first state that reaches the total is;
    // the bytes a job sends beyond its total (command and guard bytes are counted, the
    // total holds the data) are paced like the others.
    bool admit(const TransferProgressState& state) {
        const bool estimateChanged = state.remainingSeconds != remaining_;
        remaining_ = state.remainingSeconds;
        const bool atEnd = state.sent >= state.expectedTotal;
        const bool reachesEnd = atEnd && !endShown_;
        const Micros now = clock_.now();
        if (shown_ && !estimateChanged && !reachesEnd && now - last_ < kRepaintInterval) return false;
        shown_ = true;
        endShown_ = endShown_ || atEnd;
        last_ = now;
        return true;
    }
    // A new transfer: its first state is shown.
    void reset() {
        shown_ = false;
        endShown_ = false;
        remaining_.reset();
    }

private:
    const Scheduler& clock_;
    bool shown_ = false;
    bool endShown_ = false;
    Micros last_ = 0;
    std::optional<std::int64_t> remaining_;
};

} // namespace ctl
