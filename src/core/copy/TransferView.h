// What a transfer window shows while bytes move between the program and a controller:
// a title, two centred lines, the progress "expected total / sent", the remaining time,
// the hourglass and an optional Cancel button. The read jobs and the copy windows drive
// it; the GUI's TransferWindow and the command-line tool's progress bar implement it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace ctl {

struct TransferProgressState {
    std::uint64_t expectedTotal = 0;
    std::uint64_t sent = 0;
    std::optional<std::int64_t> remainingSeconds; // none until the first estimate
};

class TransferView {
public:
    virtual ~TransferView() = default;
    // Opening: the caption and the two centred lines, in the current language.
    virtual void showTransferTexts(const std::string& title, const std::string& line1,
                                   const std::string& line2) = 0;
    virtual void showTransferProgress(const TransferProgressState& progress) = 0;
    virtual void setCancelVisible(bool visible) = 0;
    // Where no Cancel is offered and the user may wonder why (a firmware upgrade, the
    // unit library's download): the reason, in the current language. Empty: nothing to say.
    virtual void explainNoCancel(const std::string& /*reason*/) {}
    // The hourglass cursor while the transfer works.
    virtual void setBusy(bool busy) = 0;
    // The transfer ended (done, cancelled or failed): the window closes.
    virtual void closeTransferWindow() = 0;
    // The line was lost and the controller is contacted again: `text` ("line lost,
    // contacting again (2 of 3)") stands in the second line, and Cancel is offered
    // meanwhile. The transfer goes on in the same window.
    virtual void showRetrying(const std::string& /*text*/) {}
};

// Passes everything on to `target` but the close: a transfer that may go on after a
// lost line keeps its window open through the runs and closes it at its very end.
class HeldTransferView : public TransferView {
public:
    void hold(TransferView& target) { target_ = &target; }
    TransferView* target() const { return target_; }
    void showTransferTexts(const std::string& title, const std::string& line1, const std::string& line2) override {
        if (target_) target_->showTransferTexts(title, line1, line2);
    }
    void showTransferProgress(const TransferProgressState& progress) override {
        if (target_) target_->showTransferProgress(progress);
    }
    void setCancelVisible(bool visible) override {
        if (target_) target_->setCancelVisible(visible);
    }
    void explainNoCancel(const std::string& reason) override {
        if (target_) target_->explainNoCancel(reason);
    }
    void setBusy(bool busy) override {
        if (target_) target_->setBusy(busy);
    }
    void closeTransferWindow() override {}
    void showRetrying(const std::string& text) override {
        if (target_) target_->showRetrying(text);
    }
    // The transfer's very end.
    void release() {
        if (auto* target = std::exchange(target_, nullptr)) {
            target->setBusy(false);
            target->closeTransferWindow();
        }
    }

private:
    TransferView* target_ = nullptr;
};

// A view that shows nothing (tests, callers that only want the bytes).
class SilentTransferView : public TransferView {
public:
    void showTransferTexts(const std::string&, const std::string&, const std::string&) override {}
    void showTransferProgress(const TransferProgressState&) override {}
    void setCancelVisible(bool) override {}
    void setBusy(bool) override {}
    void closeTransferWindow() override {}
};

} // namespace ctl
