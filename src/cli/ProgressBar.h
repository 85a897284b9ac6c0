// The command line's transfer window: a progress bar with the expected total, the
// bytes sent and the remaining time on stderr when it is a terminal; nothing otherwise.
// Redrawn through the transfer windows' one throttle, whatever the byte rate.
#pragma once

#include <algorithm>
#include <iostream>
#include <string>

#include "core/copy/ProgressThrottle.h"
#include "core/copy/TransferProgress.h"
#include "core/copy/TransferView.h"

namespace ctl::cli {

class ProgressBar : public SilentTransferView {
public:
    ProgressBar(bool enabled, const Scheduler& clock) : enabled_(enabled), throttle_(clock) {}
    void showTransferTexts(const std::string&, const std::string&, const std::string&) override { throttle_.reset(); }
    void showTransferProgress(const TransferProgressState& state) override {
        last_ = state;
        if (!enabled_ || state.expectedTotal == 0 || !throttle_.admit(state)) return;
        draw(state);
    }
    void closeTransferWindow() override {
        if (shown_ && (last_.sent != drawn_.sent || last_.remainingSeconds != drawn_.remainingSeconds)) draw(last_);
        if (shown_) std::cerr << "\n";
        shown_ = false;
    }

private:
    void draw(const TransferProgressState& state) {
        drawn_ = state;
        const auto done = std::min<std::uint64_t>(state.sent, state.expectedTotal);
        const int filled = static_cast<int>(done * kBarWidth / state.expectedTotal);
        std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
                  << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << progressText(state)
                  << "  " << remainingTimeText(state) << "   " << std::flush;
        shown_ = true;
    }
    // On the bar's line, which the next progress overwrites.
    void showRetrying(const std::string& text) override {
        if (!enabled_) return;
        std::cerr << "\r" << text << std::string(kBarWidth + 30 - std::min<std::size_t>(text.size(), kBarWidth + 30), ' ')
                  << std::flush;
        shown_ = true;
        throttle_.reset();
    }

    static constexpr int kBarWidth = 30;
    bool enabled_;
    bool shown_ = false;
    ProgressThrottle throttle_;
    TransferProgressState last_;  // the last state reported
    TransferProgressState drawn_; // the last state drawn
};

} // namespace ctl::cli
