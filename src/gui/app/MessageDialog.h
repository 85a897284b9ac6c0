// The general message dialog: two centred lines and a "Close" button. A failure shows
// its two lines in red, with the cause for a technician below them.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ctl {

class MessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit MessageDialog(QWidget* parent = nullptr);

    enum class Tone { Plain, Failure };

    // Shows the two lines modally until "Close"; `detail`, when not empty, below them.
    void showMessage(const QString& line1, const QString& line2, Tone tone = Tone::Plain,
                     const QString& detail = {});

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* line1_;
    QLabel* line2_;
    QLabel* detail_;
    QPushButton* closeButton_;
};

} // namespace ctl
