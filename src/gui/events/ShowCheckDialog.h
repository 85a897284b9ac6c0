// The show check's findings, one per line, with a "Close" button.
#pragma once

#include <QDialog>

#include "core/events/ShowModel.h"

class QListWidget;
class QPushButton;

namespace ctl {

class ShowCheckDialog : public QDialog {
    Q_OBJECT
public:
    explicit ShowCheckDialog(QWidget* parent = nullptr);

    // Checks the model and shows the findings modally.
    void showFindings(const ShowModel& model);

private:
    QListWidget* findings_;
    QPushButton* closeButton_;
};

} // namespace ctl
