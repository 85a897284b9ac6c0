// The one transfer window of every copy between the program and a controller: two
// centred lines, "Data:" with the progress "expected total / sent", "Estimated time:"
// with the remaining time, the hourglass while it works, and an optional Cancel. The
// read jobs and the copy engines drive it through the core's TransferView.
//
//   window->openTransfer([&] { engine.cancel(); });  // application-modal, not blocking
//   engine.start(..., *window, ...);                  // the engine fills and closes it
#pragma once

#include <QDialog>
#include <functional>

#include "core/copy/TransferView.h"

class QLabel;
class QPushButton;

namespace ctl {

class TransferWindow final : public QDialog, public TransferView {
    Q_OBJECT
public:
    explicit TransferWindow(QWidget* parent = nullptr);

    // Opens the window; `onCancel` runs when Cancel (or the close box, while Cancel is
    // shown) is pressed.
    void openTransfer(std::function<void()> onCancel);

    // TransferView
    void showTransferTexts(const std::string& title, const std::string& line1, const std::string& line2) override;
    void showTransferProgress(const TransferProgressState& progress) override;
    void setCancelVisible(bool visible) override;
    void setBusy(bool busy) override;
    void closeTransferWindow() override;

    // Escape and the close box act as Cancel, and only while Cancel is offered.
    void reject() override;

private:
    QLabel* line1_;
    QLabel* line2_;
    QLabel* dataCaption_;
    QLabel* progress_;
    QLabel* estimateCaption_;
    QLabel* remainingTime_;
    QPushButton* cancelButton_;
    std::function<void()> onCancel_;
};

} // namespace ctl
