// The one progress throttle of every transfer window (both wizards' and the command
// line's progress bar): the engine reports after every byte, the window repaints at
// most about 30 times a second whatever the byte rate, and always for a new
// remaining-time estimate and for the last byte.
//
//   ThrottledTransferView throttled(window, link.scheduler());
//   engine.run(plan, file, {}, &throttled, done);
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

    // Whether `state` is to be shown now.
    bool admit(const TransferProgressState& state) {
        const bool estimateChanged = state.remainingSeconds != remaining_;
        remaining_ = state.remainingSeconds;
        const Micros now = clock_.now();
        if (shown_ && !estimateChanged && now - last_ < kRepaintInterval && state.sent < state.expectedTotal) return false;
        shown_ = true;
        last_ = now;
        return true;
    }
    // A new transfer: its first state is shown.
    void reset() {
        shown_ = false;
        remaining_.reset();
    }

private:
    const Scheduler& clock_;
    bool shown_ = false;
    Micros last_ = 0;
    std::optional<std::int64_t> remaining_;
};

// A transfer view that passes everything on to `inner`, the progress through the throttle.
class ThrottledTransferView final : public TransferView {
public:
    ThrottledTransferView(TransferView& inner, const Scheduler& clock) : inner_(inner), throttle_(clock) {}

    void showTransferTexts(const std::string& title, const std::string& line1, const std::string& line2) override {
        throttle_.reset();
        inner_.showTransferTexts(title, line1, line2);
    }
    void showTransferProgress(const TransferProgressState& progress) override {
        last_ = progress;
        if (!throttle_.admit(progress)) return;
        ++repaints_;
        inner_.showTransferProgress(progress);
    }
    void setCancelVisible(bool visible) override { inner_.setCancelVisible(visible); }
    void setBusy(bool busy) override { inner_.setBusy(busy); }
    void closeTransferWindow() override {
        inner_.showTransferProgress(last_); // the last state, whatever the throttle held back
        ++repaints_;
        inner_.closeTransferWindow();
    }
    // Progress repaints passed on since the view was made.
    int repaints() const { return repaints_; }

private:
    TransferView& inner_;
    ProgressThrottle throttle_;
    TransferProgressState last_;
    int repaints_ = 0;
};

} // namespace ctl
