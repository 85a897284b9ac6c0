// The disconnect question: "Contact currently active!" / "Abort connection?" with
// "Yes" and "Cancel". The main window asks it only while the port is open.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace ctl {

class DisconnectDialog final : public QDialog {
    Q_OBJECT
public:
    explicit DisconnectDialog(QWidget* parent = nullptr);

    // Opens the question (application-modal, without blocking); `onYes` runs when the
    // user answers "Yes". "Cancel" and the close box change nothing.
    void ask(std::function<void()> onYes);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void yesClicked();

    std::function<void()> onYes_;
    QLabel* line1_;
    QLabel* line2_;
    QPushButton* yesButton_;
    QPushButton* cancelButton_;
};

} // namespace ctl
