// Device information dialog: the devices this build supports and what it can do with
// each of them.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ctl {

class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lFocim;
    QPlainTextEdit* mInfo;
    QPushButton* btnMegsem;
};

// The lines of the information box in the current language.
QStringList deviceInformationLines();

} // namespace ctl
