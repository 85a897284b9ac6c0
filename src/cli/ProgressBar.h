// The command line's transfer window: a progress bar with the expected total, the
// bytes sent and the remaining time on stderr when it is a terminal; nothing otherwise.
// Redrawn at most about 30 times a second, whatever the byte rate.
#pragma once

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>

#include "core/copy/TransferProgress.h"
#include "core/copy/TransferView.h"

namespace ctl::cli {

class ProgressBar : public SilentTransferView {
public:
    explicit ProgressBar(bool enabled) : enabled_(enabled) {}
    void showTransferProgress(const TransferProgressState& state) override {
        if (!enabled_ || state.expectedTotal == 0) return;
        const auto now = std::chrono::steady_clock::now();
        if (shown_ && now - lastDraw_ < std::chrono::milliseconds(33) && state.sent < state.expectedTotal) return;
        lastDraw_ = now;
        const auto done = std::min<std::uint64_t>(state.sent, state.expectedTotal);
        const int filled = static_cast<int>(done * kBarWidth / state.expectedTotal);
        std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
                  << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << progressText(state)
                  << "  " << remainingTimeText(state) << "   " << std::flush;
        shown_ = true;
    }
    void closeTransferWindow() override {
        if (shown_) std::cerr << "\n";
        shown_ = false;
    }

private:
    static constexpr int kBarWidth = 30;
    bool enabled_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

} // namespace ctl::cli
