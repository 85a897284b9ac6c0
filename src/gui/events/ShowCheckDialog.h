// The show check's findings, one per line, with a "Close" button.
#pragma once

#include <QDialog>

#include "core/events/ShowModel.h"

class QListWidget;
class QPushButton;

namespace ctl {

class TfrmEsemTamOut1Check : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEsemTamOut1Check(QWidget* parent = nullptr);

    // Checks the model and shows the findings modally.
    void showFindings(const ShowModel& model);

private:
    QListWidget* lbEredmeny;
    QPushButton* btnBezar;
};

} // namespace ctl
