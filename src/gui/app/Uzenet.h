// The general message dialog: two centred lines and a "Close" button.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ctl {

class TfrmUzenet : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUzenet(QWidget* parent = nullptr);

    // Shows the two lines modally until "Close".
    void showMessage(const QString& line1, const QString& line2);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* lUzenet1;
    QLabel* lUzenet2;
    QPushButton* btnBezar;
};

} // namespace ctl
