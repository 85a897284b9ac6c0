// The About dialog: program name, version and the distributor's addresses. A click
// anywhere on its background closes it.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace ctl {

class TfrmNevjegy : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNevjegy(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPlainTextEdit* mFelhivas;
    QLabel* lSzoftverNev;
    QLabel* lSzoftverVerzio;
    QLabel* lForgalmazo;
    QLabel* lWebcim;
    QLabel* lEmailcim;
    QLabel* lSzoftverNevAdat;
    QLabel* lSzoftverVerzioAdat;
    QLabel* lForgalmazoAdat;
    QLabel* lWebcimAdat;
    QLabel* lEmailcimAdat;
};

} // namespace ctl
