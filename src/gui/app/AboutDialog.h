// The About dialog: program name, version and the distributor's addresses. A click
// anywhere on its background closes it.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace ctl {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPlainTextEdit* notice_;
    QLabel* nameCaption_;
    QLabel* versionCaption_;
    QLabel* distributorCaption_;
    QLabel* webCaption_;
    QLabel* emailCaption_;
    QLabel* nameValue_;
    QLabel* versionValue_;
    QLabel* distributorValue_;
    QLabel* webValue_;
    QLabel* emailValue_;
};

} // namespace ctl
