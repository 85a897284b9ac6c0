// Device information dialog: the devices this build supports and what it can do with
// each of them.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ctl {

class DeviceInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit DeviceInfoDialog(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* titleLabel_;
    QPlainTextEdit* infoBox_;
    QPushButton* cancelButton_;
};

// The lines of the information box in the current language.
QStringList deviceInformationLines();

} // namespace ctl
