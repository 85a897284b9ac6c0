// Setup / "Line log": whether the GUI keeps the line log of its contacts (off, on
// failure, always) and the folder its files go to (see core/trace/SessionLineLog.h).
// The choice takes effect at the next contact.
#pragma once

#include <QDialog>
#include <optional>

#include "core/trace/SessionLineLog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ctl {

class LineLogDialog : public QDialog {
    Q_OBJECT
public:
    explicit LineLogDialog(QWidget* parent = nullptr);

    // Shows the dialog modally for `current`; the choice on "OK", nothing otherwise.
    std::optional<LineLogSettings> ask(const LineLogSettings& current);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void browse();
    void updateFolder();

    QLabel* explanation_;
    QRadioButton* off_;
    QRadioButton* onFailure_;
    QRadioButton* always_;
    QLabel* folderCaption_;
    QLineEdit* folder_;
    QPushButton* browseButton_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace ctl
