// The one transfer window of every copy between the program and a controller: two
// centred lines, "Data:" with the progress "expected total / sent", "Estimated time:"
// with the remaining time, the hourglass while it works, and an optional Cancel (or
// the reason there is none, where a user may wonder: a firmware upgrade). The
// read jobs and the copy engines drive it through the core's TransferView.
//
//   window->openTransfer([&] { engine.cancel(); });  // application-modal, not blocking
//   engine.start(..., *window, ...);                  // the engine fills and closes it
#pragma once

#include <QDialog>
#include <functional>

#include "core/copy/ProgressThrottle.h"
#include "core/copy/TransferView.h"

class QLabel;
class QPushButton;

namespace ctl {

class TransferWindow final : public QDialog, public TransferView {
    Q_OBJECT
public:
    // `clock` paces the progress repaints (the one throttle of the transfer windows).
    explicit TransferWindow(const Scheduler& clock, QWidget* parent = nullptr);

    // Opens the window; `onCancel` runs when Cancel (or the close box, while Cancel is
    // shown) is pressed.
    void openTransfer(std::function<void()> onCancel);
    // What Cancel does from now on; the window opens itself when a transfer shows its
    // texts.
    void setCancelAction(std::function<void()> onCancel) { onCancel_ = std::move(onCancel); }
    // Progress repaints since the window was made.
    int repaints() const { return repaints_; }

    // TransferView
    void showTransferTexts(const std::string& title, const std::string& line1, const std::string& line2) override;
    void showTransferProgress(const TransferProgressState& progress) override;
    void setCancelVisible(bool visible) override;
    void explainNoCancel(const std::string& reason) override;
    void setBusy(bool busy) override;
    void closeTransferWindow() override;
    void showRetrying(const std::string& text) override;

    // Escape and the close box act as Cancel, and only while Cancel is offered.
    void reject() override;

private:
    void prepare();
    void cancelPressed();
    void paint(const TransferProgressState& progress);

    ProgressThrottle throttle_;
    TransferProgressState last_;
    int repaints_ = 0;
    QLabel* line1_;
    QLabel* line2_;
    QLabel* dataCaption_;
    QLabel* progress_;
    QLabel* estimateCaption_;
    QLabel* remainingTime_;
    QPushButton* cancelButton_;
    QLabel* noCancel_; // why no Cancel is offered, where the user may wonder
    std::function<void()> onCancel_;
};

} // namespace ctl
