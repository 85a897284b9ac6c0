// What the copy wizards' outcome pages show after a failed copy or read when a line
// log is kept (Setup / "Line log"): the log written into its folder at once, where it
// went, and "Save line log..." to keep a copy anywhere. The program may end when the
// wizard closes after a failure, so the log is on disk before the user decides.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace ctl {

class SessionLineLog;

class LineLogOffer final : public QWidget {
    Q_OBJECT
public:
    explicit LineLogOffer(QWidget* parent = nullptr);

    // The line log of the contact the wizard runs on; nullptr: none is ever offered.
    void setLineLog(const SessionLineLog* log) { log_ = log; }
    // A copy or read failed: the log goes into its folder and the button shows.
    void offerAfterFailure();
    // Any other outcome: nothing is shown.
    void withdraw();

    QPushButton* saveButton() const { return save_; }

private:
    void saveAs();

    const SessionLineLog* log_ = nullptr;
    QLabel* savedIn_;
    QPushButton* save_;
};

} // namespace ctl
