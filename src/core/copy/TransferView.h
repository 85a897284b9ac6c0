// What a transfer window shows while bytes move between the program and a controller:
// a title, two centred lines, the progress "expected total / sent", the remaining time,
// the hourglass and an optional Cancel button. The read jobs and the copy windows drive
// it; the GUI's TransferWindow and the command-line tool's progress bar implement it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
