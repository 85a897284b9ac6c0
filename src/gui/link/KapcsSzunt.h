// The disconnect question: "Contact currently active!" / "Abort connection?" with
// "Yes" and "Cancel". The main window asks it only while the port is open.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace ctl {

class TfrmKapcsSzunt final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKapcsSzunt(QWidget* parent = nullptr);

    // Opens the question (application-modal, without blocking); `onYes` runs when the
    // user answers "Yes". "Cancel" and the close box change nothing.
    void ask(std::function<void()> onYes);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void btnIgenClick();

    std::function<void()> onYes_;
    QLabel* lSzov1;
    QLabel* lSzov2;
    QPushButton* btnIgen;
    QPushButton* btnMegsem;
};

} // namespace ctl
